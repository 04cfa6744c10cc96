/*
 * Draws small glyphs from distance formulas and checks the strokes recovered from them. Most
 * glyphs take the same path: thin the bitmap in place, trace the remaining lines, simplify them
 * and put them in writing order. The accent tests first cut the base letter out of the accented
 * glyph, then thin and trace what is left, and may join pieces the letter had separated. Rows
 * count downwards, so a smaller y is higher on the page.
 */
#include "skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace strokes {
namespace {

// A glyph: the pixels a predicate marks as ink.
Bitmap Draw(int w, int h, const std::function<bool(double, double)>& onPath) {
  Bitmap bm;
  bm.width = w;
  bm.height = h;
  bm.ink.assign(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) bm.ink[y * w + x] = onPath(x, y) ? 1 : 0;
  }
  return bm;
}

// Projects the point onto the segment and clamps to its ends, which gives drawn lines round caps.
// For (0,0)-(10,0) and the point (13,4), t is 1.3, clamped to 1, and the distance is hypot(3,4) =
// 5. The two ends must differ, or the division is 0 / 0.
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// Takes the bitmap by value because Thin works in place and the callers' glyphs are const. With
// maxSerif left at 0 no serif is removed.
Shape Strokes(Bitmap bm, double maxSerif = 0) {
  Thin(&bm);
  std::vector<Stroke> out;
  for (const Stroke& s : TraceStrokes(bm, 10, maxSerif)) out.push_back(Simplify(s, 1.2));
  return NaturalOrder(out);
}

TEST(Skeleton, ATGoesStraightThroughItsForkAndBeginsWithTheBar) {
  const Bitmap t = Draw(90, 110, [](double x, double y) {
    return SegmentDistance(x, y, 10, 10, 80, 10) < 4 || SegmentDistance(x, y, 45, 10, 45, 100) < 4;
  });
  const Shape s = Strokes(t);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_LT(s[0].front().x, s[0].back().x) << "the bar runs from the left";
  EXPECT_NEAR(s[0].front().y, s[0].back().y, 4);
  EXPECT_LT(s[1].front().y, s[1].back().y) << "the stem runs down";
  // The bar is drawn 70 long and the stem meets it in the middle, so a bar broken at the fork
  // would give only about 35.
  EXPECT_GT(std::abs(s[0].back().x - s[0].front().x), 60) << "the bar is one stroke through the fork";
}

// Stems at x = 50. A thick one from y = 15 to 100 with a bar of the given
// half width across each end.
Bitmap SerifedStem(double arm) {
  return Draw(110, 120, [arm](double x, double y) {
    return SegmentDistance(x, y, 50, 15, 50, 100) < 5 || SegmentDistance(x, y, 50 - arm, 100, 50 + arm, 100) < 2.5 ||
           SegmentDistance(x, y, 50 - arm, 15, 50 + arm, 15) < 2.5;
  });
}
// An L whose foot's serif overhangs to the left by the given length.
Bitmap OverhangingL(double overhang) {
  return Draw(110, 110, [overhang](double x, double y) {
    return SegmentDistance(x, y, 50, 10, 50, 90) < 3 || SegmentDistance(x, y, 50 - overhang, 90, 100, 90) < 3;
  });
}
// A Y: a stem that forks at its top into two short arms.
Bitmap ForkedStem() {
  return Draw(100, 120, [](double x, double y) {
    return SegmentDistance(x, y, 45, 40, 45, 100) < 3 || SegmentDistance(x, y, 45, 40, 33, 22) < 3 ||
           SegmentDistance(x, y, 45, 40, 57, 22) < 3;
  });
}

TEST(Skeleton, SerifsGoOnlyInAFaceWithSerifsAndOnlyShortBarsAcrossAnEnd) {
  // A kept serif bar counts as a stroke of its own, hence 3 for a stem with two. The fork's arms
  // are about 21.6 long, under the limit of 25, yet stay because they run along the stem rather
  // than across it. With one limit of 30, a lone arm of 14 goes and one of 24 stays, so a
  // one-sided serif is held to a tighter measure.
  struct Case {
    const char* what;
    Bitmap glyph;
    double maxSerif;
    size_t strokes;
  } cases[] = {
      {"serifs of a serif face", SerifedStem(18), 25, 1},
      {"the same bars in a face without serifs", SerifedStem(18), 0, 3},
      {"bars too long for serifs", SerifedStem(32), 25, 3},
      {"a fork of short arms along the stem", ForkedStem(), 25, 2},
      {"a serif with one arm", OverhangingL(14), 30, 1},
      {"the same arm in a face without serifs", OverhangingL(14), 0, 2},
      {"an arm too long for a serif", OverhangingL(24), 30, 2},
  };
  for (const Case& c : cases) {
    const Shape s = Strokes(c.glyph, c.maxSerif);
    ASSERT_EQ(s.size(), c.strokes) << c.what;
    const Bounds b = BoundsOf(s);
    // The lowest glyph, the fork, spans 78 rows from 22 to 100, so 75 allows for only a little
    // loss at the ends.
    EXPECT_GT(b.maxY - b.minY, 75) << c.what << ": the stem whole";
    if (c.strokes == 1) {
      // The stem's centre is at x = 50, while the removed arms reached out to 32 and 36.
      EXPECT_GT(b.minX, 46) << c.what << ": and nothing left of it";
    }
  }
}

TEST(Skeleton, ARingIsOneStrokeFromItsTopCounterClockwise) {
  const Bitmap o = Draw(100, 100, [](double x, double y) {
    const double r = std::hypot(x - 50, y - 50);
    return r > 32 && r < 40;
  });
  const Shape s = Strokes(o);
  ASSERT_EQ(s.size(), 1u);
  // The middle of the ring's band has radius 36, which puts its top near row 14.
  EXPECT_LT(s[0].front().y, 20) << "begins at the top";
  EXPECT_LT(s[0][1].x, s[0].front().x) << "goes left first, as a pen writes an O";
  EXPECT_NEAR(s[0].front().x, s[0].back().x, 3);
}

TEST(Skeleton, TheDotOfAnIComesLastAndKnotsGo) {
  const Bitmap i = Draw(40, 120, [](double x, double y) {
    return SegmentDistance(x, y, 20, 40, 20, 110) < 4 || std::hypot(x - 20, y - 15) < 6;
  });
  const Shape s = Strokes(i);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_GT(s[0].back().y - s[0].front().y, 50) << "the stem first, downwards";
  EXPECT_LT(s[1].front().y, 25) << "then the dot";
}

TEST(Skeleton, ASmallSquareDotOutlivesThinning) {
  // Thinning in parallel takes every pixel of a 2 x 2 block at once.
  const Bitmap j = Draw(30, 60, [](double x, double y) {
    // Rows 7 to 19 are blank, so the dot is a part of its own and the count falls to 1 if thinning
    // erases it.
    return (x == 10 && y >= 20 && y < 55) || ((x == 10 || x == 11) && (y == 5 || y == 6));
  });
  EXPECT_EQ(Strokes(j).size(), 2u);
}

// An o, alone and under an acute, and an l, alone and crossed by a bar: the
// letter lies 20 pixels further right and 30 rows lower in the accented
// glyph's bitmap.
bool OnO(double x, double y) {
  const double r = std::hypot(x - 30, y - 30);
  return r > 20 && r < 27;
}
bool OnL(double x, double y) { return SegmentDistance(x, y, 30, 5, 30, 95) < 4; }

TEST(AccentInk, IsTheInkAwayFromTheLetterOrNoneWhereTheLetterIsDrawnOtherwise) {
  const Bitmap o = Draw(60, 60, OnO);
  const Bitmap acuteO = Draw(
      100, 100, [](double x, double y) { return OnO(x - 20, y - 30) || SegmentDistance(x, y, 65, 2, 50, 22) < 3; });
  const Bitmap acute = AccentInk(acuteO, o, 20, 30, 3);
  int ink = 0;
  for (int y = 0; y < acute.height; ++y) {
    for (int x = 0; x < acute.width; ++x) {
      if (!acute.At(x, y)) continue;
      ++ink;
      // In the accented glyph the ring begins just below row 33 (30 + 30 - 27) and the acute ends
      // near row 25, so 28 separates the two.
      EXPECT_LT(y, 28) << "only the acute, above the o, at " << x << "," << y;
    }
  }
  // An empty result would pass the loop above without a single check.
  EXPECT_GT(ink, 60);
  Bitmap thinned = acute;
  Thin(&thinned);
  EXPECT_EQ(TraceStrokes(thinned, 10).size(), 1u) << "one stroke, to be written after the letter";
  // The o drawn 8 pixels lower than the plain one: not its base.
  const Bitmap lowered = AccentInk(acuteO, o, 20, 22, 3);
  EXPECT_TRUE(std::none_of(lowered.ink.begin(), lowered.ink.end(), [](uint8_t v) { return v != 0; }));
}

TEST(AccentInk, ABarOrASlashCutByTheLetterIsOneStrokeButTwoDotsStayApart) {
  const Bitmap l = Draw(60, 100, OnL);
  // The font sets this l 6 pixels further right than its plain one.
  const Bitmap barredL = Draw(
      100, 130, [](double x, double y) { return OnL(x - 26, y - 30) || SegmentDistance(x, y, 36, 90, 76, 60) < 3; });
  // The search starts from an offset of 20 and finds 6 more, which makes the 26 that the bar's
  // case passes as dx.
  ASSERT_EQ(BaseShift(barredL, l, 20, 30, 10), 6);
  const Bitmap o = Draw(60, 60, OnO);
  const Bitmap slashedO = Draw(
      100, 100, [](double x, double y) { return OnO(x - 20, y - 20) || SegmentDistance(x, y, 85, 15, 15, 85) < 3; });
  struct Case {
    const char* what;
    // References, so the bitmaps must outlive the loop; they are locals of the test.
    const Bitmap& glyph;
    const Bitmap& base;
    int dx, dy;
    size_t pieces;
    // Set so that no single piece can reach it: the bar spans 40 but each half only about 16, and
    // the slash spans 70 but its part inside the ring about 28.
    double across;  // the joined stroke's least width
  };
  for (const Case& c : {Case{"a bar cut in two by the stem", barredL, l, 26, 30, 2, 30},
                        Case{"a slash cut in three by the ring", slashedO, o, 20, 20, 3, 60}}) {
    SCOPED_TRACE(c.what);
    Bitmap accent = AccentInk(c.glyph, c.base, c.dx, c.dy, 3);
    Thin(&accent);
    const std::vector<Stroke> pieces = TraceStrokes(accent, 10);
    ASSERT_EQ(pieces.size(), c.pieces);
    // Gets the whole glyph, not the accent alone, because the ink that bridges the gaps is the
    // letter's own.
    const std::vector<Stroke> joined = JoinAcrossLetter(pieces, c.glyph);
    ASSERT_EQ(joined.size(), 1u);
    const Bounds b = BoundsOf({joined[0]});
    EXPECT_GT(b.maxX - b.minX, c.across) << "across the letter";
  }

  const Bitmap dots =
      Draw(60, 20, [](double x, double y) { return std::hypot(x - 15, y - 10) < 5 || std::hypot(x - 45, y - 10) < 5; });
  Bitmap thinned = dots;
  Thin(&thinned);
  EXPECT_EQ(JoinAcrossLetter(TraceStrokes(thinned, 10), dots).size(), 2u) << "no ink between them";
}

}  // namespace
}  // namespace strokes
