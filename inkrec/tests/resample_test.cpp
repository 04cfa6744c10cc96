#include <gtest/gtest.h>

#include <cstring>

#include "core/features.h"
#include "core/geometry.h"
#include "core/resample.h"
#include "support/ink_fixture.h"

namespace {

CvtData OneStroke(const Stroke& s) {
  static CvtData d;
  std::memset(&d, 0, sizeof d);
  d.nStrokes = 1;
  d.strokes[0].nPts = static_cast<u16>(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    d.strokes[0].points[i] = {static_cast<u16>(s[i].x), static_cast<u16>(s[i].y)};
  }
  return d;
}

TEST(Resample, OnePointBecomesTwelveCopies) {
  CvtData d = OneStroke({{7, 9}});
  newSimplyLine(&d, 12);
  ASSERT_EQ(d.strokes[0].nPts, 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(d.strokes[0].points[i].x, 7);
    EXPECT_EQ(d.strokes[0].points[i].y, 9);
  }
}

TEST(Resample, StraightStrokeIsEvenlySpacedWithEndsKept) {
  CvtData d = OneStroke(Line(0, 0, 990, 0, 100));
  newSimplyLine(&d, 12);
  const CvtStroke& r = d.strokes[0];
  EXPECT_EQ(r.points[0].x, 0);
  EXPECT_EQ(r.points[11].x, 990);
  for (int k = 1; k < 12; ++k) {
    EXPECT_NEAR(r.points[k].x - r.points[k - 1].x, 90, 2) << k;
    EXPECT_EQ(r.points[k].y, 0);
  }
  EXPECT_EQ(r.srcIndex[0], 0);
  EXPECT_EQ(r.srcIndex[11], 99);
}

// A bar 60 units tall written every 2 units: each output lies within 1.5 units
// of where it lies on the same bar eight times as large. Cutting the tenths
// off every step pushed the points along, up to 3 units on the small bar.
TEST(Resample, SmallStrokeIsSpacedAsTheSameStrokeLarge) {
  for (const int size : {60, 480}) {
    CvtData d = OneStroke(Line(0, 0, 0, size, 31));
    newSimplyLine(&d, 12);
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(d.strokes[0].points[k].y, size * k / 11.0, 1.5) << size << " " << k;
  }
}

TEST(Resample, NegativeCoordinatesAreClampedToZero) {
  CvtData d = OneStroke({{-5, 3}, {-2, -4}});
  newSimplyLine(&d, 12);
  EXPECT_EQ(d.strokes[0].points[0].x, 0);
  EXPECT_EQ(d.strokes[0].points[11].y, 0);
}

// An L written as 60 points right then 60 down: the corner point is an
// output point when the turn reaches 76 degrees.
TEST(Resample, SharpCornerBecomesAnOutputPoint) {
  struct Case {
    int dropX;
    bool snapped;
  } cases[] = {
      {0, true},     // 90 degree turn
      {590, false},  // a bend of 45 degrees is never snapped to
  };
  for (const auto& c : cases) {
    CvtData d = OneStroke(Concat(Line(0, 0, 590, 0, 60), Line(590, 0, 590 + c.dropX, 590, 60)));
    newSimplyLine(&d, 12);
    bool hit = false;
    for (int k = 0; k < 12; ++k) {
      if (d.strokes[0].points[k].x == 590 && d.strokes[0].points[k].y == 0) hit = true;
    }
    EXPECT_EQ(hit, c.snapped) << c.dropX;
  }
}

// Right 320 then down 780: outputs fall every ~100 units, so (300, 0) would
// be one, but the corner lies within half a step after it and takes its place.
TEST(Resample, CornerNearThePreviousOutputReplacesIt) {
  CvtData d = OneStroke(Concat(Line(0, 0, 320, 0, 33), Line(320, 0, 320, 780, 79)));
  newSimplyLine(&d, 12);
  const CvtStroke& r = d.strokes[0];
  EXPECT_EQ(r.points[2].x, 200);
  EXPECT_EQ(r.points[3].x, 320);
  EXPECT_EQ(r.points[3].y, 0);
  EXPECT_EQ(r.srcIndex[3], 32);
  EXPECT_EQ(r.points[4].x, 320);
  EXPECT_GT(r.points[4].y, 90);
}

TEST(Resample, RegulateRespacesBytePoints) {
  BytePoint p[6] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {100, 0}};
  ASSERT_EQ(RegulateSamplePts(p, 6), 1);
  EXPECT_EQ(p[0].x, 0);
  EXPECT_EQ(p[5].x, 100);
  for (int k = 1; k < 6; ++k) EXPECT_NEAR(p[k].x - p[k - 1].x, 20, 1) << k;
  EXPECT_EQ(RegulateSamplePts(p, 0), 1);
  EXPECT_EQ(RegulateSamplePts(p, 501), 0);
}

TEST(Resample, InnerPointLiesBackFromTheEnd) {
  InkPoint out{};
  EXPECT_EQ(newFindInnerPoint({0, 0}, {100, 0}, &out, 30), 0);
  EXPECT_EQ(out.x, 70);
  newFindInnerPoint({5, 5}, {5, 5}, &out, 3);
  EXPECT_EQ(out.x, 5);
}

TEST(InkConversion, WholeInkAndStrokeRanges) {
  ZelInk z = MakeZelInk({Line(0, 0, 10, 0, 3), Line(0, 5, 10, 5, 2), Line(3, 3, 4, 4, 4)});
  static InkC c;
  ASSERT_EQ(Ink2InkC(&c, &z), 1);
  EXPECT_EQ(c.nStrokes, 3);
  EXPECT_EQ(c.nPoints, 9);
  EXPECT_EQ(c.strokeStart[3], 9);
  ASSERT_EQ(Ink2InkC2(&z, 1, 3, &c), 1);
  EXPECT_EQ(c.nStrokes, 2);
  EXPECT_EQ(c.nPoints, 6);
  EXPECT_EQ(c.strokeStart[1], 2);
  EXPECT_EQ(c.points[0].y, 5);
  EXPECT_EQ(Ink2InkC2(&z, 1, 1, &c), 0);  // empty range
  EXPECT_EQ(Ink2InkC2(&z, 2, 5, &c), 0);  // past the last stroke
  EXPECT_EQ(Ink2InkC2(nullptr, 0, 1, &c), 0);
}

TEST(InkConversion, RejectsInksThatDoNotFit) {
  static ZelInk z;
  std::memset(&z, 0, sizeof z);
  z.nStrokes = 22;
  z.nPoints = 22;
  for (int s = 0; s <= 22; ++s) z.strokeStart[s] = static_cast<u16>(s);
  static InkC c;
  EXPECT_EQ(Ink2InkC(&c, &z), 0);
  z.nStrokes = 1;
  z.nPoints = 501;
  z.strokeStart[1] = 501;
  EXPECT_EQ(Ink2InkC(&c, &z), 0);
  z.nStrokes = 0xFFFF;  // a negative count as i16 must not pass either
  z.nPoints = 3;
  EXPECT_EQ(Ink2InkC(&c, &z), 0);
  z.nStrokes = 2;
  z.strokeStart[1] = 3;
  z.strokeStart[2] = 2;  // starts going backwards
  EXPECT_EQ(Ink2InkC(&c, &z), 0);
}

TEST(InkConversion, ResampleInkOnTheGrid) {
  RCCONTEXT ctx{};
  ctx.nRecMode = 0x100;
  static CvtData d;
  d.nStrokes = 77;
  const InkC ink = MakeInkC({Line(100, 100, 300, 300, 40)});
  EXPECT_EQ(ResampleInk(&ctx, &ink, &d, 25), 0);
  EXPECT_EQ(d.nStrokes, 77);  // untouched
  ASSERT_EQ(ResampleInk(&ctx, &ink, &d, 24), 1);
  EXPECT_EQ(d.strokes[0].nPts, 24);
  EXPECT_EQ(d.strokes[0].points[0].x, 0);
  EXPECT_EQ(d.strokes[0].points[23].x, 100);
  EXPECT_EQ(d.strokes[0].points[23].y, 100);
}

}  // namespace
