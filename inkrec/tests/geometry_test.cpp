/*
 * Checks the integer geometry helpers against hand-worked values: directions and turns in degrees,
 * lengths, offsets from a line, crossings, range searches, boxes and smoothing. Points come as
 * bytes or as signed 16-bit pairs, and y grows downward, so a step to smaller y points to 90
 * degrees. Slopes are whole hundredths. Many expected values are therefore truncated table results
 * rather than exact geometry, and each case stands alone without shared state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry.h"
#include "core/geometry_tables.h"

namespace {

InkPoint I(int x, int y) { return {static_cast<i16>(x), static_cast<i16>(y)}; }
// The casts satisfy the ban on narrowing inside braces, but a value outside 0 to 255 wraps
// silently.
BytePoint B(int x, int y) { return {static_cast<u8>(x), static_cast<u8>(y)}; }

TEST(Geometry, DerivedTablesMatchTheirFormulas) {
  for (int k = 0; k < 45; ++k) {
    const long double t = std::tan(static_cast<long double>(k) * M_PIl / 180) * 100;
    // The tiny addition keeps a product that lands just under a whole number from being floored
    // one too low.
    EXPECT_EQ(_ucTanDeg[k], static_cast<int>(std::floor(t + 1e-9L))) << k;
  }
  EXPECT_EQ(_ucTanDeg[45], 100);
  for (int k = 0; k <= 45; ++k) {
    const long double c = std::cos(static_cast<long double>(k) * M_PIl / 180) * 100;
    EXPECT_EQ(_ucCosDeg[k], static_cast<int>(std::floor(c + 1e-9L))) << k;
  }
  EXPECT_EQ(_cCos[12], 49);  // 60 degrees is 49, not 50
}

TEST(Geometry, FiveDegreeDirection) {
  struct Case {
    InkPoint to;
    int angle;
  } cases[] = {
      {I(10, 0), 0},
      {I(0, -10), 90},
      {I(-10, 0), 180},
      {I(0, 10), 270},
      {I(100, 1), 360},  // just below the x axis
      {I(0, 0), 0},
      {I(10, -10), 45},
      {I(-10, 10), 225},
      // Slopes past 655 to 1 once wrapped to shallow ones.
      {I(1, -656), 90},
      {I(-2, 1400), 270},
  };
  // In hundredths a slope of 656 is 65600, just past the 16-bit limit of 65535. The answer may
  // also be 360 rather than 0.
  for (const auto& c : cases) EXPECT_EQ(newGetTwoPtAngle(I(0, 0), c.to), c.angle) << c.to.x << "," << c.to.y;
}

TEST(Geometry, PreciseDirection) {
  EXPECT_EQ(GetTwoPtAnglePreciseB(B(50, 50), B(60, 50)), 0);
  EXPECT_EQ(GetTwoPtAnglePreciseB(B(50, 50), B(40, 50)), 180);
  EXPECT_EQ(GetTwoPtAnglePreciseB(B(50, 50), B(60, 40)), 45);
  // On a steep line the slope is taken against the vertical: 1 over 10 is 10 hundredths, and its
  // angle comes off 90.
  EXPECT_EQ(GetTwoPtAnglePreciseB(B(50, 50), B(51, 40)), 90 - GetAngleOfTan(10));
  EXPECT_EQ(GetTwoPtAnglePreciseB(B(50, 50), B(40, 60)), 225);
}

// The turn is the second direction minus the first, brought back within half a circle: 270 - 10 =
// 260 becomes -100. Left turns on screen are positive, and a leg of no length gives 0.
TEST(Geometry, TurnAtTheMiddlePoint) {
  EXPECT_EQ(newGetThreePtAngleB(B(0, 50), B(50, 50), B(50, 0)), 90);
  EXPECT_EQ(newGetThreePtAngleB(B(0, 50), B(50, 50), B(50, 100)), -90);
  // First direction 10 degrees, second 270: right then down gives -100.
  EXPECT_EQ(newGetThreePtAngleB(B(0, 52), B(50, 43), B(50, 93)), -100);
  EXPECT_EQ(newGetThreePtAngleB(B(5, 5), B(5, 5), B(9, 9)), 0);
}

// Lengths can fall short of the true root: 3 by 4 gives 4, and 30 by 40 gives 49. Thresholds
// compared with them must allow for that.
TEST(Geometry, TableDistance) {
  struct Case {
    BytePoint a, b;
    int dist;
  } cases[] = {
      {B(0, 0), B(3, 4), 4},    {B(0, 0), B(5, 12), 13},  {B(7, 7), B(7, 7), 0},
      {B(0, 0), B(30, 40), 49}, {B(0, 0), B(10, 10), 14}, {B(0, 0), B(0, 9), 9},
  };
  for (const auto& c : cases) EXPECT_EQ(newGetPointDistB(c.a, c.b), c.dist);
  EXPECT_EQ(newGetPointDist(I(-3, 0), I(0, 4)), 4);
  EXPECT_EQ(newGetPointDist(I(0, 0), I(1, 656)), 656);
  EXPECT_EQ(newGetPointDist(I(0, 0), I(2, 1400)), 1400);
}

TEST(Geometry, AngleFoldingAndSlopes) {
  EXPECT_EQ(FoldAngleTo45(30), 30u);
  EXPECT_EQ(FoldAngleTo45(100), 10u);
  EXPECT_EQ(FoldAngleTo45(350), 10u);
  EXPECT_EQ(FoldAngleTo45(360), 0u);
  i16 t = 0;
  EXPECT_EQ(GetTanOfAngle(30, &t), 1);
  // The size is the tangent of the folded angle, so 120 folds to 30 and gives 57, not 173. A line
  // rising to the right is negative because y grows downward.
  EXPECT_EQ(t, -57);
  EXPECT_EQ(GetTanOfAngle(120, &t), 1);
  EXPECT_EQ(t, 57);
  // FoldAngleTo45 accepts 360 but this call refuses it, so a direction of 360 must be reduced
  // first.
  EXPECT_EQ(GetTanOfAngle(360, &t), 0);
  EXPECT_EQ(GetTanOfAngle(10, nullptr), 0);
  EXPECT_EQ(GetAngleOfTan(101), 45u);
  EXPECT_EQ(GetQuadrantInfo(270), 4);
}

TEST(Geometry, IntegerSquareRoot) {
  const u32 cases[] = {0, 1, 2, 3, 4, 15, 16, 17, 99, 100, 65535, 65536, 0xFFFFFFFFu};
  for (u32 x : cases) {
    const u32 r = zelSqrtl(x);
    EXPECT_LE(static_cast<u64>(r) * r, x);
    // For the largest input r + 1 is 65536, whose square needs 33 bits, hence the widening.
    EXPECT_GT(static_cast<u64>(r + 1) * (r + 1), x);
  }
}

TEST(Geometry, OffsetsFromLines) {
  EXPECT_EQ(zelGetXDist(200, B(0, 0), B(1, 1)), 32767);
  // Offsets are in hundredths, so 10 units give 1000, while GetPtLineDist below answers in whole
  // units.
  EXPECT_EQ(zelGetYDist(0, B(10, 50), B(20, 40)), 1000);
  EXPECT_EQ(zelGetXDist(0, B(10, 50), B(20, 40)), 1000);
  // Wraps to 16 bits on byte points, clamps on ink points.
  EXPECT_EQ(zelGetYDist16(0, I(0, 1000), I(0, 0)), 32767);
  EXPECT_EQ(GetPtLineDist(0, nullptr, nullptr), 0);
  const BytePoint P = B(10, 50), Q = B(30, 20);
  EXPECT_EQ(GetPtLineDist(0, &P, &Q), 30);
  EXPECT_EQ(zelGetXDistSlope(I(0, 0), I(5, 0)), 0);
  // This is dx over dy in hundredths, truncated toward zero: -700 / 3 gives -233. A dy of zero
  // yields 0 instead of a division.
  EXPECT_EQ(zelGetXDistSlope(I(0, 0), I(-7, 3)), -233);
}

TEST(Geometry, CrossingAndIntersection) {
  BytePoint out{};
  EXPECT_EQ(zelGetIntersectPt(B(0, 0), B(10, 0), B(20, 0), B(30, 0), &out), 0);  // collinear
  EXPECT_EQ(zelGetIntersectPt(B(0, 0), B(10, 10), B(10, 10), B(20, 0), &out), 1);
  EXPECT_EQ(out.x, 10);
  EXPECT_EQ(out.y, 10);
  EXPECT_EQ(zelGetIntersectPt(B(0, 0), B(10, 10), B(0, 10), B(10, 0), &out), 1);
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(zelIsCrossing(B(0, 0), B(10, 10), B(0, 10), B(10, 0)), 1);
  EXPECT_EQ(zelIsCrossing(B(0, 0), B(10, 0), B(0, 5), B(10, 5)), 0);
  EXPECT_EQ(zelIsCrossing(B(0, 0), B(10, 0), B(5, 0), B(5, 9)), 1);  // touches
  EXPECT_GT(zelRecClockwiseB(B(0, 0), B(10, 0), B(10, 10)), 0);      // right then down
  EXPECT_EQ(zelRecClockwise(I(0, 0), I(-30000, 0), I(0, 30000)), -32768);
  // Across the whole 16-bit range each product passes 32 bits.
  EXPECT_EQ(zelRecClockwise(I(-32768, -32768), I(32767, -32768), I(32767, 32767)), 32767);
  EXPECT_EQ(zelRecClockwise(I(-32768, -32768), I(32767, 32767), I(32767, -32768)), -32768);
  EXPECT_EQ(zelRecClockwise(I(-32768, -32768), I(32767, 32767), I(32767, 32767)), 0);
  // With n = 65534, measured from the first point, this is (n + 1)(n - 1) - n * n = -1. Clamping
  // has to follow the subtraction, or the two huge products would cancel to 0.
  EXPECT_EQ(zelRecClockwise(I(-32768, -32768), I(32767, 32766), I(32766, 32765)), -1);
}

TEST(Geometry, RectInRect) {
  InkRect r{10, 10, 20, 20};
  InkRect diag{0, 30, 0, 30};  // left > right and top < bottom: normalised
  // The second rectangle is rewritten in place, so a caller that still needs its corners must keep
  // a copy.
  EXPECT_EQ(zelRectInRect(&r, &diag), 1);
  EXPECT_EQ(diag.left, 0);
  EXPECT_EQ(diag.top, 30);
  InkRect flat{5, 3, 3, 9};
  EXPECT_EQ(zelRectInRect(&r, &flat), 0);
}

TEST(Geometry, ExtremeSearches) {
  const BytePoint pts[] = {B(5, 9), B(2, 7), B(2, 1), B(8, 8)};
  u16 idx = 0;
  i16 v = 0;
  // The end index is exclusive. An empty range still reports success and fills in 11 and 360, so
  // callers must check the range before using the index.
  EXPECT_EQ(GetMinX4ManyPtsB(pts, 0, 0, &idx, &v), 1);  // empty range
  EXPECT_EQ(idx, 11);
  EXPECT_EQ(v, 360);
  GetMinX4ManyPtsB(pts, 0, 4, &idx, &v);
  EXPECT_EQ(idx, 1);  // first of two equal minima
  GetMinY4ManyPts(pts, 0, 4, &idx, &v);
  EXPECT_EQ(idx, 2);
  GetMaxX4ManyPts(pts, 1, 4, &idx, &v);
  EXPECT_EQ(idx, 3);
  GetMaxY4ManyPts(pts, 0, 4, &idx, &v);
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(GetMinX4ManyPtsB(pts, 0, 4, nullptr, &v), 0);
  EXPECT_EQ(GetMinAngle4ManyPtsB(pts, 0, 2, &idx, &v), 0);
  const BytePoint corner[] = {B(0, 50), B(50, 50), B(50, 0), B(60, 0)};
  // Points 1 and 2 are both right-angled corners, and the earlier one is kept.
  EXPECT_EQ(GetMinAngle4ManyPtsB(corner, 1, 3, &idx, &v), 1);
  EXPECT_EQ(idx, 1);
  EXPECT_EQ(v, 90);
}

TEST(Geometry, MaxDistSlopeKeepsTheEarlierOfEqualOffsets) {
  const BytePoint pts[] = {B(0, 50), B(10, 40), B(20, 30), B(30, 30), B(40, 45)};
  const BytePoint P = B(0, 50);
  u16 dist = 0;
  u8 idx = 0;
  ASSERT_EQ(GetMaxDistSlope(pts, 0, 4, &P, 0, 1, &dist, &idx), 1);
  EXPECT_EQ(idx, 2);
  EXPECT_EQ(dist, 20);
  // No point lies below the line on this side, yet the call succeeds with the start index, so
  // success alone does not mean an offset was found.
  ASSERT_EQ(GetMaxDistSlope(pts, 0, 4, &P, 0, 0, &dist, &idx), 1);
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(GetMaxDistSlope(pts, 0, 255, &P, 0, 1, &dist, &idx), 0);
  EXPECT_EQ(GetMaxDistSlope(pts, 3, 2, &P, 0, 1, &dist, &idx), 0);
  EXPECT_EQ(GetMaxDistSlope(pts, 0, 4, &P, 0, 1, nullptr, nullptr), 0);
}

// Offsets here run 0, 10, 20, 20, 5, 0, and the peak is index 3, where GetMaxDistSlope would keep
// 2. A peak needs a later fall, so a run that only rises returns 0.
TEST(Geometry, PeakReportsTheEndOfAPlateau) {
  const BytePoint P = B(0, 50);
  const BytePoint hill[] = {B(0, 50), B(10, 40), B(20, 30), B(30, 30), B(40, 45), B(50, 50)};
  u16 dist = 0;
  u8 idx = 0;
  ASSERT_EQ(GetPeakIdxSlope(hill, 0, 5, &P, 0, 1, &dist, &idx), 1);
  EXPECT_EQ(idx, 3);
  EXPECT_EQ(dist, 20);
  const BytePoint rising[] = {B(0, 50), B(10, 40), B(20, 30), B(30, 20)};
  EXPECT_EQ(GetPeakIdxSlope(rising, 0, 3, &P, 0, 1, &dist, &idx), 0);
  EXPECT_EQ(GetPeakIdxSlope(rising, 0, 1, &P, 0, 1, &dist, &idx), 0);
}

TEST(Geometry, BoxesAndSmoothing) {
  InkRect r{};
  const InkPoint pts[] = {I(5, 6), I(-3, 9), I(4, -2), I(10, 10), I(20, 0)};
  PREP_GetBoundingRectangle(pts, 0, 0, &r);
  EXPECT_EQ(r.top, 32767);
  EXPECT_EQ(r.left, 32767);
  EXPECT_EQ(r.right, 0);
  EXPECT_EQ(r.bottom, 0);
  // The end is exclusive: the point at (10, 10) stays out, leaving right at 5.
  PREP_GetBoundingRectangle(pts, 0, 3, &r);
  EXPECT_EQ(r.top, -2);
  EXPECT_EQ(r.left, -3);
  EXPECT_EQ(r.right, 5);
  EXPECT_EQ(r.bottom, 9);
  InkPoint out{};
  // Index 1 lacks two neighbours on its left, so the point comes back unsmoothed.
  EXPECT_EQ(zelGetFilteredPoint(pts, 5, 1, &out), 1);
  EXPECT_EQ(out.x, -3);
  EXPECT_EQ(zelGetFilteredPoint(pts, 5, 2, &out), 1);
  // The weighted sums are 267 and 184, which truncate to 5 and 3 after the division.
  EXPECT_EQ(out.x, (5 * 5 + 10 * -3 + 18 * 4 + 10 * 10 + 5 * 20) / 49);
  EXPECT_EQ(out.y, (5 * 6 + 10 * 9 + 18 * -2 + 10 * 10 + 5 * 0) / 49);
  EXPECT_EQ(zelGetFilteredPoint(pts, 5, 5, &out), 0);
  EXPECT_EQ(zelGetFilteredPoint(nullptr, 5, 1, &out), 0);
}

}  // namespace
