// Block binarization end to end on hand-drawn grey blocks, and the cell
// thresholds and pixel rules that decide each character.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pipeline/proc_rate.h"
#include "support/grey_blocks.h"

namespace {

// Has to be taken before DoBinarize runs: results share storage with the grey rows, five rows
// apart, so the drawing is overwritten as pixels are decided.
std::vector<u8> Snapshot(GreyBlocks& g, i32 i) {
  const u8* p = g.Grey(i);
  return std::vector<u8>(p, p + static_cast<size_t>(g.Width(i)) * g.Height(i));
}

// Gives the greys a block has after its colours are turned, so that light text on a dark ground
// can be checked as dark text on light.
std::vector<u8> Inverted(std::vector<u8> v) {
  for (u8& b : v) b = static_cast<u8>(255 - b);
  return v;
}

// Looks at the whole block, gaps between cells included, so a pixel that was left with a grey
// value anywhere fails the check.
bool OnlyInkAndPaper(GreyBlocks& g, i32 i) {
  const size_t n = static_cast<size_t>(g.Width(i)) * g.Height(i);
  for (size_t p = 0; p < n; p++)
    if (g.Result(i)[p] != 0 && g.Result(i)[p] != 255) return false;
  return true;
}

// A null progress callback is accepted by DoBinarize, and most tests here pass one. The failure
// code is the same -6 that a block too large for its buffers gives.
TEST(DoBinarize, RefusesACardWithoutBlocks) {
  GreyBlocks g;
  EXPECT_EQ(DoBinarize(g.ctx.get(), nullptr), -6);
}

struct BlockCase {
  const char* what;
  i32 width;
  i32 height;
  u8 ground;
  // Runs after the block was added with its ground, so it has to paint just the text.
  std::function<void(GreyBlocks&)> draw;
  // Set when the binarizer is expected to turn the colours, in which case the snapshot is turned
  // too before the comparison.
  bool inverted;
};

TEST(DoBinarize, DrawnBlocksComeOutAsInkOnPaper) {
  const BlockCase cases[] = {
      {"dark text on light, one band (180 x 40 is never cut into bands)", 180, 40, kTestPaper,
       [](GreyBlocks& g) { g.DrawGlyphs(0, 8, 10, 6, 14, 20, 26); }, false},
      {"light text on a dark ground with blank first rows is inverted", 180, 40, kTestInk,
       [](GreyBlocks& g) { g.DrawGlyphs(0, 8, 10, 6, 14, 20, 26, kTestPaper); }, true},
      {"three text lines of a wide block are cut into bands", 400, 150, kTestPaper,
       [](GreyBlocks& g) {
         // Lines are 46 rows apart and glyphs 24 rows high, which leaves 22 blank rows between the
         // lines for the band cut to find.
         for (i32 line = 0; line < 3; line++) g.DrawGlyphs(0, 12, 12 + line * 46, 12, 14, 24, 30);
       },
       false},
      {"large characters (cells of 49 rows or more)", 300, 80, kTestPaper,
       [](GreyBlocks& g) { g.DrawGlyphs(0, 10, 8, 5, 40, 60, 56); }, false},
      {"a tall block 40 columns wide is one strip cut into cells", 40, 300, kTestPaper,
       [](GreyBlocks& g) {
         for (i32 k = 0; k < 6; k++) g.DrawGlyphs(0, 10, 12 + k * 46, 1, 20, 26, 0);
       },
       false},
      {"a wide tall block is cut into strips", 260, 400, kTestPaper,
       [](GreyBlocks& g) {
         // Columns of text start at 20, 104 and 188 and are 24 wide, so 60 blank columns separate
         // the strips.
         for (i32 col = 0; col < 3; col++)
           for (i32 k = 0; k < 8; k++) g.DrawGlyphs(0, 20 + col * 84, 12 + k * 46, 1, 24, 28, 0);
       },
       false},
  };
  for (const BlockCase& c : cases) {
    GreyBlocks g;
    g.Add(c.width, c.height, c.ground);
    c.draw(g);
    std::vector<u8> before = Snapshot(g, 0);
    if (c.inverted) before = Inverted(before);
    ASSERT_EQ(DoBinarize(g.ctx.get(), nullptr), 1) << c.what;
    // In a turned snapshot text has the grey 255 - kTestPaper and ground 255 - kTestInk, which
    // this call looks for. The next call uses the greys as drawn and so covers the blocks that
    // keep their colours.
    EXPECT_EQ(g.Misread(0, before, 255 - kTestPaper, 255 - kTestInk), 0) << c.what;
    EXPECT_EQ(g.Misread(0, before, kTestInk, kTestPaper), 0) << c.what;
    EXPECT_TRUE(OnlyInkAndPaper(g, 0)) << c.what;
  }
}

// The single piece has to span the full height or width, blank margins included, so no trimming
// takes place on blocks this small.
TEST(DoBinarize, SmallBlocksStayOneBandOrOneStrip) {
  struct Case {
    const char* what;
    i32 width, height, glyphs, pitchX, pitchY;
  };
  const Case cases[] = {
      {"a wide block 180 x 40 is one band", 180, 40, 6, 26, 0},
      {"a tall block 40 columns wide is one strip", 40, 300, 6, 0, 46},
  };
  for (const Case& c : cases) {
    GreyBlocks g;
    g.Add(c.width, c.height);
    // Draws one glyph per step and moves by pitchX or pitchY, one of which is zero, so the same
    // loop makes a row of text or a column of it.
    for (i32 k = 0; k < c.glyphs; k++) g.DrawGlyphs(0, 8 + k * c.pitchX, 10 + k * c.pitchY, 1, 14, 20, 0);
    ASSERT_EQ(DoBinarize(g.ctx.get(), nullptr), 1) << c.what;
    const BinarizeState& s = g.ctx->binarize;
    // A tall block keeps its strips in the cell arrays, a wide one its bands in the band arrays,
    // so the shape decides which pair holds the whole extent.
    if (c.width < c.height) {
      EXPECT_EQ(s.cellStart[0], 0) << c.what;
      EXPECT_EQ(s.cellEnd[0], c.width) << c.what;
    } else {
      EXPECT_EQ(s.bandStart[0], 0) << c.what;
      EXPECT_EQ(s.bandEnd[0], c.height) << c.what;
    }
  }
}

TEST(DoBinarize, AShortBandIsSettledByTheLastPassAlone) {
  GreyBlocks g;
  g.Add(100, 20);
  g.DrawGlyphs(0, 10, 4, 3, 10, 12, 20);
  // The last glyph ends at column 59, so this mark at column 60, row 3 stands apart from the text.
  // Its grey is exactly 0, unlike the glyphs, whose ink does not survive.
  g.Fill(0, 60, 61, 3, 4, 0);
  ASSERT_EQ(DoBinarize(g.ctx.get(), nullptr), 1);
  // No cell is decided; a result byte keeps the grey five rows above it,
  // so only the pure black grey pixel survives, five rows down.
  for (i32 y = 0; y < 20; y++)
    for (i32 x = 0; x < 100; x++) EXPECT_EQ(g.Result(0)[y * 100 + x], (x == 60 && y == 8) ? 0 : 255) << x << "," << y;
}

TEST(DoBinarize, BlocksGoLastToFirstAndTheProgressRisesBySixteen) {
  GreyBlocks g;
  g.Add(180, 40);
  g.DrawGlyphs(0, 8, 10, 6, 14, 20, 26);
  // A new block takes index 0, so the drawing call that follows each Add paints the block just
  // added. The final width of 200 below is therefore that of the second one.
  g.Add(200, 48);
  g.DrawGlyphs(0, 8, 12, 6, 14, 20, 26);
  // The rate is a global that outlives a test, so it is cleared first. The 16 is the total for
  // both blocks, not the rise for one.
  g_sProcRate = 0;
  ASSERT_EQ(DoBinarize(g.ctx.get(), AdvanceProcRate), 1);
  EXPECT_EQ(g_sProcRate.load(), 16);
  // The current block is the first one when the driver is done.
  EXPECT_EQ(g.ctx->blockWidth, 200);
  EXPECT_EQ(g.ctx->blockBuffer, g.ctx->blocks[0]->pixels);
  // The pixels of the current block start five rows into its buffer, here 5 * 200 = 1000 bytes.
  EXPECT_EQ(g.ctx->blockPixels, g.ctx->blocks[0]->pixels + 5 * 200);
}

// The size checks have to come before the first write, which is why the whole work buffer is
// compared and not just the block's part. 100 x 100 pixels need 10000 bytes against a room of
// 4096, and 2401 is one line more than the 2400 the arrays take.
TEST(DoBinarize, ABlockThatDoesNotFitFailsTheCardWithoutWriting) {
  struct Case {
    const char* what;
    i32 width;
    i32 height;
    size_t room;
  };
  const Case cases[] = {
      {"buffer would run into the block records", 100, 100, 4096},
      {"more columns than the per-line arrays hold", 2401, 30, 1 << 20},
      {"more rows than the per-line arrays hold", 30, 2401, 1 << 20},
  };
  for (const Case& c : cases) {
    GreyBlocks g(c.room);
    BlockRect* block = g.ctx->blocks[0];
    block->pixels = g.work.data();
    // A block's width is right - left - 1, so the right and bottom edges are the wanted size plus
    // one: 101 for 100 columns.
    block->box = BoundBox{0, static_cast<i16>(c.width + 1), 0, static_cast<i16>(c.height + 1)};
    g.ctx->blockCount = 1;
    const std::vector<u8> before = g.work;
    EXPECT_EQ(DoBinarize(g.ctx.get(), nullptr), -6) << c.what;
    EXPECT_TRUE(g.work == before) << c.what;
  }
}

TEST(ShouldInvert, DecidesLightTextOnADarkGround) {
  struct Case {
    const char* what;
    i32 width;
    i32 height;
    bool tall;
    std::function<void(GreyBlocks&)> draw;
    i32 expected;
  };
  // Paints 4 of every 12 columns in the stripe grey, from column 4 on, so the ground keeps two
  // thirds of the area and the stripes reach the first and last row of the range.
  auto stripes = [](GreyBlocks& g, i32 y0, i32 y1, u8 ground, u8 stripe) {
    g.Fill(0, 0, g.Width(0), y0, y1, ground);
    for (i32 x = 4; x < g.Width(0); x += 12) g.Fill(0, x, x + 4, y0, y1, stripe);
  };
  const Case cases[] = {
      {"dark text on light", 180, 40, false, [](GreyBlocks& g) { g.DrawGlyphs(0, 8, 10, 6, 14, 20, 26); }, 0},
      {"light text on dark with blank edge rows", 180, 40, false,
       [](GreyBlocks& g) {
         g.Fill(0, 0, 180, 0, 40, kTestInk);
         g.DrawGlyphs(0, 8, 10, 6, 14, 20, 26, kTestPaper);
       },
       1},
      {"text to every edge row, edges darker than three quarters of the middle", 180, 40, false,
       [&](GreyBlocks& g) {
         stripes(g, 0, 40, kTestInk, kTestPaper);
         // Repaints rows 12 to 27 with the greys swapped. The edge rows stay one third light while
         // the middle is two thirds light, which is the difference the inversion test has to see
         // when no edge row is blank.
         stripes(g, 12, 28, kTestPaper, kTestInk);
       },
       1},
      {"text to every edge row, edges as light as the middle", 180, 40, false,
       [&](GreyBlocks& g) { stripes(g, 0, 40, kTestPaper, kTestInk); }, 0},
      {"a tall block narrower than 24 columns is never inverted", 23, 120, true,
       [](GreyBlocks& g) {
         // Ground and text greys match the next case, so the width of 23 against 40 is what
         // changes the answer.
         g.Fill(0, 0, 23, 0, 120, kTestInk);
         g.Fill(0, 8, 14, 10, 110, kTestPaper);
       },
       0},
      {"the same light column in a tall block 40 wide is inverted", 40, 120, true,
       [](GreyBlocks& g) {
         g.Fill(0, 0, 40, 0, 120, kTestInk);
         g.Fill(0, 17, 23, 10, 110, kTestPaper);
       },
       1},
  };
  for (const Case& c : cases) {
    GreyBlocks g;
    g.Add(c.width, c.height);
    c.draw(g);
    BinarizeState* s = g.Select(0);
    // The per-line steps are handed in by the caller, so the array is put into a known state
    // before either function sees it.
    std::memset(s->lineDiff, 0, sizeof s->lineDiff);
    const i32 got = c.tall ? ShouldInvertVertBlockColor(s->grey, c.width, c.height, s->lineDiff, s->lineMean)
                           : ShouldInvertHoriBlockColor(s->grey, c.width, c.height, s->lineDiff, s->lineMean);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// The cases pin down both thresholds. High is the mean plus a quarter of the contrast, rounded
// down, in each row: 120 with 30 gives 120 + 7 = 127. Low is the mean less a share that depends on
// the contrast band, here 120 - 15 = 105, and is then held between 45 and 220.
TEST(CalcThresh, FollowsTheContrastBands) {
  struct Case {
    // High is not clamped and can pass 255, as 252 + 15 = 267 shows, so it must not be stored in a
    // byte.
    i32 mean, contrast, low, high;
  };
  const Case cases[] = {
      {100, 8, 98, 102},    // low contrast: a quarter of it
      {100, 0, 45, 100},    // no contrast: the floor, unclamped
      {120, 30, 105, 127},  // middling contrast: half of it
      {80, 45, 58, 91},     // 41 to 49, dark mean: half
      {126, 45, 110, 137},  // 41 to 49, middle mean: 115 minus 5
      {200, 45, 189, 211},  // 41 to 49, light mean: a quarter
      {252, 60, 220, 267},  // clamped at 220
      {40, 30, 45, 47},     // clamped at 45
  };
  for (const Case& c : cases) {
    BinarizeState s{};
    s.mean = c.mean;
    s.contrast = c.contrast;
    CalcThresh(&s);
    EXPECT_EQ(s.lowThresh, c.low) << c.mean << "/" << c.contrast;
    EXPECT_EQ(s.highThresh, c.high) << c.mean << "/" << c.contrast;
  }
}

// One state goes through all steps, so their order matters: the uniform cell is measured before
// the glyphs are drawn, and the cell is narrowed last.
TEST(CellStatistics, UniformCellsAreRejectedAndInkedCellsAccepted) {
  GreyBlocks g;
  g.Add(60, 30);
  BinarizeState* s = g.Select(0);
  s->cellX0 = 0, s->cellX1 = 60, s->cellY0 = 0, s->cellY1 = 30;
  EXPECT_EQ(GetBlockFeature(s, 5), -1) << "uniform grey";
  EXPECT_EQ(GetDataMean(s), kTestPaper);
  g.DrawGlyphs(0, 5, 5, 3, 14, 20, 18);
  ASSERT_EQ(GetBlockFeature(s, 5), 1) << "glyphs";
  // The ends of the histogram are the two greys drawn, since the cell holds no others.
  EXPECT_EQ(s->histLow, kTestInk);
  EXPECT_EQ(s->histHigh, kTestPaper);
  EXPECT_GT(s->contrast, 5);
  // An unknown mode returns the same -1 as a rejected cell, so a caller cannot tell the two apart
  // by the result.
  EXPECT_EQ(GetBlockFeature(s, 3), -1) << "unknown mode";

  // A cell on the left frame loses its first column and may end empty.
  s->cellX0 = 0, s->cellX1 = 1;
  EXPECT_EQ(GetDataMean(s), -1);
}

TEST(CellStatistics, SparseTailsFoldIntoTheirNeighbours) {
  i32 hist[256] = {};
  hist[10] = 50;
  hist[11] = 2;
  hist[250] = 3;
  hist[200] = 40;
  // A sparse bin passes its count on, so a thin tail ends in one bin.
  EXPECT_EQ(FoldTopTail(hist, 3), 200);
  EXPECT_EQ(hist[250], 0);
  EXPECT_EQ(hist[200], 43);
  // Bin 10 already holds more than the limit, so the walk from the bottom ends there and nothing
  // is moved.
  EXPECT_EQ(FoldBottomTail(hist, 3), 10);
  i32 empty[256] = {};
  // With no counts each walk runs to the far end, so an empty histogram shows as a top of 0 below
  // a bottom of 255.
  EXPECT_EQ(FoldTopTail(empty, 0), 0);
  EXPECT_EQ(FoldBottomTail(empty, 0), 255);
}

// Two hollow frames fill rows 3 to 30 and 33 to 60, with rows 31 and 32 blank between them. The
// cell is split there and each part is decided by itself.
TEST(BinarizeCharArea, ATallCellWithABlankMiddleIsTwoPiecesShrunkToTheirInk) {
  GreyBlocks g;
  g.Add(40, 64);
  g.Fill(0, 10, 30, 3, 31, kTestInk);
  g.Fill(0, 14, 26, 8, 26, kTestPaper);
  g.Fill(0, 10, 30, 33, 61, kTestInk);
  g.Fill(0, 14, 26, 38, 56, kTestPaper);
  const std::vector<u8> before = Snapshot(g, 0);
  BinarizeState* s = g.Select(0);
  s->cellX0 = 0, s->cellX1 = 40, s->cellY0 = 0, s->cellY1 = 64;
  // Overwrites the cell bounds in the state, so a caller that needs the original cell afterwards
  // has to keep its own copy.
  BinarizeCharArea(s);
  // The state holds the lower piece: one row and column of margin.
  EXPECT_EQ(s->cellY0, 32);
  // The ends are exclusive: the lower frame's last ink row is 60, row 61 is the margin, and the
  // bound is 62.
  EXPECT_EQ(s->cellY1, 62);
  EXPECT_EQ(s->cellX0, 9);
  EXPECT_EQ(s->cellX1, 31);
  for (i32 y = 0; y < 64; y++)
    for (i32 x = 10; x < 30; x++) {
      // Checks the ink of both frames, so the upper piece is covered although the state no longer
      // describes it.
      if (before[y * 40 + x] == kTestInk) {
        EXPECT_EQ(g.Result(0)[y * 40 + x], 0) << x << "," << y;
      }
    }
}

TEST(PixelRules, RunsOfDoubtfulPixelsAreDecidedInOneStep) {
  struct Case {
    const char* what;
    u8 rowsAround;  // rows 3, 4, 6 and 7 under the stroke
    i32 length;
    u8 expected;
  };
  const Case cases[] = {
      {"six doubtful pixels with paper above and below become ink", 220, 6, 0},
      {"six doubtful pixels between ink rows become paper", 20, 6, 255},
  };
  for (const Case& c : cases) {
    GreyBlocks g;
    g.Add(20, 12, 220);
    g.Fill(0, 2, 18, 3, 8, c.rowsAround);
    // The run ends at column 11 and starts at 12 - 6 = 6. Row 5 keeps the surrounding grey on both
    // sides of it.
    g.Fill(0, 12 - c.length, 12, 5, 6, 120);
    BinarizeState* s = g.Select(0);
    s->cellX0 = 0, s->cellX1 = 20, s->cellY0 = 0, s->cellY1 = 12;
    // Thresholds are set by hand so that 120 falls between them and is doubtful, while 20 is
    // clearly ink and 220 clearly paper.
    s->lowThresh = 60;
    s->highThresh = 160;
    BinarizeSmallChar(s, 180);
    for (i32 x = 12 - c.length; x < 12; x++) EXPECT_EQ(g.Result(0)[5 * 20 + x], c.expected) << c.what << " " << x;
  }
}

// The pixel has grey 120. A paper neighbour of grey 100 is darker than it, so the pixel must be
// paper too, and an ink neighbour of 130 is lighter, so it must be ink. A neighbour whose grey
// points the other way settles nothing. The right one is asked before the one above.
TEST(PixelRules, ADecidedNeighbourSettlesADoubtfulPixel) {
  struct Case {
    const char* what;
    // An output of 7 is neither ink nor paper and stands for a neighbour that is still undecided.
    u8 rightOut, rightGrey, aboveOut, aboveGrey;
    i32 decided;
    u8 expected;
  };
  const Case cases[] = {
      {"right is paper and not darker", 255, 100, 7, 100, 1, 255},
      {"right is ink and not lighter", 0, 130, 7, 100, 1, 0},
      {"right is paper but darker; above is ink and lighter", 255, 130, 0, 140, 1, 0},
      {"right is undecided, above is paper but darker", 7, 100, 255, 130, 0, 9},
  };
  for (const Case& c : cases) {
    GreyBlocks g;
    g.Add(20, 20);
    BinarizeState* s = g.Select(0);
    const i32 x = 8, y = 12;
    g.Fill(0, x, x + 1, y, y + 1, 120);
    g.Fill(0, x + 1, x + 2, y, y + 1, c.rightGrey);
    g.Fill(0, x, x + 1, y - 1, y, c.aboveGrey);
    // Result row 12 shares its bytes with grey row 7, and row 11 with grey row 6, so these writes
    // leave the greys just drawn in rows 11 and 12 alone.
    g.Result(0)[y * 20 + x + 1] = c.rightOut;
    g.Result(0)[(y - 1) * 20 + x] = c.aboveOut;
    // The 9 is a marker: it must still be there when no neighbour settles the pixel.
    g.Result(0)[y * 20 + x] = 9;
    // The pixel is handed over through the state, its grey included, so all three fields have to
    // be set before the call.
    s->col = x;
    s->row = y;
    s->pixelValue = 120;
    EXPECT_EQ(HasFixBinVal(s), c.decided) << c.what;
    EXPECT_EQ(g.Result(0)[y * 20 + x], c.expected) << c.what;
  }
}

}  // namespace
