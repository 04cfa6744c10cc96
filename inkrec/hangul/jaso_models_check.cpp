// Load-time check of the jaso model database.
#include "hangul/jaso_models.h"

namespace {

constexpr i32 kMinModelPoints = 2;
constexpr i32 kMaxModelPoints = 40;

bool RecordValid(const u8* m, u32 room, i32 n) {
  // Room for the fixed part is tested before the stroke table is read from it.
  if (room < static_cast<u32>(8 + n)) return false;
  const u8* ss = JASO_ModelStrokeStart(m);
  const i32 P = ss[n];
  // The length must match the contents exactly: 2 strokes and 12 points make 8 + 2 + 24 = 34
  // bytes.
  if (ss[0] != 0 || P < kMinModelPoints || P > kMaxModelPoints || m[0] != 8 + n + 2 * P || m[0] > room) return false;
  for (i32 k = 0; k < n; ++k) {
    if (ss[k + 1] <= ss[k]) return false;
  }
  const u16 code = JASO_ModelCode(m);
  return (code & 0x8000) == 0 && code != 0;
}

// Classes must lie back to back in order, and the records of each must fill its size exactly.
// Walking from record to record then cannot leave the database.
bool CheckAll() {
  u32 expected = 0;
  for (i32 c = 0; c < kJasoClassCount; ++c) {
    const JasoClassHeader& h = _udClassHeader[c];
    if (h.offset != expected || h.offset > kJasoModelBytes || kJasoModelBytes - h.offset < h.size) return false;
    const i32 n = JASO_ClassStrokes(c);
    if (h.nModels > 0 && n <= 0) return false;
    u32 at = h.offset;
    for (i32 k = 0; k < h.nModels; ++k) {
      const u32 room = h.offset + h.size - at;
      if (!RecordValid(_ucModels + at, room, n)) return false;
      at += _ucModels[at];
    }
    if (at != h.offset + h.size) return false;
    expected += h.size;
  }
  return expected == kJasoModelBytes;
}

}  // namespace

i32 JASO_ClassStrokes(i32 jasoClass) {
  if (jasoClass < 0 || jasoClass >= kJasoClassCount) return 0;
  // Inverts the class formula: 384 gives 1 stroke, 398 gives 5, and consonant class 67 gives 2.
  if (jasoClass >= kJasoFirstVowelClass) return (jasoClass - 381) / 3;
  return jasoClass / 48 + 1;
}

bool JASO_ModelsValid() {
  // The check runs on the first call only; later calls reuse its answer.
  static const bool valid = CheckAll();
  return valid;
}
