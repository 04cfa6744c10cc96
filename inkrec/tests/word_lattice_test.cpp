/*
 * Checks, on hand-built data, how ink blocks are grouped into words and how the blocks of a word
 * are split into characters. A triangle of segment distances goes through the accumulation pass,
 * and the rank and count queries then read the same cells; the pass has to come first, since it
 * turns the distances into running sums. Chained boxes feed the checks of gaps, unions,
 * connectivity and average sizes. Some checks write engine globals, which outlive a single test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/area_unit.h"
#include "core/engine_state.h"
#include "core/word_lattice.h"

namespace {

// Cells of an n-block word; upper[r][c - r] are the segment distances.
std::vector<MCELL> Matrix(i32 n, const std::vector<std::vector<i16>>& upper) {
  // Only the triangle with c >= r is filled; the remaining cells keep their initial value.
  std::vector<MCELL> cells(static_cast<size_t>(n * (n + 1)));
  for (i32 r = 0; r < n; ++r) {
    for (i32 c = r; c < n; ++c) WORD_Cell(cells.data(), r, c, n)->distance = upper[r][c - r];
  }
  return cells;
}

// A block list of boxes given as {left, right}, all 10 tall.
struct Blocks {
  explicit Blocks(const std::vector<std::pair<i16, i16>>& spans) {
    // The head carries no box and serves as predecessor of the first insertion. Block i gets the
    // single stroke i, as the range [i, i + 1).
    BLOCK* prev = &head;
    u16 stroke = 0;
    for (auto [left, right] : spans) {
      const InkRect box{0, left, right, 10};
      prev = WORD_InsertBlock(prev, &box, 0, stroke, static_cast<u16>(stroke + 1));
      ++stroke;
    }
  }
  // Freeing starts at the first inserted block because the head is a member of this object.
  ~Blocks() { WORD_FreeBlock(head.next); }
  BLOCK* list() const { return head.next; }
  BLOCK head{};
};

TEST(WordMatrix, BestSegmentationByMeanDistance) {
  struct Case {
    const char* what;
    i32 n;
    std::vector<std::vector<i16>> upper;
    i16 lastStart;  // first block of the best path's last character
    i16 chars;      // characters on the best path
  };
  // In the tie, 55 joined equals (50 + 60) / 2 read apart; at 70 the split wins. In the last case
  // one block and then two give (40 + 30) / 2 = 35, ahead of 40 for three singles, 70 for the
  // first two joined and 90 for all three.
  const Case cases[] = {
      {"one block is one character", 1, {{70}}, 0, 1},
      {"a tie keeps the longer last segment", 2, {{50, 55}, {60}}, 0, 1},
      {"a worse joint segment splits", 2, {{50, 70}, {60}}, 1, 2},
      {"three blocks: one, then two joined", 3, {{40, 100, 90}, {40, 30}, {40}}, 1, 2},
  };
  for (const Case& c : cases) {
    std::vector<MCELL> cells = Matrix(c.n, c.upper);
    WORD_CalcCharAccDist(cells.data(), c.n);
    EXPECT_EQ(WORD_GetRowNthgrade(cells.data(), c.n - 1, 1, c.n), c.lastStart) << c.what;
    EXPECT_EQ(WORD_GetNblk(cells.data(), c.n - 1, 1, c.n), c.chars) << c.what;
  }
}

TEST(WordMatrix, PassAccumulatesAlongTheBestPrefix) {
  std::vector<MCELL> cells = Matrix(3, {{40, 100, 90}, {40, 30}, {40}});
  MCELL* m = cells.data();
  WORD_CalcCharAccDist(m, 3);
  EXPECT_EQ(WORD_Cell(m, 0, 0, 3)->count, 1);
  // Block 1 alone costs 40, on top of 40 for block 0.
  EXPECT_EQ(WORD_Cell(m, 1, 1, 3)->distance, 80);
  EXPECT_EQ(WORD_Cell(m, 2, 2, 3)->distance, 120);  // on top of blocks 0 and 1 read apart
  EXPECT_EQ(WORD_Cell(m, 2, 2, 3)->count, 3);
  // The choice list of the whole word, best first, then the others in order.
  EXPECT_EQ(WORD_GetRowNthgrade(m, 2, 2, 3), 0);
  // Past the winner the order is by row, not by mean: row 0 with 90 comes before row 2 with 120 /
  // 3 = 40.
  EXPECT_EQ(WORD_GetRowNthgrade(m, 2, 3, 3), 2);
  i32 mean = 0;
  // The fifth argument picks the scale: 0 gives ten times the mean per character, 70 * 10 / 2 =
  // 350, and 1 the accumulated 70.
  WORD_GetCLinMCELL(m, 1, 2, 3, 0, &mean);
  EXPECT_EQ(mean, 350);
  WORD_GetCLinMCELL(m, 1, 2, 3, 1, &mean);
  EXPECT_EQ(mean, 70);
}

TEST(WordMatrix, ImpossibleSumsSaturateInsteadOfWrapping) {
  // 30000 + 30000 exceeds an i16. Wrapped, the sum would be negative and look better than a real
  // path.
  std::vector<MCELL> cells = Matrix(2, {{30000, 30000}, {30000}});
  WORD_CalcCharAccDist(cells.data(), 2);
  EXPECT_EQ(WORD_Cell(cells.data(), 1, 1, 2)->distance, 32767);
  WORD_FillUnknown(cells.data(), 0, 2);
  EXPECT_EQ(WORD_Cell(cells.data(), 0, 1, 2)->distance, 30000);
}

TEST(WordGap, ThresholdFromTwoMeansOfTheGaps) {
  struct Case {
    const char* what;
    std::vector<std::pair<i16, i16>> spans;
    i32 size;
    i16 threshold;
  };
  // A gap is a left edge minus the right edge before it: 13 - 10 = 3, 24 - 20 = 4 and 70 - 30 = 40
  // in the first case, 5 - 10 = -5 for the overlap. A threshold of 32767 means that no gap ends a
  // word.
  const Case cases[] = {
      {"gaps 3, 4 and 40: the 40 is clamped to the size", {{0, 10}, {13, 20}, {24, 30}, {70, 80}}, 30, 29},
      {"a wide gap under a large size gives two thirds of it", {{0, 10}, {12, 20}, {60, 70}}, 60, 40},
      {"overlapping blocks hold no word break", {{0, 10}, {5, 15}, {10, 20}}, 30, 32767},
      {"every gap small against the size", {{0, 10}, {12, 20}, {23, 30}}, 30, 32767},
      {"gaps all equal to the seed", {{0, 10}, {11, 20}, {21, 30}}, 3, 32767},
  };
  for (const Case& c : cases) {
    Blocks b(c.spans);
    EXPECT_EQ(WORD_AverageHorizontalGap(b.list(), c.size), c.threshold) << c.what;
  }
  // An empty list gives 0, distinct from the 32767 of a list without a break.
  EXPECT_EQ(WORD_AverageHorizontalGap(nullptr, 30), 0);
}

TEST(WordGap, WordsEndAtGapsBackwardJumpsAndFiftyBlocks) {
  RCCONTEXT ctx{};
  i16 count = 0;
  {
    Blocks b({{0, 10}, {12, 20}, {50, 60}, {62, 70}});
    // The gap 50 - 20 = 30 exceeds the threshold of 20. The result is the first block of the next
    // word, to be passed to the next call, or null after the last word.
    BLOCK* next = WORD_GetNextBlockSegment(&ctx, b.list(), &count, 20, 30);
    EXPECT_EQ(count, 2);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->box.left, 50);
    EXPECT_EQ(WORD_GetNextBlockSegment(&ctx, next, &count, 20, 30), nullptr);
    EXPECT_EQ(count, 2);
  }
  {
    // A new written line starts far to the left.
    Blocks b({{100, 110}, {112, 120}, {0, 10}});
    // The step back is 0 - 120 = -120, which a comparison with the threshold alone would not
    // catch.
    WORD_GetNextBlockSegment(&ctx, b.list(), &count, 20, 30);
    EXPECT_EQ(count, 2);
  }
  {
    ctx.nMixMode = 0x4;  // written leftwards
    Blocks b({{100, 110}, {88, 98}, {0, 10}});
    // Gaps are measured the other way round here: 100 - 98 = 2 joins, 88 - 10 = 78 breaks.
    WORD_GetNextBlockSegment(&ctx, b.list(), &count, 20, 30);
    EXPECT_EQ(count, 2);
    ctx.nMixMode = 0;
  }
  std::vector<std::pair<i16, i16>> spans;
  // With gaps of 2 nothing but the cap on the block count can end the word.
  for (i16 i = 0; i < 60; ++i) spans.push_back({static_cast<i16>(i * 12), static_cast<i16>(i * 12 + 10)});
  Blocks b(spans);
  BLOCK* next = WORD_GetNextBlockSegment(&ctx, b.list(), &count, 20, 30);
  EXPECT_EQ(count, 50);
  WORD_GetNextBlockSegment(&ctx, next, &count, 20, 30);
  EXPECT_EQ(count, 10);
}

TEST(WordBoxes, GrowthRefusesElongatedUnions) {
  RCCONTEXT ctx{};
  struct Case {
    const char* what;
    u32 mode;
    InkRect rect, box;
    i32 h, force, merged;
  };
  // Boxes are {top, left, right, bottom}. The second union is 31 wide and 10 tall, just past three
  // to one; the ruled-line union is 30 by 10, so there the position of the box decides, not the
  // shape.
  const Case cases[] = {
      {"a neighbour joins", 0, {0, 0, 10, 10}, {0, 12, 20, 10}, 0, 0, 1},
      {"more than three times wider than tall", 0, {0, 0, 10, 10}, {0, 12, 31, 10}, 0, 0, 0},
      {"a tall box far behind a small rect", 0, {0, 50, 60, 10}, {0, 10, 20, 100}, 0, 0, 0},
      {"a box behind on a ruled line", RM_LINESPACE, {0, 20, 30, 10}, {0, 0, 10, 10}, 10, 0, 0},
      {"forced behind on a ruled line", RM_LINESPACE, {0, 20, 30, 10}, {0, 0, 10, 10}, 10, 1, 1},
  };
  for (const Case& c : cases) {
    ctx.nRecMode = c.mode;
    InkRect rect = c.rect;
    EXPECT_EQ(WORD_MakeRect(&ctx, &rect, &c.box, c.h, c.force), c.merged) << c.what;
    if (c.merged) {
      EXPECT_EQ(rect.right, c.rect.right > c.box.right ? c.rect.right : c.box.right) << c.what;
    }
  }
}

TEST(WordBoxes, SummaryAndConnectivity) {
  Blocks b({{0, 10}, {11, 20}, {40, 50}});
  CFORM* cf = WORD_Blklist2cForm(b.list(), 3);
  ASSERT_NE(cf, nullptr);
  EXPECT_EQ(cf->nBlock, 3);
  EXPECT_EQ(cf->bound[0], 0);
  EXPECT_EQ(cf->bound[3], 3);
  EXPECT_EQ(cf->box[2].left, 40);
  InkRect r;
  GetBoundRect(&r, cf, 0, 1);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 20);
  // Both ends are inclusive, so 2 to 1 is an empty range and top keeps its starting value.
  GetBoundRect(&r, cf, 2, 1);
  EXPECT_EQ(r.top, 32767);
  EXPECT_EQ(WORD_IsConnectedBlk(cf, 0, 2, 100, 0, 10), 0);  // the whole word
  // Distance counts empty columns: 11 - 10 - 1 = 0 is within a limit of 0, while 40 - 20 - 1 = 19
  // exceeds 5.
  EXPECT_EQ(WORD_IsConnectedBlk(cf, 0, 0, 0, 0, 10), 1);    // block 1 starts next to it
  EXPECT_EQ(WORD_IsConnectedBlk(cf, 2, 2, 5, 0, 10), 0);    // block 1 ends 19 away
  EXPECT_EQ(WORD_IsConnectedBlk(cf, 0, 0, 0, 2, 10), 0);    // only looking left
  EXPECT_EQ(WORD_IsConnectedBlk(cf, 0, 0, 0, 0, 1), 0);     // window too narrow
  WORD_FreeCFORM(cf);
  EXPECT_EQ(WORD_Blklist2cForm(b.list(), 4), nullptr);  // fewer blocks than asked
}

// Ink and its writing 2, 4 or 8 times larger: a block one empty column
// from its neighbour at size 1, with a limit of one column, stays connected.
// Counted in whole columns the gap grew by the end column at each size.
TEST(WordBoxes, ConnectivityAlikeAtWholeMultiples) {
  for (const i16 k : {1, 2, 4, 8}) {
    // The writing area sets the scale by which the end column is weighed. At 8x the edges lie 96 -
    // 80 = 16 apart; less an end column of 8 that is 8, within the limit, where whole columns
    // would give 15.
    _nWritingArea = 100 * k * kAreaParts;
    Blocks b({{0, static_cast<i16>(10 * k)}, {static_cast<i16>(12 * k), static_cast<i16>(20 * k)}});
    CFORM* cf = WORD_Blklist2cForm(b.list(), 2);
    ASSERT_NE(cf, nullptr);
    EXPECT_EQ(WORD_IsConnectedBlk(cf, 0, 0, k, 0, 10), 1) << "at " << k << "x";
    EXPECT_EQ(WORD_IsConnectedBlk(cf, 0, 0, 0, 0, 10), 0) << "at " << k << "x";
    WORD_FreeCFORM(cf);
  }
  // The area is a global, so it is put back for the tests that follow.
  _nWritingArea = 0;
}

TEST(WordBoxes, AverageSizes) {
  Blocks b({{0, 10}, {20, 24}, {30, 50}});
  // The width 4 is below 5 and drops out: (10 + 20) / 2 = 15. When no block is wide enough, the
  // given size itself comes back.
  EXPECT_EQ(WORD_AverageWidth(b.list(), 5), 15);
  EXPECT_EQ(WORD_AverageWidth(b.list(), 30), 30);
  EXPECT_EQ(WORD_AverageWidth(nullptr, 5), 0);
  EXPECT_EQ(WORD_AverageHeight(b.list(), 12), 11);  // (max(12, 10) + 10) / 2
  // The fallback is two thirds of the size, also for an empty list.
  EXPECT_EQ(WORD_AverageHeight(b.list(), 30), 20);  // no block reaches half of 30
  EXPECT_EQ(WORD_AverageHeight(nullptr, 30), 20);
}

TEST(WordInk, StrokeBoxesAndCopies) {
  ZelInk ink{};
  ink.nStrokes = 2;
  ink.nPoints = 5;
  ink.strokeStart[0] = 0;
  ink.strokeStart[1] = 2;
  ink.strokeStart[2] = 5;
  const ZelPoint pts[] = {{10, 10}, {30, 15}, {40, 0}, {45, 50}, {42, 20}};
  for (int i = 0; i < 5; ++i) ink.points[i] = pts[i];
  i16 w = 0, h = 0;
  WORD_CharSizeEstimation(_udRectBound, &ink, &w, &h);
  // Width and height are separate maxima: 20 comes from the first stroke, 50 from the second.
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 50);
  EXPECT_EQ(_udRectBound[1].left, 40);
  EXPECT_EQ(_udRectBound[1].bottom, 50);
  EXPECT_EQ(_udRectBound[2].right, 0);
  ink.nStrokes = 0;
  WORD_CharSizeEstimation(_udRectBound, &ink, &w, &h);
  // Without strokes the maximum keeps its i16 starting value, so the result is no usable size.
  EXPECT_EQ(w, -32768);

  ink.nStrokes = 2;
  InkC one{};
  // The stroke range is half open: 1 to 2 copies the second stroke's three points, and 1 to 1 is
  // empty and reported as 0.
  EXPECT_EQ(WORD_CopyInkToRecdata(&ink, &one, 1, 2), 1);
  EXPECT_EQ(one.nPoints, 3);
  EXPECT_EQ(one.points[0].x, 40);
  EXPECT_EQ(WORD_CopyInkToRecdata(&ink, &one, 1, 1), 0);
}

}  // namespace
