// Cutting blocks into bands and strips by their line profiles, and bands
// and strips into character cells.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "support/grey_blocks.h"

namespace {

using RangeList = std::vector<std::pair<i32, i32>>;

// Entries from n on are ignored, and a count of zero or less gives an empty list, so a failed cut
// compares as no pieces.
RangeList Ranges(const i32* start, const i32* end, i32 n) {
  RangeList r;
  for (i32 i = 0; i < n; i++) r.emplace_back(start[i], end[i]);
  return r;
}

// A profile of lines: {first, last + 1, step} runs over a zero ground.
struct StepRun {
  i32 from, to;
  u8 diff;
};

struct ProfileCase {
  const char* what;
  i32 width;
  i32 height;
  std::vector<StepRun> runs;
  // Half-open pieces: the end is the first line past the piece, so two pieces that touch share a
  // number, as in {0, 250}, {250, 375}.
  RangeList expected;
};

// Bands of a wide block, or strips of a tall one, cut from the case's
// profile of largest steps.
RangeList CutProfile(const ProfileCase& c, bool tall) {
  // The zeroed state makes each line outside the runs a gap line.
  BinarizeState s{};
  s.imageWidth = c.width;
  s.imageHeight = c.height;
  for (const StepRun& r : c.runs)
    for (i32 i = r.from; i < r.to; i++) s.lineDiff[i] = r.diff;
  // Starts below zero, so a cutter that leaves the count unset yields an empty list instead of a
  // made-up piece.
  i32 n = -1;
  if (tall) {
    GetVertBlockColNumber(&s, &n);
    return Ranges(s.cellStart, s.cellEnd, n);
  }
  GetHoriBlockRowNumber(&s, &n);
  return Ranges(s.bandStart, s.bandEnd, n);
}

// Later bands keep one blank row above their text: a line starting at row 45 gives a band from row
// 44. The first band gets no such row, as text at 5 starts a band at 5. In the gapless case 500
// rows split at 250, and the lower half splits again at 375.
TEST(BlockCutting, WideBlocksAreCutIntoBandsAtTheirGapRows) {
  const ProfileCase cases[] = {
      {"every row has a step: halved past 192 rows, then by twice the smallest band",
       600,
       500,
       {{0, 500, 30}},
       {{0, 250}, {250, 375}, {375, 500}}},
      {"three text lines: a band ends at the first gap row, the next starts at the last",
       300,
       120,
       {{5, 35, 60}, {45, 75, 60}, {85, 115, 60}},
       {{5, 35}, {44, 75}, {84, 115}}},
      {"a line that ends within 25 rows of the block's end is no band of its own",
       300,
       120,
       {{5, 35, 60}, {45, 75, 60}, {90, 108, 60}},
       {{5, 35}, {44, 75}}},
      {"a wide block trims the blank rows at its ends first; the last band gives up its trailing gap",
       500,
       120,
       {{0, 3, 60}, {8, 40, 60}, {50, 100, 60}, {110, 120, 60}},
       {{8, 40}, {49, 100}}},
  };
  for (const ProfileCase& c : cases) EXPECT_EQ(CutProfile(c, false), c.expected) << c.what;
}

// In the second case text ends at column 180 of 200, which leaves 20 blank columns. Giving up 17
// of them puts the end at 200 - 17 = 183.
TEST(BlockCutting, TallBlocksAreCutIntoStrips) {
  const ProfileCase cases[] = {
      {"two columns of text; the trailing blank columns are left out",
       200,
       600,
       {{3, 91, 50}, {111, 196, 50}},
       {{3, 91}, {110, 196}}},
      {"the last strip gives up at most 17 trailing blank columns", 200, 600, {{10, 180, 50}}, {{10, 183}}},
  };
  for (const ProfileCase& c : cases) EXPECT_EQ(CutProfile(c, true), c.expected) << c.what;
}

// At 30 rows a line, 2000 rows hold 66 full lines and a cut-off 67th that adds no band, while 2400
// rows hold exactly 80. A failed cut reports a count of 0.
TEST(BlockCutting, EightyPiecesFailTheCut) {
  // Lines of 25 text rows and 5 gap rows: 66 bands fit, 80 do not.
  for (const auto& [height, bands] : {std::pair{2000, 66}, std::pair{2400, 0}}) {
    BinarizeState s{};
    s.imageWidth = 300;
    s.imageHeight = height;
    for (i32 y = 0; y < height; y++) s.lineDiff[y] = (y % 30 < 25) ? 60 : 0;
    i32 n = -1;
    GetHoriBlockRowNumber(&s, &n);
    EXPECT_EQ(n, bands) << height;
  }
}

// The band statistics of a drawn band, then its cells.
RangeList BandCells(GreyBlocks& g, i32 y0, i32 y1) {
  // The statistics are taken before the cells are cut. A rejected band returns {-1, -1}, which no
  // real cell can equal, so rejection stays distinct from an empty cut.
  BinarizeState* s = g.Select(0);
  s->cellX0 = 0, s->cellX1 = g.Width(0), s->cellY0 = y0, s->cellY1 = y1;
  if (GetBlockFeature(s, 2) != 1) return {{-1, -1}};
  i32 n = -1;
  GetHoriBlockColNumber(s, &n, y1 - y0);
  return Ranges(s->cellStart, s->cellEnd, n);
}

TEST(BlockCutting, BandsAreCutIntoCharacterCells) {
  // Glyph k covers columns 10 + 24k to 23 + 24k. The second starts at 34, so its cell runs from 33
  // to 48.
  const RangeList five = {{10, 24}, {33, 48}, {57, 72}, {81, 96}, {105, 120}};
  {
    GreyBlocks g;
    g.Add(300, 30);
    g.DrawGlyphs(0, 10, 3, 5, 14, 24, 24);
    EXPECT_EQ(BandCells(g, 0, 30), five) << "one cell a glyph, each from the last gap column";
  }
  {
    GreyBlocks g;
    g.Add(300, 30);
    g.DrawGlyphs(0, 10, 3, 5, 14, 24, 24);
    g.Fill(0, 250, 256, 12, 18, kTestInk);
    EXPECT_EQ(BandCells(g, 0, 30), five) << "a lone mark far to the right is dropped";
  }
  {
    GreyBlocks g;
    g.Add(300, 30);
    g.DrawGlyphs(0, 10, 3, 1, 100, 24, 0);
    g.Fill(0, 10, 110, 3, 27, kTestInk);
    // The holes stop short of the top and bottom ink rows, so no column between 10 and 110 is
    // blank. Cuts fall at 40 and 70, and the last 10 columns join the third piece.
    for (i32 x = 14; x < 110; x += 8) g.Fill(0, x, x + 2, 8, 22, kTestPaper);
    EXPECT_EQ(BandCells(g, 0, 30), (RangeList{{10, 40}, {40, 70}, {70, 110}}))
        << "a run of ink wider than the band height is cut every band height; a short rest joins the piece before it";
  }
  {
    GreyBlocks g;
    g.Add(300, 30);
    EXPECT_EQ(BandCells(g, 0, 30), (RangeList{{-1, -1}})) << "a blank band is rejected";
  }
}

TEST(BlockCutting, TallBlockStripsAreCutIntoCellsFromTheBottomUp) {
  GreyBlocks g;
  g.Add(40, 300);
  for (i32 k = 0; k < 6; k++) g.DrawGlyphs(0, 10, 12 + k * 46, 1, 20, 26, 0);
  ASSERT_EQ(DoBinarize(g.ctx.get(), nullptr), 1);
  const BinarizeState& s = g.ctx->binarize;
  // Cells of a strip are row ranges, so they land in the band arrays. The lowest glyph covers rows
  // 242 to 267 and comes first as {241, 268}, with one blank row above it.
  EXPECT_EQ(Ranges(s.bandStart, s.bandEnd, 6),
            (RangeList{{241, 268}, {195, 222}, {149, 176}, {103, 130}, {57, 84}, {11, 38}}));
}

}  // namespace
