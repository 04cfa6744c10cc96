/*
 * Pins the numbers that the stroke measures return for small hand-made strokes: extremes, order by
 * height, depth off a chord, straightness, turns and hooks, circles and self-crossing loops. Most
 * strokes are twelve byte points turned into a FetStroke by MakeFet, while the chord, circle and
 * loop measures take bare point arrays. Y grows downwards, so the top of a stroke has the smallest
 * y. Tests that need a stroke count from the global _pcvtData run in a fixture that redirects it
 * and puts it back. Outputs are preset to values no case expects, so one that was not written
 * shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/shape_measures.h"
#include "support/fet_fixture.h"

namespace {

// Takes at most kFetPoints heights, as nothing checks the index. X climbs by 8 from 10 to 98 over
// twelve points, so y alone can step back.
FetPoints YRun(std::initializer_list<int> ys) {
  FetPoints out{};
  int i = 0;
  for (int y : ys) {
    out[i] = {static_cast<u8>(10 + 8 * i), static_cast<u8>(y)};
    ++i;
  }
  return out;
}

// Mirrors a stroke across the diagonal, which lets one set of points test the x rule and the y
// rule alike.
FetPoints Swapped(const FetPoints& p) {
  FetPoints out{};
  for (int i = 0; i < kFetPoints; ++i) out[i] = {p[i].y, p[i].x};
  return out;
}

// Twelve points on a circle of radius 40 round (50, 50), from startDeg in
// steps of stepDeg (degrees counter-clockwise with y up, as on the screen).
FetPoints Circle(int startDeg, int stepDeg) {
  FetPoints out{};
  for (int i = 0; i < kFetPoints; ++i) {
    // Twelve points at 45 degrees span 495 degrees, so the o closes and runs 135 degrees over its
    // own start.
    const double a = (startDeg + stepDeg * i) * M_PI / 180.0;
    out[i] = {static_cast<u8>(std::lround(50 + 40 * std::cos(a))), static_cast<u8>(std::lround(50 - 40 * std::sin(a)))};
  }
  return out;
}

// Climbs to its peak at point 5 and comes down again while x grows by 8 at each step: one-way on
// x, not on y, with a single turn of 90 degrees.
const FetPoints kCaret = Pts({{10, 60},
                              {18, 52},
                              {26, 44},
                              {34, 36},
                              {42, 28},
                              {50, 20},
                              {58, 28},
                              {66, 36},
                              {74, 44},
                              {82, 52},
                              {90, 60},
                              {98, 68}});
// Starts with a hook at point 1 and ends with one at point 10.
const FetPoints kHooked = Pts({{70, 0},
                               {50, 0},
                               {50, 10},
                               {50, 20},
                               {50, 30},
                               {50, 40},
                               {50, 50},
                               {50, 60},
                               {50, 70},
                               {50, 80},
                               {50, 90},
                               {30, 90}});

// The measures that take no count read nStrokes through _pcvtData. A test may set that pointer to
// null, so the old value is restored after each one.
class StrokeBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = _pcvtData;
    _pcvtData = &_cvtData;
  }
  void TearDown() override { _pcvtData = saved_; }
  CvtData* saved_ = nullptr;
};

// X 20 first occurs at point 1 and y 10 at point 2, though both recur later. The stroke keeps the
// extreme values, and the pointers receive the indices.
TEST(ShapeExtremes, FirstIndexOfEachExtreme) {
  FetStroke f = MakeFet(Pts({{50, 40},
                             {20, 30},
                             {20, 10},
                             {80, 10},
                             {80, 90},
                             {60, 90},
                             {50, 50},
                             {50, 50},
                             {50, 50},
                             {50, 50},
                             {50, 50},
                             {50, 50}}));
  u8 minX = 99, maxX = 99, minY = 99, maxY = 99;
  GetMinMaxValue4OneStroke2(&f, 0, &minX, &maxX, &minY, &maxY);
  EXPECT_EQ(f.minX, 20);
  EXPECT_EQ(f.maxX, 80);
  EXPECT_EQ(f.minY, 10);
  EXPECT_EQ(f.maxY, 90);
  EXPECT_EQ(f.topIdx, 2);
  EXPECT_EQ(f.botIdx, 4);
  EXPECT_EQ(minX, 1);
  EXPECT_EQ(maxX, 3);
  EXPECT_EQ(minY, 2);
  EXPECT_EQ(maxY, 4);
}

TEST_F(StrokeBuffer, StrokeOrderByHeight) {
  // Mean y of points 0, 6 and 11: 40, 20, 20 and 80.
  FetStroke f[4] = {MakeFet(FetLine(0, 40, 100, 40)), MakeFet(FetLine(0, 10, 100, 30)),
                    MakeFet(FetLine(0, 20, 100, 20)), MakeFet(FetLine(0, 80, 100, 80))};
  EXPECT_EQ(GetTopStrokeIdx2(f, 3), 2) << "equal heights: the later stroke";
  EXPECT_EQ(GetTopStrokeIdx2(f, 1), 0);
  // From here the count comes from the buffer: 4 brings in the stroke at height 80 as the lowest,
  // and 1 leaves only index 0.
  _cvtData.nStrokes = 4;
  EXPECT_EQ(GetTopStrokeIdx(f), 2);
  EXPECT_EQ(GetBotStrokeIdx(f), 3);
  _cvtData.nStrokes = 1;
  EXPECT_EQ(GetBotStrokeIdx(f), 0);
  // Without a buffer there is no count, and the answer falls back to stroke 0.
  _pcvtData = nullptr;
  EXPECT_EQ(GetTopStrokeIdx(f), 0);
}

TEST_F(StrokeBuffer, TopTwoStrokesInAscendingOrder) {
  // The two indices come out in ascending order, not by height: for tops 10, 50 and 5 the highest
  // is stroke 2, yet the pair is 0, 2.
  struct Case {
    const char* name;
    int tops[3];
    u8 a, b;
  } cases[] = {
      {"second and third highest", {30, 10, 20}, 1, 2},
      {"highest last", {10, 50, 5}, 0, 2},
      {"a tie keeps the first", {20, 20, 60}, 0, 1},
  };
  for (const Case& c : cases) {
    FetStroke f[3];
    for (int k = 0; k < 3; ++k) f[k] = MakeFet(FetLine(0, c.tops[k] + 10, 100, c.tops[k]));
    _cvtData.nStrokes = 3;
    u8 a = 9, b = 9;
    EXPECT_EQ(GetTopTwoStrokeIdx(f, &a, &b), 1) << c.name;
    EXPECT_EQ(a, c.a) << c.name;
    EXPECT_EQ(b, c.b) << c.name;
  }
  _cvtData.nStrokes = 0;
  FetStroke none[1];
  u8 a = 0, b = 0;
  EXPECT_EQ(GetTopTwoStrokeIdx(none, &a, &b), 0);
}

TEST(ShapeChord, DeepestPointOffTheChord) {
  const BytePoint line3[] = {{0, 0}, {5, 5}, {10, 10}};
  const BytePoint arc[] = {{0, 50}, {30, 20}, {60, 40}, {100, 50}};
  const BytePoint closed[] = {{10, 10}, {50, 50}, {10, 10}};
  // Side 1 looks above the chord and side 0 below it. The arc's chord lies at y 50, so its point
  // at y 20 is 30 deep. A point on the chord counts for both sides, which makes a collinear run
  // succeed with distance 0 instead of failing.
  struct Case {
    const char* name;
    const BytePoint* pts;
    int last, side, ok;
    u16 index, dist;
  } cases[] = {
      {"collinear: cross 0 counts below", line3, 2, 0, 1, 1, 0},
      {"collinear: cross 0 counts above", line3, 2, 1, 1, 1, 0},
      {"two points have nothing between", line3, 1, 1, 0, 0, 0},
      {"an arc above its chord", arc, 3, 1, 1, 1, 30},
      {"nothing below the arc's chord", arc, 3, 0, 0, 0, 0},
      {"a chord of length 0", closed, 2, 1, 0, 0, 0},
  };
  // On failure the outputs carry no meaning, so they are compared only when a point was found.
  for (const Case& c : cases) {
    u16 index = 0, dist = 0;
    EXPECT_EQ(zelGetMaxCurvePointB(c.pts, 0, c.last, c.side, &index, &dist), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(index, c.index) << c.name;
    EXPECT_EQ(dist, c.dist) << c.name;
  }
  u16 d = 0;
  EXPECT_EQ(zelGetMaxCurvePointB(arc, 0, 3, 1, nullptr, nullptr), 0);
  EXPECT_EQ(zelGetMaxCurvePointB(nullptr, 0, 3, 1, nullptr, &d), 0);
  EXPECT_EQ(zelGetMaxCurvePointB(arc, -1, 3, 1, nullptr, &d), 0);
}

TEST(ShapeChord, InkPointsAcrossTheWholeCoordinateRange) {
  // The chord lies at y 32767 and the peak at -32768, 65535 apart, which just fits u16. A cross
  // product of such spans reaches 65535 * 65535, beyond a signed 32-bit integer, so narrower
  // arithmetic would give another answer.
  const InkPoint pts[] = {{-32768, 32767}, {0, -32768}, {32767, 32767}};
  u16 index = 0, dist = 0;
  ASSERT_EQ(zelGetMaxCurvePoint(pts, 0, 2, 1, &index, &dist), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(dist, 65535);
}

TEST(ShapeChord, MaxChordDistance) {
  const InkPoint pts[] = {{0, 0}, {5, 10}, {10, 0}};
  const InkPoint up[] = {{0, 0}, {0, 10}};
  u16 index = 99;
  EXPECT_EQ(GetMaxChordDist(pts, 0, 2, nullptr, nullptr, &index), 10);
  EXPECT_EQ(index, 1);
  // Measured from the vertical line x = 0 instead of the chord, the farthest point is the last
  // one, at x 10.
  EXPECT_EQ(GetMaxChordDist(pts, 0, 2, &up[0], &up[1], &index), 10) << "off the given line";
  EXPECT_EQ(index, 2);
  // A line of length 0 has no direction, so the plain distance counts: from (5, 10) to (10, 0) is
  // the root of 125, about 11.18, cut to 11.
  EXPECT_EQ(GetMaxChordDist(pts, 0, 2, &pts[1], &pts[1], &index), 11) << "a line of length 0";
  EXPECT_EQ(index, 2);
  EXPECT_EQ(GetMaxChordDist(pts, 0, 1, &pts[0], &pts[0], &index), 11) << "distance to the last point";
  EXPECT_EQ(GetMaxChordDist(pts, 0, 1, nullptr, nullptr, &index), 0) << "two points, no line";
  EXPECT_EQ(GetMaxChordDist(pts, 2, 1, &up[0], &up[1], &index), 0) << "first after last";
}

TEST(ShapeStraightness, StraightStrokesAndOneWayRuns) {
  const FetStroke straight = MakeFet(FetLine(0, 0, 99, 99));
  const FetStroke caret = MakeFet(kCaret);
  EXPECT_EQ(zelIsStraightLine(&straight, 1), 1);
  // The caret's peak lies about 43 units off the line between its ends.
  EXPECT_EQ(zelIsStraightLine(&caret, 10), 0);

  // Y falls once, from 30 to 25. IsStraightLineX fails on that while IsStraightLineY passes, so
  // each function judges the other coordinate than its name suggests. A step back equal to the
  // tolerance is still accepted.
  const FetPoints dip = YRun({10, 20, 30, 25, 35, 45, 55, 65, 75, 85, 95, 100});
  struct Case {
    const char* name;
    FetPoints pts;
    int tol;
    int x, y;
  } cases[] = {
      {"a step back of 5 beyond tolerance 2", dip, 2, 0, 1},
      {"a step back of 5 within tolerance 5", dip, 5, 1, 1},
      {"up and down", kCaret, 2, 0, 1},
      {"a step back on x", Swapped(dip), 2, 1, 0},
  };
  for (const Case& c : cases) {
    const FetStroke f = MakeFet(c.pts);
    EXPECT_EQ(IsStraightLineX(&f, c.tol), c.x) << c.name;
    EXPECT_EQ(IsStraightLineY(&f, c.tol), c.y) << c.name;
  }
}

TEST(ShapeTurns, TangentCountsAndHooks) {
  const FetStroke straight = MakeFet(FetLine(0, 0, 99, 99));
  const FetStroke caret = MakeFet(kCaret);
  const FetStroke hooked = MakeFet(kHooked);
  // The end index is left out: points 1 to 10 make ten.
  EXPECT_EQ(GetTangentCnt(&straight, 1, 11), 10);
  EXPECT_EQ(GetTangentCnt(&caret, 1, 11), 9) << "the peak is no tangent point";
  EXPECT_EQ(GetLinkedTangentCnt(&straight, 1, 11), 9);
  // Linked counts take neighbouring pairs. The peak at point 5 splits the caret into points 1 to 4
  // and 6 to 10, giving 3 + 4 pairs.
  EXPECT_EQ(GetLinkedTangentCnt(&caret, 1, 11), 7);
  EXPECT_EQ(GetTangentCnt(&straight, 5, 5), 0);
  EXPECT_EQ(GetTangentCnt(&straight, 0, 11), 0) << "point 0 has no turn";

  // Finding no hook is a success that returns the stroke's own ends, 11 and 0. Turns exist at
  // points 1 to 10 only, so a limit of 10 leaves one to search and 11 leaves none, which fails.
  struct Case {
    const char* name;
    const FetStroke* f;
    int limit;
    int endOk, end, startOk, start;
  } cases[] = {
      {"no hook", &straight, 5, 1, 11, 1, 0},
      {"hooks at both ends", &hooked, 5, 1, 10, 1, 1},
      {"searches of one turn each", &hooked, 10, 1, 10, 1, 1},
      {"limits past the points", &hooked, 11, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    u8 end = 99, start = 99;
    EXPECT_EQ(FindEndHookByAng(c.f, c.limit, &end, 30), c.endOk) << c.name;
    if (c.endOk) {
      EXPECT_EQ(end, c.end) << c.name;
    }
    EXPECT_EQ(FindStartHookByAng(c.f, c.limit, &start, 30), c.startOk) << c.name;
    if (c.startOk) {
      EXPECT_EQ(start, c.start) << c.name;
    }
  }
}

TEST(ShapeCircle, CircularRunsAndTheirSense) {
  const FetPoints ccw = Circle(90, 45);  // from the top, left first
  const FetPoints cw = Circle(90, -45);  // from the top, right first
  const FetPoints straight = FetLine(0, 0, 99, 99);
  // One right angle at point 4 and no other bend; the last point is repeated to fill the twelve.
  const FetPoints ell = Pts({{10, 10},
                             {10, 30},
                             {10, 50},
                             {10, 70},
                             {10, 90},
                             {30, 90},
                             {50, 90},
                             {70, 90},
                             {90, 90},
                             {95, 90},
                             {99, 90},
                             {99, 90}});
  // Modes 2 and 1 must agree on the sense. With mode 7 the sense is 1 even for the
  // counter-clockwise o, so it tells the drawing direction only in modes 1 and 2. A rejected
  // stroke leaves the 77 in place.
  struct Case {
    const char* name;
    FetPoints pts;
    u8 mode;
    int want;
    u16 clockwise;
  } cases[] = {
      {"o drawn counter-clockwise, by turns", ccw, 2, 1, 0},
      {"o drawn clockwise, by turns", cw, 2, 1, 1},
      {"o drawn counter-clockwise, by quadrants", ccw, 1, 1, 0},
      {"o drawn clockwise, by quadrants", cw, 1, 1, 1},
      {"any other mode", ccw, 7, 1, 1},
      {"a straight stroke", straight, 2, 0, 77},
      {"an L", ell, 2, 0, 77},
  };
  for (const Case& c : cases) {
    u16 clockwise = 77;
    EXPECT_EQ(IsCircularTrackB(c.pts.data(), 0, kFetPoints - 1, &clockwise, c.mode), c.want) << c.name;
    EXPECT_EQ(clockwise, c.clockwise) << c.name;
  }
}

// The stroke borrows the vector's storage, so the vector must outlive it; passing a temporary is
// fine only within one expression.
InkStroke StrokeOf(const std::vector<InkPoint>& pts) { return {pts.data(), static_cast<i32>(pts.size())}; }

// Works on its own copy. Products must stay within i16: the loop's 90 becomes 900.
std::vector<InkPoint> Scaled(std::vector<InkPoint> pts, int f) {
  for (InkPoint& p : pts) p = {static_cast<i16>(p.x * f), static_cast<i16>(p.y * f)};
  return pts;
}

TEST(ShapeLoop, DepthOfASelfCrossingLoop) {
  // Up to the right, round a loop at the top, down across the way up.
  const std::vector<InkPoint> loop = {{10, 90}, {40, 60}, {60, 30}, {60, 10}, {40, 10}, {40, 30}, {60, 60}, {90, 90}};
  // The loop crosses itself at (50, 45), where the segment from (40, 60) to (60, 30) meets the one
  // from (40, 30) to (60, 60). The spiral winds inwards and meets none of its earlier segments.
  const std::vector<InkPoint> spiral = {{0, 0}, {100, 0}, {100, 100}, {20, 100}, {20, 20}, {80, 20}, {80, 80}};
  const std::vector<InkPoint> big = Scaled(loop, 10);
  // k splits the stroke into the way in and the way out; 4 is the loop's far corner (40, 10). The
  // depth is in the stroke's own units, so ten times the size gives 243 against 24. A result of 0
  // means that no loop was found.
  struct Case {
    const char* name;
    std::vector<InkPoint> pts;
    int k;
    int want;
  } cases[] = {
      {"a loop on the grid", loop, 4, 24},
      {"the same loop ten times larger, scaled to the grid", big, 4, 243},
      {"a spiral that never crosses itself", spiral, 4, 0},
      {"a split too close to the end", loop, 7, 0},
      {"no split", loop, 0, 0},
      {"three points", {{0, 0}, {10, 10}, {0, 20}}, 1, 0},
  };
  for (const Case& c : cases) {
    const InkStroke s = StrokeOf(c.pts);
    EXPECT_EQ(GetRadiusOfSelfIntersect(&s, c.k), c.want) << c.name;
  }
  EXPECT_EQ(GetRadiusOfSelfIntersect(nullptr, 4), 0);
}

}  // namespace
