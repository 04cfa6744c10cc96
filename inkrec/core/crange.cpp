/*
 * Brings raw matching distances onto a common scale by straight lines between fixed points, so
 * lists from different sources can be compared. The stroke count selects the row for alphanumerics
 * and kana, and the list is rewritten in place. Convert a list only once, since a second pass
 * would scale the results again. Sorting codes into ranges is separate and shares nothing with the
 * conversion.
 */
#include "core/crange.h"

#include "core/int_math.h"
#include "core/kana_class.h"

// Each row holds four pairs of raw distance and scaled value, with raw distances ascending.
const i32 _nCrangeDistTbl[16][8] = {
    {8, 30, 70, 71, 103, 119, 139, 160},        // Hangul jaso
    {2, 30, 250, 45, 1000, 100, 1760, 160},     // alphanumeric, 1 stroke
    {1, 30, 300, 45, 1300, 100, 1865, 160},     // 2 strokes
    {4, 30, 400, 45, 1550, 100, 1900, 160},     // 3 strokes
    {31, 30, 600, 45, 1816, 100, 2000, 160},    // 4 strokes
    {62, 30, 1200, 45, 1900, 100, 2200, 160},   // 5 strokes
    {167, 30, 1400, 45, 2000, 100, 2500, 160},  // other stroke counts
    {0, 30, 240, 45, 1000, 100, 1760, 160},     // kana, 1 stroke
    {8, 30, 430, 45, 1300, 100, 2000, 160},     // 2 strokes
    {30, 30, 700, 45, 1450, 100, 2000, 160},    // 3 strokes
    {48, 30, 1000, 45, 1800, 100, 2000, 160},   // 4 strokes
    {62, 30, 1200, 45, 1900, 100, 2200, 160},   // 5 strokes
    {167, 30, 1400, 45, 2000, 100, 2500, 160},  // other stroke counts
    {5174, 30, 17500, 65, 30000, 100, 50000, 160}, {50, 30, 500, 45, 2000, 90, 5000, 300},
    {50, 10, 500, 200, 1000, 400, 5000, 2000},
};

i32 CRANGE_GetNormDist(i32 row, i32 distance) {
  if (row < 0 || row > 15) return -1;
  const i32* k = _nCrangeDistTbl[row];
  const i32 d = to_i16(distance);
  if (d <= k[0]) return k[1];
  if (d >= k[6]) return k[7];
  // Chooses the segment by the index of its left pair. In row 1, distance 126 lies between 2 and
  // 250: 30 plus 15 * 124 / 248 is 37.5, cut to 37. Beyond the ends the first or last value
  // applies.
  const i32 seg = d <= k[2] ? 0 : (d <= k[4] ? 2 : 4);
  const i32 xa = k[seg], ya = k[seg + 1], xb = k[seg + 2], yb = k[seg + 3];
  if (xb == xa) return -1;
  return to_i16((ya * (xb - xa) + (yb - ya) * (d - xa)) / (xb - xa));
}

u32 CRANGE_ConvertDistance(RCRESULT* list, u32 row) {
  if (row > 15) return 0;
  const i32 n = list->nCand > kMaxCands ? kMaxCands : list->nCand;
  for (i32 i = 0; i < n; ++i) {
    const i32 v = CRANGE_GetNormDist(static_cast<i32>(row), list->cand[i].distance);
    // Entries before a failing one stay converted.
    if (v == -1) return 0;
    list->cand[i].distance = to_u16(v);
  }
  return 1;
}

u32 CRANGE_ConvertAlnumDistance(RCRESULT* list, i32 strokes) {
  // Rows 1 to 5 follow the stroke count; 0 or more than 5 strokes use row 6. Kana do the same from
  // row 7, with row 12 for the rest.
  return CRANGE_ConvertDistance(list, strokes >= 1 && strokes <= 5 ? static_cast<u32>(strokes) : 6u);
}

u32 CRANGE_ConvertKanaDistance(RCRESULT* list, i32 strokes) {
  return CRANGE_ConvertDistance(list, strokes >= 1 && strokes <= 5 ? static_cast<u32>(6 + strokes) : 12u);
}

i32 CRANGE_GetCodeRange(u16 c) {
  if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3131 && c <= 0x3163)) return CRANGE_HANGUL;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) ||
      (c >= 0xF8 && c <= 0x17F)) {
    return CRANGE_LATIN;
  }
  if (c >= '0' && c <= '9') return CRANGE_DIGIT;
  // This range also contains digits and ASCII letters, so it must come after their tests.
  if ((c >= 0x21 && c <= 0x7E) || (c >= 0xA1 && c <= 0xBF)) return CRANGE_SYMBOL;
  if (IsHiraganaCode(c)) return CRANGE_HIRAGANA;
  if (IsKatakanaCode(c)) return CRANGE_KATAKANA;
  return CRANGE_OTHER;
}
