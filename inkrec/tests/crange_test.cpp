/*
 * Checks the curves that turn a raw distance into a normalised one, their use on whole candidate
 * lists, and the sorting of codes into ranges. A row selects the curve and the distance a point on
 * it. The list functions rewrite the distances in place, either with a given row or with a curve
 * that depends on the stroke count.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/crange.h"

namespace {

TEST(Crange, CurvesOnTheirKnotsAndBetween) {
  struct Case {
    // The ends are flat: row 1 gives 30 at 0 and at 2, and 160 at 1760 and at 4000. 60000 read as
    // i16 is -5536. Rows 16 and -1 do not exist and answer -1.
    int row, d, want;
  } cases[] =
      {
          {1, 99, 35},      {1, 250, 45},   {1, 2, 30},      {1, 0, 30},    {1, 1760, 160},
          {1, 4000, 160},   {0, 70, 71},    {0, 8, 30},      {6, 1400, 45}, {12, 3000, 160},
          {7, 3000, 160},   {13, 5174, 30}, {13, 60000, 30},  // read as i16: negative, below x0
          {15, 5000, 2000}, {14, 1000, 60}, {16, 100, -1},   {-1, 100, -1},
      };
  for (const auto& c : cases) EXPECT_EQ(CRANGE_GetNormDist(c.row, c.d), c.want) << c.row << " " << c.d;
}

RCRESULT List(std::initializer_list<u16> dists) {
  RCRESULT r;
  std::memset(&r, 0, sizeof r);
  for (u16 d : dists) r.cand[r.nCand++].distance = d;
  return r;
}

TEST(Crange, ConvertLists) {
  RCRESULT r = List({99, 250, 5000});
  // Row 16 does not exist, so the call returns 0 and leaves the distances untouched for the next
  // call.
  EXPECT_EQ(CRANGE_ConvertDistance(&r, 16), 0u);
  EXPECT_EQ(r.cand[0].distance, 99);
  EXPECT_EQ(CRANGE_ConvertDistance(&r, 1), 1u);
  EXPECT_EQ(r.cand[0].distance, 35);
  EXPECT_EQ(r.cand[1].distance, 45);
  EXPECT_EQ(r.cand[2].distance, 160);
  RCRESULT empty = List({});
  EXPECT_EQ(CRANGE_ConvertDistance(&empty, 3), 1u);
  struct Case {
    int strokes;
    u16 raw;
    u16 alnum;
    u16 kana;
  } cases[] = {
      {0, 167, 30, 30},
      {7, 1400, 45, 45},
      {1, 240, 44, 45},
      {2, 300, 45, 40},
  };
  for (const auto& c : cases) {
    RCRESULT a = List({c.raw}), k = List({c.raw});
    CRANGE_ConvertAlnumDistance(&a, c.strokes);
    CRANGE_ConvertKanaDistance(&k, c.strokes);
    EXPECT_EQ(a.cand[0].distance, c.alnum) << c.strokes;
    EXPECT_EQ(k.cand[0].distance, c.kana) << c.strokes;
  }
}

TEST(Crange, CodeRanges) {
  struct Case {
    u16 code;
    // 6 is the range for what fits nowhere else, including the signs 0xD7 and 0xF7 that sit among
    // the Latin letters.
    int range;
  } cases[] = {
      {0xAC00, 0}, {0x3163, 0}, {0x3164, 6}, {'q', 2},    {0xD7, 6}, {0xF7, 6}, {0x17F, 2}, {0x180, 6},  {'5', 1},
      {'+', 3},    {0xBF, 3},   {0x309B, 4}, {0x30FC, 5}, {' ', 6},  {0x80, 6}, {0x416, 6}, {0x4E00, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(CRANGE_GetCodeRange(c.code), c.range) << std::hex << c.code;
}

}  // namespace
