// Merging and cutting Chinese boxes.
#include <gtest/gtest.h>

#include "linerec/chs_box.h"
#include "support/cell_card.h"

namespace {

TEST(ChsBox, ANarrowLineIsNotMerged) {
  CellCard card;
  LayoutNode* line = card.AddBoxes(0, {CellBox(0, 10, 0, 40), CellBox(10, 20, 0, 40)}, u'中', 10);
  i32 end = 2;
  CombineChsChar(card.para(), line, 0, &end);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(card.ctx().cellCount, 2);
  EXPECT_EQ(line->child[0]->count, 2);
}

TEST(ChsBox, AWideWeakBoxIsCutIntoCharacters) {
  const struct {
    const char* what;
    i32 right;
    i32 cells;
  } cases[] = {
      {"four characters wide", 121, 4},
      {"three characters wide", 90, 3},
      {"one character wide", 31, 1},
  };
  for (const auto& c : cases) {
    CellCard card;
    LayoutNode* line =
        card.AddBoxes(0, {CellBox(0, c.right, 0, 31), CellBox(-1, -1, 0, 0), CellBox(200, 231, 0, 31)}, u'中', 10);
    card.ctx().lineCharWidth[0] = 30;
    card.ctx().lineHeight[0] = 8;
    i32 end = 2;
    BreakAdheredChsChar(card.para(), line, 0, &end);
    EXPECT_EQ(end, c.cells + 1) << c.what;
    EXPECT_EQ(card.ctx().cellCount, c.cells + 1) << c.what;
    EXPECT_EQ(line->child[0]->count, c.cells) << c.what;
    EXPECT_EQ(line->child[1]->tag, c.cells) << c.what;
    EXPECT_EQ(card.cell(c.cells - 1).box.right, c.right) << c.what;
  }
}

TEST(ChsBox, ACutStopsAtTheCellCapacity) {
  CellCard card;
  LayoutNode* line = card.AddBoxes(0, {CellBox(0, 121, 0, 41)}, u'中', 10);
  card.ctx().lineCharWidth[0] = 30;
  card.ctx().lineHeight[0] = 8;
  card.ctx().cellCount = kMaxCells - 1;
  line->child[0]->tag = kMaxCells - 1;
  card.cell(kMaxCells - 1) = card.cell(0);
  i32 end = kMaxCells;
  BreakAdheredChsChar(card.para(), line, kMaxCells - 1, &end);
  EXPECT_EQ(end, kMaxCells);
  EXPECT_EQ(card.ctx().cellCount, kMaxCells - 1);
  EXPECT_EQ(line->child[0]->count, 1);
}

TEST(ChsBox, LeftRightSeparateCharacters) {
  EXPECT_EQ(IsLeftRightSeparateChs(u'北'), 1);
  EXPECT_EQ(IsLeftRightSeparateChs(u'外'), 1);
  EXPECT_EQ(IsLeftRightSeparateChs(u'中'), 0);
}

}  // namespace
