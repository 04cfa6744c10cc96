// Two pieces of one printed line joined after the first pass.
#include <gtest/gtest.h>

#include "linerec/linerec.h"
#include "support/cell_card.h"

namespace {

// The defaults describe a pair that just joins: 95 apart is accepted and 96 is not. A case changes
// only the fields it needs, and tag 13 is that of a line without a type.
struct Pair {
  i32 firstHeight = 50;
  i32 secondHeight = 40;
  i32 gap = 95;
  i32 secondTag = 13;
  i32 secondChinese = 0;
};

// Line G at 0 .. 100 and line P right of it on the same row.
CellCard TwoLines(const Pair& p, bool twoBlocks) {
  CellCard card;
  card.AddBoxes(0, {CellBox(0, 100, 0, 50)}, 'a', 90);
  LayoutNode* second = card.AddBoxes(twoBlocks ? 1 : 0, {CellBox(100 + p.gap, 200 + p.gap, 5, 45)}, 'b', 90);
  second->tag = p.secondTag;
  LayoutContext& ctx = card.ctx();
  // Line heights are stored apart from the boxes and set by hand, so a case can say 60 while the
  // box stays 50 high.
  ctx.lineHeight[0] = p.firstHeight;
  ctx.lineHeight[1] = p.secondHeight;
  ctx.isChineseLine[1] = p.secondChinese;
  // The block boxes are set to the extent of their lines, as the two-block test expects the first
  // block to grow to the right edge of the second.
  ctx.textBlocks[0]->box = CellBox(0, 100, 0, 50);
  if (twoBlocks) ctx.textBlocks[1]->box = CellBox(100 + p.gap, 200 + p.gap, 5, 45);
  return card;
}

TEST(CombineCloseLine, NeighbouringUntypedLinesOfOneRowJoin) {
  const struct {
    const char* what;
    Pair pair;
    bool joined;
  } cases[] = {
      {"50 and 40 high, 95 apart", {}, true},       {"96 apart", {50, 40, 96}, false},
      {"both 48 high", {48, 48, 20}, false},        {"heights too different", {60, 44, 20}, false},
      {"a telephone line", {50, 40, 20, 3}, false}, {"a Chinese line", {50, 40, 20, 13, 1}, false},
  };
  for (const auto& c : cases) {
    CellCard card = TwoLines(c.pair, false);
    CombineCloseLine(card.para());
    const LayoutContext& ctx = card.ctx();
    EXPECT_EQ(ctx.textBlocks[0]->lineCount, c.joined ? 1 : 2) << c.what;
    EXPECT_EQ(ctx.lineCount, c.joined ? 1 : 2) << c.what;
    if (!c.joined) continue;
    const LayoutNode* line = ctx.textBlocks[0]->line[0];
    EXPECT_EQ(line->count, 2) << c.what;
    EXPECT_EQ(line->box.right, 200 + c.pair.gap) << c.what;
    EXPECT_EQ(ctx.lineHeight[0], 50) << c.what;
    // The joined line has both cells, so the next line's start moves from 1 to 2.
    EXPECT_EQ(ctx.lineStart[1], 2) << c.what;
  }
}

TEST(CombineCloseLine, AOneLineBlockTakesInTheNextBlock) {
  // Between blocks the limit is wider than within one: 119 still joins and 120 does not, while two
  // lines of one block stop at 95.
  const struct {
    i32 gap;
    bool joined;
  } cases[] = {{119, true}, {120, false}};
  for (const auto& c : cases) {
    Pair p;
    p.gap = c.gap;
    CellCard card = TwoLines(p, true);
    CombineCloseLine(card.para());
    const LayoutContext& ctx = card.ctx();
    EXPECT_EQ(ctx.textBlockCount, c.joined ? 1 : 2) << c.gap;
    EXPECT_EQ(ctx.lineCount, c.joined ? 1 : 2) << c.gap;
    if (c.joined) {
      EXPECT_EQ(ctx.textBlocks[0]->box.right, 200 + c.gap);
    }
  }
}

TEST(CombineCloseLine, AJoinedPairIsNotComparedWithItsNewNeighbour) {
  CellCard card;
  // Four lines of one cell on one row, from 0, 150, 300 and 450, each 100 wide and so 50 apart.
  // Every neighbouring pair is near enough to join.
  for (i32 k = 0; k < 4; k++) card.AddBoxes(0, {CellBox(150 * k, 150 * k + 100, 0, 50)}, 'a', 90);
  // Height matters here: two lines of 48 are kept apart in the first test, while these of 50 join.
  for (i32 k = 0; k < 4; k++) card.ctx().lineHeight[k] = 50;
  CombineCloseLine(card.para());
  // 0 takes 1, then 2 takes 3: two lines, not one.
  EXPECT_EQ(card.ctx().textBlocks[0]->lineCount, 2);
  EXPECT_EQ(card.ctx().lineCount, 2);
  // The second line starts at cell 2, behind the two cells of the first pair.
  EXPECT_EQ(card.ctx().lineStart[1], 2);
}

}  // namespace
