// Conversion of each recogniser's raw distances onto one common scale
// (30 best .. 160 worst) before lists are merged, and coarse code ranges.
#pragma once
#include "core/cand_list.h"
#include "core/types.h"

enum CrangeCodeRange : i32 {
  CRANGE_HANGUL = 0,
  CRANGE_DIGIT = 1,
  CRANGE_LATIN = 2,
  CRANGE_SYMBOL = 3,
  CRANGE_HIRAGANA = 4,
  CRANGE_KATAKANA = 5,
  CRANGE_OTHER = 6,
};

// 16 curves of four knots {x0, y0, x1, y1, x2, y2, x3, y3}.
extern const i32 _nCrangeDistTbl[16][8];

// -1 for a row outside 0..15 or a segment of zero width.
i32 CRANGE_GetNormDist(i32 row, i32 distance);
u32 CRANGE_ConvertDistance(RCRESULT* list, u32 row);
u32 CRANGE_ConvertAlnumDistance(RCRESULT* list, i32 strokes);
u32 CRANGE_ConvertKanaDistance(RCRESULT* list, i32 strokes);
i32 CRANGE_GetCodeRange(u16 code);
