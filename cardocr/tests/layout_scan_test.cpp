/*
 * Draws small blocks of ink and runs the layout steps on them: speck removal, block bounding, band
 * search, cutting lines into boxes, shearing italics and splitting stacked lines. A block is first
 * made current with Use; then OneLineRegion or GetBlockLineNum sets up the bands in ctx->scan, and
 * VertScan or HoriScan cuts one band and adds its pieces to card.list. The later steps work on
 * that list, counting from lineFirst and marking their groups with splitMid and splitLast. Box
 * edges mostly lie one pixel outside the ink, so Box(0, 21, 0, 21) holds 20 x 20 pixels, and rows
 * count towards larger y.
 */
#include <gtest/gtest.h>

#include "layout/layout_steps.h"
#include "support/layout_card.h"

namespace {

// The limit is a straight run of three pixels. A 2 x 2 square has four pixels and survives
// although neither side exceeds two, so side length alone does not decide. Looking at the corner
// pixel (8, 8) is enough because every case starts its ink there.
TEST(DeleteNoisePoint, ErasesSpecksOfUpToThreePixelsInALine) {
  struct Case {
    const char* what;
    int w;
    int h;
    bool erased;
  };
  const Case cases[] = {
      {"a single pixel", 1, 1, true},    {"a 2 x 1 speck", 2, 1, true},   {"a 3 x 1 speck", 3, 1, true},
      {"a 1 x 2 speck", 1, 2, true},     {"a 1 x 3 speck", 1, 3, true},   {"a 4-pixel run", 4, 1, false},
      {"a 4-pixel column", 1, 4, false}, {"a 2 x 2 square", 2, 2, false},
  };
  for (const Case& c : cases) {
    LayoutCard card;
    const int b = card.AddBlock(Box(0, 21, 0, 21));
    card.Ink(b, 8, 8, c.w, c.h);
    BoundBox all = Box(0, 19, 0, 19);
    DeleteNoisePoint(card.blocks[b].pixels, 20, 20, &all);
    EXPECT_EQ(!card.IsInk(b, 8, 8), c.erased) << c.what;
  }
}

// The block is 10 x 10 and the speck covers columns 7 to 9, so it ends on the last column of its
// row. A triple must still be recognised there, where no blank pixel of the same row follows it.
TEST(DeleteNoisePoint, ASpeckAtTheBuffersLastColumnsIsReadSafely) {
  LayoutCard card;
  const int b = card.AddBlock(Box(0, 11, 0, 11));
  card.Ink(b, 7, 7, 3, 1);  // the triple rule looks one past the row's end
  BoundBox all = Box(0, 9, 0, 9);
  DeleteNoisePoint(card.blocks[b].pixels, 10, 10, &all);
  EXPECT_FALSE(card.IsInk(b, 7, 7));
}

// The rule fills rows 2 and 3 over the full 300 columns, and rows 4 to 29 are blank. If it counted
// as text, the box would start near row 2 instead of at row 29.
TEST(BoundAllBlocks, ARuleAtTheTopOfAWideBlockFallsAway) {
  LayoutCard card;
  const int b = card.AddBlock(Box(10, 311, 20, 121));  // 300 x 100
  card.Ink(b, 0, 2, 300, 2);                           // rule, then blank rows
  card.Glyphs(b, {20, 60, 100, 140}, 30, 30, 40);      // text rows 30..69
  const int tiny = card.AddBlock(Box(400, 431, 20, 51));
  card.Ink(tiny, 5, 5, 10, 10);
  BoundAllBlocks(card.ctx.get(), &card.list);
  ASSERT_EQ(card.list.boxTotal, 1) << "the tiny block gives no box";
  // The block's offset is added to local edges. Top and bottom lie just outside rows 30..69,
  // giving 29 and 70. The left edge is the first ink column itself, 20, while the right one is one
  // past the last glyph: 140 + 30 = 170.
  const BoundBox& r = card.list.boxList[0];
  EXPECT_EQ(r.top, 20 + 29);
  EXPECT_EQ(r.bottom, 20 + 70);
  EXPECT_EQ(r.left, 10 + 20);
  EXPECT_EQ(r.right, 10 + 170);
}

TEST(BoundAllBlocks, ASidewaysLineOfSmallTextGivesABox) {
  LayoutCard card;
  const int b = card.AddBlock(Box(10, 41, 20, 221));             // 30 x 200, a line running down
  // Eleven letters start at rows 10, 26, up to 170, with four blank rows between neighbours. Being
  // 12 rows high and 20 columns wide, they form a narrow strip that still has to yield one box.
  for (int y = 10; y < 180; y += 16) card.Ink(b, 5, y, 20, 12);  // letters 20 across the line
  BoundAllBlocks(card.ctx.get(), &card.list);
  ASSERT_EQ(card.list.boxTotal, 1);
  EXPECT_EQ(card.list.boxList[0].left, 10 + 5);
  EXPECT_EQ(card.list.boxList[0].right, 10 + 25);
}

TEST(GetBlockLineNum, TwoLinesApartByOneBlankRowGiveTwoBandsThatMeetThere) {
  LayoutCard card;
  const int b = card.AddBlock(Box(0, 402, 0, 101));  // 401 x 100
  // Two lines of tall glyphs, the lower at rows 52..91, the upper at 11..50.
  for (int x = 10; x < 390; x += 30) {
    card.Ink(b, x, 52, 20, 40);
    card.Ink(b, x, 11, 20, 40);
  }
  card.Use(b);
  BoundBox local = Box(5, 396, 5, 95);
  ASSERT_EQ(GetBlockLineNum(card.ctx.get(), &local), 1);
  const ScanState& st = card.ctx->scan;
  EXPECT_EQ(st.colCount, 1);
  EXPECT_EQ(st.rowCount, 2);
  EXPECT_EQ(st.bandHi[0][0], 92);
  EXPECT_EQ(st.bandLo[0][0], 51);
  EXPECT_EQ(st.bandHi[0][1], 51);
  EXPECT_EQ(st.bandLo[0][1], 10);
}

// The same two lines of glyphs are measured through regions of 200 and 201 columns. At 200 they
// stay one band, at 201 they become two, so the search starts strictly above 200. The call
// succeeds either way, and a caller has to read rowCount to learn what happened.
TEST(GetBlockLineNum, ARegion200WideGetsNoBandSearch) {
  for (int width : {200, 201}) {
    LayoutCard card;
    const int b = card.AddBlock(Box(0, 302, 0, 101));
    for (int x = 10; x < 200; x += 30) {
      card.Ink(b, x, 52, 20, 40);
      card.Ink(b, x, 11, 20, 40);
    }
    card.Use(b);
    // Edges are exclusive, so a right edge of width + 1 leaves exactly width columns inside.
    BoundBox local = Box(0, width + 1, 5, 95);
    ASSERT_EQ(GetBlockLineNum(card.ctx.get(), &local), 1);
    EXPECT_EQ(card.ctx->scan.rowCount, width == 200 ? 1 : 2) << width;
  }
}

// The block sits at (100, 50), and both the region and the resulting boxes are in those outer
// coordinates, unlike the local boxes given to GetBlockLineNum. The glyph boxes start at index 1.
// The first glyph covers columns 10..33 and rows 10..39, so its edges are 109, 134, 59 and 90,
// here exclusive on all four sides.
TEST(VertScan, CutsALineIntoOneBoxPerGlyph) {
  LayoutCard card;
  const int b = card.AddBlock(Box(100, 401, 50, 101));
  card.Glyphs(b, {10, 50, 90, 130}, 10, 24, 30);
  card.Use(b);
  card.OneLineRegion(Box(105, 300, 55, 95));
  ASSERT_EQ(VertScan(card.ctx.get(), &card.list, 0), 1);
  ASSERT_EQ(card.list.boxTotal, 5);
  for (int i = 0; i < 4; i++) {
    const BoundBox& g = card.list.boxList[1 + i];
    EXPECT_EQ(g.left, 100 + 10 + 40 * i - 1) << i;
    EXPECT_EQ(g.right, 100 + 34 + 40 * i) << i;
    EXPECT_EQ(g.top, 50 + 9) << i;
    EXPECT_EQ(g.bottom, 50 + 40) << i;
  }
}

// Strokes two pixels wide give no glyph boxes, yet the scan returns 1. Success therefore does not
// promise new boxes, and boxTotal tells whether any were added.
TEST(VertScan, StrokesTwoPixelsWideAreNeverCrossed) {
  LayoutCard card;
  const int b = card.AddBlock(Box(0, 301, 0, 61));
  card.Glyphs(b, {10, 20, 30, 40}, 10, 2, 30);
  card.Use(b);
  card.OneLineRegion(Box(5, 290, 5, 50));
  EXPECT_EQ(VertScan(card.ctx.get(), &card.list, 0), 1);
  EXPECT_EQ(card.list.boxTotal, 1);
}

// The underline covers columns 15 to 334 of row 25, which is also the glyphs' last row, so it
// bridges the gaps between the first eight. The ninth glyph starts at 350, beyond its end.
// Clearing the rule changes the block's pixels themselves, so later steps see the altered picture.
TEST(VertScan, AnUnderlineThroughALineIsPaintedOutAndTheLineCutAgain) {
  LayoutCard card;
  const int b = card.AddBlock(Box(0, 401, 0, 61));
  card.Glyphs(b, {20, 60, 100, 140, 180, 220, 260, 300}, 10, 24, 16);
  card.Ink(b, 15, 25, 320, 1);  // one underline row joins the glyphs
  card.Glyphs(b, {350}, 10, 24, 16);
  card.Use(b);
  card.OneLineRegion(Box(5, 390, 5, 50));
  ASSERT_EQ(VertScan(card.ctx.get(), &card.list, 0), 1);
  // Column 50 lies between the glyphs at 20..43 and 60..83, where the underline was the only ink.
  EXPECT_FALSE(card.IsInk(b, 50, 25)) << "the rule is gone";
  ASSERT_EQ(card.list.boxTotal, 1 + 9) << "the glyphs come out one by one";
  for (int i = 2; i < 10; i++) EXPECT_LT(card.list.boxList[i - 1].right, card.list.boxList[i].right);
}

// Without block pixels both scans return -1 before a region or band has been set up.
TEST(VertScan, FailsWithoutBlockPixels) {
  LayoutCard card;
  card.ctx->blockPixels = nullptr;
  EXPECT_EQ(VertScan(card.ctx.get(), &card.list, 0), -1);
  EXPECT_EQ(HoriScan(card.ctx.get(), &card.list, 0), -1);
}

// Three squares start at rows 200, 150 and 100 and come back in that order, larger rows first. The
// list starts at index 0 here because the bands come from GetBlockLineNum rather than
// OneLineRegion. The second card holds one unbroken piece 30 wide and 200 high, which is refused
// with -1 instead of being stored as a single box.
TEST(HoriScan, CutsAVerticalLineFromTheBottomUpAndRefusesOneLongPiece) {
  LayoutCard card;
  const int b = card.AddBlock(Box(0, 61, 0, 301));
  card.Glyphs(b, {20}, 200, 30, 30);
  card.Ink(b, 20, 150, 30, 30);
  card.Ink(b, 20, 100, 30, 30);
  card.Use(b);
  BoundBox local = Box(10, 55, 90, 240);
  ASSERT_EQ(GetBlockLineNum(card.ctx.get(), &local), 1);
  ASSERT_EQ(HoriScan(card.ctx.get(), &card.list, 0), 1);
  ASSERT_EQ(card.list.boxTotal, 3);
  EXPECT_GT(card.list.boxList[0].top, card.list.boxList[1].top) << "the lowest piece comes first";

  LayoutCard tall;
  const int t = tall.AddBlock(Box(0, 61, 0, 301));
  tall.Ink(t, 20, 50, 30, 200);
  tall.Use(t);
  BoundBox column = Box(10, 55, 40, 260);
  ASSERT_EQ(GetBlockLineNum(tall.ctx.get(), &column), 1);
  EXPECT_EQ(HoriScan(tall.ctx.get(), &tall.list, 0), -1);
}

TEST(AnalyzeLineItalic, ShearsASlantedLineUpright) {
  LayoutCard card;
  const int b = card.AddBlock(Box(0, 301, 0, 61));
  // Italic bars: one column further right every four rows (the card's up
  // is the picture's larger y).
  for (int x0 : {40, 80, 120, 160}) {
    // The shift is (y - 10) / 4, so a bar has moved 0 columns at row 12 and 9 columns at row 48.
    // Those are the two rows compared after the shear.
    for (int y = 10; y < 50; y++) card.Ink(b, x0 + (y - 10) / 4, y, 4, 1);
  }
  card.Use(b);
  BoundBox box = Box(20, 250, 5, 55);
  ASSERT_EQ(AnalyzeLineItalic(card.ctx.get(), &box), 1);
  // After the shear each bar's columns agree within a pixel between its ends.
  int lowFirst = -1;
  // The loop takes the first ink column in either row, which belongs to the leftmost bar at both
  // ends, so the comparison follows one bar.
  int highFirst = -1;
  for (int x = 0; x < 300 && (lowFirst < 0 || highFirst < 0); x++) {
    if (lowFirst < 0 && card.IsInk(b, x, 48)) lowFirst = x;
    if (highFirst < 0 && card.IsInk(b, x, 12)) highFirst = x;
  }
  EXPECT_LE(std::abs(lowFirst - highFirst), 2) << lowFirst << " " << highFirst;
}

// The region is 2498 columns wide inside its edges. Refusing it with -1 keeps column counts from
// running past arrays of fixed size.
TEST(AnalyzeLineItalic, RefusesBoxesTooWideForTheHistograms) {
  LayoutCard card;
  const int b = card.AddBlock(Box(0, 2501, 0, 31));
  card.Ink(b, 10, 5, 2480, 20);
  card.Use(b);
  BoundBox box = Box(0, 2499, 0, 29);
  EXPECT_EQ(AnalyzeLineItalic(card.ctx.get(), &box), -1);
}

// Sizes 20 and 24 differ by 4, within a fifth of 24 (4.8), while 19 and 24 differ by 5 and fail.
// In the last case the sizes are equal but one edge moves from 10 to 16, and 6 is more than a
// sixth of 30.
TEST(Is2ConsistentChar, AllowsAFifthInSizeAndASixthInPlace) {
  EXPECT_EQ(Is2ConsistentChar(20, 30, 10, 40, 24, 30, 10, 40), 1);
  EXPECT_EQ(Is2ConsistentChar(19, 30, 10, 40, 24, 30, 10, 40), 0);
  EXPECT_EQ(Is2ConsistentChar(24, 30, 16, 40, 24, 30, 10, 40), 0);
}

// The boxes are 60 x 60 inside their edges and 80 apart, so three and six differ in number alone.
// The test leaves the list's length unchanged in both cases.
TEST(MaybeChnNameLine, ThreeSquareCharactersAreANameLineSixAreNeverTested) {
  for (int n : {3, 6}) {
    LayoutCard card;
    for (int i = 0; i < n; i++) card.list.boxList[i] = Box(10 + 80 * i, 71 + 80 * i, 10, 71);
    card.list.boxTotal = n;
    card.list.lineFirst = 0;
    EXPECT_EQ(MaybeChnNameLine(&card.list), n == 3 ? 1 : 0) << n;
    EXPECT_EQ(card.list.boxTotal, n);
  }
}

// Rows 10 and 95 meet at (10 + 95) / 2 = 52. The half with the larger rows stays in its slot, so
// indices 0 to 3 read as one line, and the other halves are appended as 4 and 5. splitMid and
// splitLast both become 4, which leaves the group between them empty.
TEST(BreakAdhereLine, HalvesLeadingBoxesThatSpanTwoLines) {
  LayoutCard card;
  BoundBox* b = card.list.boxList;
  b[0] = Box(10, 40, 10, 95);  // spans both lines
  b[1] = Box(50, 80, 10, 95);
  b[2] = Box(100, 130, 50, 90);  // the lower line goes on alone
  b[3] = Box(140, 170, 50, 90);
  card.list.boxTotal = 4;
  card.list.lineFirst = 0;
  BreakAdhereLine(&card.list);
  ASSERT_EQ(card.list.boxTotal, 6);
  EXPECT_EQ(card.list.splitMid, 4);
  EXPECT_EQ(card.list.splitLast, 4);
  EXPECT_EQ(b[0].top, 52);
  EXPECT_EQ(b[4].bottom, 52);
  EXPECT_EQ(b[5].left, 50);
}

// The middle band covers rows 65..79, with 30 blank rows on either side. It leaves the band count
// and its pixels are cleared as well, while the taller line at rows 110..149 keeps its ink.
TEST(SegmentRowsInEachSeg, AThinLoneBandIsErasedAndRemoved) {
  LayoutCard card;
  const int b = card.AddBlock(Box(0, 403, 0, 161));  // 402 x 160
  for (int x = 10; x < 390; x += 30) {
    card.Ink(b, x, 5, 20, 30);    // upper line, rows 5..34
    card.Ink(b, x, 65, 20, 15);   // a band 15 high, 30 rows from both lines
    card.Ink(b, x, 110, 20, 40);  // lower line, rows 110..149
  }
  card.Use(b);
  BoundBox local = Box(0, 401, 0, 155);
  ASSERT_EQ(GetBlockLineNum(card.ctx.get(), &local), 1);
  EXPECT_EQ(card.ctx->scan.rowCount, 2);
  EXPECT_FALSE(card.IsInk(b, 15, 70)) << "the band was painted out";
  EXPECT_TRUE(card.IsInk(b, 15, 120));
}

// Along the columns each upper character hides the one stacked with it, so the first scan finds
// four tall pieces and five large ones. Splitting then starts at lineFirst = 1 and regroups the
// list: 1..4 the small line with the larger rows, 5..8 the other small line, 9..13 the large
// characters. That makes splitMid 5, splitLast 9 and boxTotal 14.
TEST(SeparateDoubleLine, TwoSmallStackedLinesBeforeLargeCharactersAreScannedApart) {
  LayoutCard card;
  const int b = card.AddBlock(Box(0, 501, 0, 121));
  for (int x : {10, 42, 74, 106}) {
    card.Ink(b, x, 20, 26, 31);  // upper small line, rows 20..50
    card.Ink(b, x, 58, 26, 32);  // lower small line, rows 58..89
  }
  for (int x = 150; x < 480; x += 70) card.Ink(b, x, 20, 60, 70);
  card.Use(b);
  card.OneLineRegion(Box(2, 495, 15, 95));
  ASSERT_EQ(VertScan(card.ctx.get(), &card.list, 0), 1);
  ASSERT_EQ(card.list.boxTotal, 1 + 4 + 5);
  card.list.lineFirst = 1;
  ASSERT_EQ(SeparateDoubleLine(card.ctx.get(), &card.list, 0), 1);
  const LayoutList& l = card.list;
  EXPECT_EQ(l.splitMid - 1, 4) << "the lower small line";
  EXPECT_EQ(l.splitLast - l.splitMid, 4) << "the upper small line";
  EXPECT_EQ(l.boxTotal - l.splitLast, 5) << "the large characters";
  EXPECT_GT(l.boxList[1].top, l.boxList[l.splitMid].bottom - 1);
}

// Ten squares stand in either column, from row 10 to row 370. HoriScan gets band 0 and returns ten
// boxes, not twenty, so the other column needs a call of its own. The left edge 71 is one before
// the right column's first pixel at 72.
TEST(SegmentColsInEachSeg, TwoTextColumnsOfATallRegionGiveTwoLinesReadFromTheRight) {
  LayoutCard card;
  const int b = card.AddBlock(Box(0, 121, 0, 452));  // 120 x 451
  for (int y = 10; y + 30 < 440; y += 40) {
    card.Ink(b, 12, y, 30, 30);  // left column
    card.Ink(b, 72, y, 30, 30);  // right column
  }
  card.Use(b);
  BoundBox local = Box(5, 110, 5, 445);
  ASSERT_EQ(GetBlockLineNum(card.ctx.get(), &local), 1);
  ASSERT_EQ(card.ctx->scan.rowCount, 2) << "two 200-row segments";
  ASSERT_EQ(card.ctx->scan.colCount, 2);
  ASSERT_EQ(HoriScan(card.ctx.get(), &card.list, 0), 1);
  ASSERT_EQ(card.list.boxTotal, 10);
  EXPECT_EQ(card.list.boxList[0].left, 71) << "band 0 is the right column";
  EXPECT_GT(card.list.boxList[0].top, card.list.boxList[9].top) << "pieces run from the bottom up";
}

}  // namespace
