// Strokes picked by where their boxes lie, for the kana shape rules.
#include "kana/kana_recog.h"

// Scans the stroke boxes for an extreme edge and returns that stroke's index, and uses this to
// tell two similar two-stroke kana apart.
u32 KANAPAIR_GetMinYStroke(const CvtData* work) {
  u32 best = 0;
  for (i32 s = 1; work != nullptr && s < work->nStrokes && s < kMaxCvtStrokes; ++s) {
    if (work->strokes[s].box.minY <= work->strokes[best].box.minY) best = static_cast<u32>(s);
  }
  return best;
}

u32 KANAPAIR_GetMaxXStroke(const CvtData* work) {
  u32 best = 0;
  for (i32 s = 1; work != nullptr && s < work->nStrokes && s < kMaxCvtStrokes; ++s) {
    if (work->strokes[s].box.maxX >= work->strokes[best].box.maxX) best = static_cast<u32>(s);
  }
  return best;
}

u32 KANAPAIR_GetMinXStroke(const CvtData* work) {
  u32 best = 0;
  for (i32 s = 1; work != nullptr && s < work->nStrokes && s < kMaxCvtStrokes; ++s) {
    if (work->strokes[s].box.minX < work->strokes[best].box.minX) best = static_cast<u32>(s);
  }
  return best;
}

u32 pair_30cf_from_30d8(const CvtData* work) {
  if (work == nullptr || work->nStrokes != 2) return 0x30CF;
  // With exactly two strokes r is 0 or 1, so 1 - r is the other one.
  const u32 r = KANAPAIR_GetMaxXStroke(work);
  const CvtBox& R = work->strokes[r].box;
  const CvtBox& L = work->strokes[1 - r].box;
  // For a right stroke 40 wide, a gap of 10 or more decides for ハ.
  if (R.w <= 4 * (R.minX - L.maxX)) return 0x30CF;
  const i32 dy = R.minY - L.minY;
  // At width 40, tops up to 13 apart give ヘ, and 14 or more ハ.
  return R.w > 3 * (dy < 0 ? -dy : dy) ? 0x30D8 : 0x30CF;
}
