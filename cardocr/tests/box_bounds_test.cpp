/*
 * Checks how a character box finds the block it lies in and how it is then fitted to the ink
 * there. GetData makes a block current by leaving its position and pixels in the layout context,
 * and BoundCharBox works on the current block. The fitting tests therefore select a block with Use
 * first, or clear its pixels to check that the box is left alone.
 */
#include <gtest/gtest.h>

#include "records/box_bounds.h"
#include "support/layout_card.h"

namespace {

TEST(BlockLookup, ABoxMustLieInsideTheBlocksLastColumnAndRow) {
  LayoutCard card;
  card.AddBlock(Box(0, 101, 0, 51));  // content columns 0..99, rows 0..49
  struct Case {
    const char* what;
    BoundBox box;
    i32 found;
  };
  const Case cases[] = {
      {"a right edge at the block's right - 1 is inside", Box(10, 100, 5, 40), 1},
      {"a right edge at the block's right is outside", Box(10, 101, 5, 40), 0},
      {"a bottom edge at the block's bottom - 1 is inside", Box(10, 20, 5, 50), 1},
      {"a box left of the block is outside", Box(-1, 20, 5, 40), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetData(card.ctx.get(), &c.box), c.found) << c.what;
    // One card serves all cases, so a failed lookup has to clear the pointer that an earlier hit
    // left behind.
    EXPECT_EQ(card.ctx->blockPixels != nullptr, c.found == 1) << c.what;
  }
}

TEST(BlockLookup, ABoxInTwoBlocksGoesToTheLaterOne) {
  LayoutCard card;
  card.AddBlock(Box(0, 200, 0, 100));
  card.AddBlock(Box(50, 150, 0, 100));
  const BoundBox box = Box(60, 100, 10, 50);
  ASSERT_EQ(GetData(card.ctx.get(), &box), 1);
  // The left edge tells the blocks apart, as the box lies inside both.
  EXPECT_EQ(card.ctx->blockX, 50);
  EXPECT_EQ(card.ctx->blockPixels, card.blocks[1].pixels);
}

TEST(BoundCharBox, ShrinksOntoTheInkAndGrowsAtMostAQuarterThroughCutInk) {
  LayoutCard card;
  const int b = card.AddBlock(Box(100, 201, 200, 301));
  card.Ink(b, 20, 30, 10, 16);  // columns 20..29, rows 30..45
  card.Use(b);
  BoundBox loose = Box(110, 150, 220, 260);
  BoundCharBox(card.ctx.get(), &loose);
  // Box edges lie just outside the ink: column 20 is at 100 + 20 = 120, so left is 119, and right
  // is 130 after the last ink column 129.
  EXPECT_EQ(loose.left, 119);
  EXPECT_EQ(loose.right, 130);
  EXPECT_EQ(loose.top, 229);
  EXPECT_EQ(loose.bottom, 246);

  // The top cuts the ink at row 40: it may move up by (46 - 40) / 4 = 1 row only.
  BoundBox cut = Box(110, 150, 240, 246);
  BoundCharBox(card.ctx.get(), &cut);
  // The ink goes on up to row 230, but the limit on growth leaves that part outside the box.
  EXPECT_EQ(cut.top, 240);
}

TEST(BoundCharBox, CutsAThinStrokeAboveAGapButKeepsAWideOne) {
  struct Case {
    const char* what;
    int strokeWidth;
    int top;
  };
  // Body rows 10..49 (40 rows), a 3-row stroke at rows 2..4, gap rows 5..9.
  const Case cases[] = {
      {"a stroke narrower than half the box is cut off", 4, 9},
      {"a stroke as wide as the body stays", 30, 1},
  };
  for (const Case& c : cases) {
    LayoutCard card;
    const int b = card.AddBlock(Box(0, 101, 0, 101));
    card.Ink(b, 10, 10, 30, 40);
    card.Ink(b, 10, 2, c.strokeWidth, 3);
    card.Use(b);
    BoundBox box = Box(5, 45, 1, 55);
    BoundCharBox(card.ctx.get(), &box);
    // Body ink starts at row 10, so a top of 9 leaves the stroke out. A top of 1 takes in the
    // stroke's first row, 2.
    EXPECT_EQ(box.top, c.top) << c.what;
    EXPECT_EQ(box.bottom, 50) << c.what;
  }
}

TEST(BoundCharBox, LeavesBoxesOutsideTheBlockAlone) {
  LayoutCard card;
  const int b = card.AddBlock(Box(0, 51, 0, 51));
  card.Ink(b, 10, 10, 5, 5);
  card.Use(b);
  BoundBox outside = Box(-5, 30, 0, 30);
  BoundCharBox(card.ctx.get(), &outside);
  EXPECT_EQ(outside.left, -5);
  // Without a current block there are no pixels to read, so the call has to return with the box
  // unchanged.
  card.ctx->blockPixels = nullptr;
  BoundBox noBlock = Box(0, 30, 0, 30);
  BoundCharBox(card.ctx.get(), &noBlock);
  EXPECT_EQ(noBlock.right, 30);
}

TEST(BoundCharBox, LeavesBoxesWithoutAnInsideAlone) {
  LayoutCard card;
  const int b = card.AddBlock(Box(0, 51, 0, 51));
  card.Ink(b, 10, 10, 5, 5);
  card.Use(b);
  // Edges are exclusive, so 8 to 9 has no column inside and 49 to 50 no row.
  for (BoundBox box : {Box(8, 9, 8, 20), Box(8, 20, 49, 50), Box(8, 20, 49, 49)}) {
    const BoundBox before = box;
    BoundCharBox(card.ctx.get(), &box);
    EXPECT_EQ(box.left, before.left);
    EXPECT_EQ(box.right, before.right);
    EXPECT_EQ(box.top, before.top);
    EXPECT_EQ(box.bottom, before.bottom);
  }
}

}  // namespace
