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

double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

Shape Strokes(Bitmap bm) {
  Thin(&bm);
  std::vector<Stroke> out;
  for (const Stroke& s : TraceStrokes(bm, 10)) out.push_back(Simplify(s, 1.2));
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
  EXPECT_GT(std::abs(s[0].back().x - s[0].front().x), 60) << "the bar is one stroke through the fork";
}

TEST(Skeleton, ARingIsOneStrokeFromItsTopCounterClockwise) {
  const Bitmap o = Draw(100, 100, [](double x, double y) {
    const double r = std::hypot(x - 50, y - 50);
    return r > 32 && r < 40;
  });
  const Shape s = Strokes(o);
  ASSERT_EQ(s.size(), 1u);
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
    return (x == 10 && y >= 20 && y < 55) || ((x == 10 || x == 11) && (y == 5 || y == 6));
  });
  EXPECT_EQ(Strokes(j).size(), 2u);
}

}  // namespace
}  // namespace strokes
