/*
 * Sorts a jaso into a model class, the number that decides which models it is compared with.
 * Consonants, initial and final alike, take classes 0 to 383 from their stroke count and the turns
 * of x and y. Vowels take 384 to 398 from their stroke count and shape.
 */
#include "hangul/jaso_class.h"

#include "core/int_math.h"

namespace {

constexpr i32 kMaxVowelStrokes = 5;
constexpr i32 kMaxConsonantStrokes = 8;

}  // namespace

u8 CLAS_GetJungsungType(u16 vowel) {
  switch ((vowel >> 5) & 31) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
    case 28:  // ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅣ
      return kJasoVertVowel;
    case 12:
    case 18:
    case 19:
    case 23:
    case 26:  // ㅗ ㅛ ㅜ ㅠ ㅡ
      return kJasoHorzVowel;
    default: return kJasoCompVowel;
  }
}

// The extreme b stays put during small reversals, so a slow one still adds up: 10, 20, 17, 14
// counts one turn at 14, six below 20.
i16 CLAS_GetTurnCount(const u8* coord, i32 first, i32 n) {
  if (!coord || n - first < 3) return 0;
  i32 a = coord[2 * first], b = coord[2 * (first + 1)];
  bool rising = a < b;
  i32 count = 0;
  for (i32 k = first + 2; k < n; ++k) {
    const i32 v = coord[2 * k];
    const i32 d = v - b;
    if ((rising && d < 0) || (!rising && d > 0)) {
      if (abs_i32(d) > 4) {
        if (abs_i32(b - a) > 4) ++count;
        a = b;
        b = v;
        rising = !rising;
      }
    } else {
      b = v;
    }
  }
  return to_i16(count);
}

i16 CLAS_PreClassification(const PREPDATA* rec, i32 firstStroke, i32 endStroke, i32 kind, u16 vowel, JASOSAMPLE* out) {
  if (!rec || !out) return -1;
  if (kind == kJasoKindVowel)
    out->type = CLAS_GetJungsungType(vowel);
  else if (kind == kJasoKindInitial || kind == kJasoKindFinal)
    out->type = static_cast<u8>(kind);
  else
    return -1;
  if (!PREP_NormalizeJaso(rec, to_i16(firstStroke), to_i16(endStroke), out)) return -1;
  const i32 s = out->nStrokes;
  if (kind == kJasoKindVowel) {
    if (s < 1 || s > kMaxVowelStrokes) return -1;
    return to_i16(381 + 3 * s + out->type);
  }
  if (s < 1 || s > kMaxConsonantStrokes) return -1;
  const i32 x = CLAS_GetTurnCount(&out->xy[0][0], 0, out->nPoints);
  const i32 y = CLAS_GetTurnCount(&out->xy[0][1], 0, out->nPoints);
  // Two strokes with three x turns and one y turn give 48 + 1 + 18 = 67. The caps of 5 and 7 keep
  // the stroke counts' ranges apart.
  return to_i16(48 * (s - 1) + (y < 5 ? y : 5) + 6 * (x < 7 ? x : 7));
}
