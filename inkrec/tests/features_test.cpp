#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/cvt_data.h"
#include "core/features.h"
#include "core/resample.h"
#include "support/ink_fixture.h"
#include "support/list_fixture.h"

namespace {

RCCONTEXT Mode(u32 rec) {
  RCCONTEXT c{};
  c.nCand = 10;
  c.nRecMode = rec;
  return c;
}

TEST(Features, Ink2engDataBoxesAndOrigin) {
  const RCCONTEXT ctx = Mode(RM_DIGIT);
  const InkC ink = MakeInkC({Line(100, 200, 100, 400, 10), Line(50, 300, 150, 300, 5)});
  static CvtData d;
  ASSERT_EQ(Ink2engData(&ctx, &ink, &d), 1);
  EXPECT_EQ(d.nStrokes, 2);
  EXPECT_EQ(d.strokes[0].nPts, 10);
  EXPECT_EQ(d.strokes[0].points[0].x, 50);  // relative to the smallest x and y
  EXPECT_EQ(d.strokes[0].points[0].y, 0);
  EXPECT_EQ(d.strokes[1].box.minX, 50);
  EXPECT_EQ(d.strokes[1].box.h, 1);  // a flat stroke is one unit high
  EXPECT_EQ(d.box.minX, 50);
  EXPECT_EQ(d.box.maxY, 400);
  EXPECT_EQ(d.box.cx, 100);
  EXPECT_EQ(d.box.cy, 300);
  EXPECT_EQ(d.box.size, 200);
}

TEST(Features, Ink2engDataRefusesWhatCannotBeMatched) {
  static CvtData d;
  const Stroke dot = {{10, 10}, {11, 11}};
  struct Case {
    const char* name;
    u32 mode;
    InkC ink;
  } cases[] = {
      {"seven strokes", RM_DIGIT, MakeInkC({dot, dot, dot, dot, dot, dot, dot})},
      {"499 points", RM_DIGIT, MakeInkC({Line(0, 0, 498, 0, 499)})},
      {"letters only, three tiny dots", RM_LOWER, MakeInkC({dot, {{30, 10}}, {{50, 10}, {52, 12}, {53, 13}}})},
      {"no stroke", RM_DIGIT, MakeInkC({})},
  };
  for (const auto& c : cases) {
    const RCCONTEXT ctx = Mode(c.mode);
    EXPECT_EQ(Ink2engData(&ctx, &c.ink, &d), 0) << c.name;
  }
  // Dots only count when letters are asked without symbols.
  const InkC dots = MakeInkC({dot, dot});
  const RCCONTEXT withSymbols = Mode(RM_LOWER | RM_SYMBOL);
  EXPECT_EQ(Ink2engData(&withSymbols, &dots, &d), 1);
  const InkC edge = MakeInkC({Line(0, 0, 497, 0, 498)});
  const RCCONTEXT digits = Mode(RM_DIGIT);
  EXPECT_EQ(Ink2engData(&digits, &edge, &d), 1);
}

TEST(Features, FeatureRecordsOnTheGrid) {
  const RCCONTEXT ctx = Mode(RM_DIGIT);
  // A vertical bar written downward, and a horizontal bar to its right.
  const InkC ink = MakeInkC({Line(100, 100, 100, 300, 30), Line(150, 200, 300, 200, 30)});
  static CvtData d;
  ASSERT_EQ(Ink2engData(&ctx, &ink, &d), 1);
  FetStroke f[6];
  ASSERT_EQ(GetFeature(&d, f), 1);
  EXPECT_EQ(f[0].nCoord, 24);
  EXPECT_EQ(d.strokes[0].nPts, 12);
  // Box 100..300 x 100..300, centre (200, 200), size 200.
  EXPECT_EQ(f[0].xy[0].x, 0);
  EXPECT_EQ(f[0].xy[0].y, 0);
  EXPECT_EQ(f[0].xy[11].y, 100);
  EXPECT_EQ(f[1].xy[11].x, 100);
  EXPECT_EQ(f[1].xy[0].y, 50);
  // Down is 270 degrees, direction group 3; start in quadrant 0, end in
  // quadrant 1; one downward run counts as group 0.
  EXPECT_EQ(f[0].preclass, (0x8000 >> 3) | (0x0800 >> 0) | (0x0080 >> 1) | (0x0008 >> 0));
  // Right: group 0; starts at (25, 50), quadrant 1; ends in quadrant 3.
  EXPECT_EQ(f[1].preclass, 0x8000 | (0x0800 >> 1) | (0x0080 >> 3) | 0x0008);
}

TEST(Features, PreclassHelpers) {
  EXPECT_EQ(GetPtQuadrant(49, 49), 0);
  EXPECT_EQ(GetPtQuadrant(49, 50), 1);
  EXPECT_EQ(GetPtQuadrant(50, 49), 2);
  EXPECT_EQ(GetPtQuadrant(50, 50), 3);
  static CvtStroke r;
  const u16 zig[] = {0, 10, 5, 20, 15, 30, 40};  // three downward runs
  r.nPts = 7;
  for (int i = 0; i < 7; ++i) r.points[i] = {static_cast<u16>(i), zig[i]};
  EXPECT_EQ(NumDownStroke(&r, 0, 7), 3);
  EXPECT_EQ(GetNumDown(&r), 2);
  r.nPts = 1;
  EXPECT_EQ(GetNumDown(&r), 0);
}

// A straight bar 9 units tall resampled to 12 whole-unit points repeats
// some of them; it is one downward run, as the same bar larger is, and so
// reads as a bar rather than as a zigzag.
TEST(Features, RepeatedPointsDoNotSplitADownwardRun) {
  static CvtStroke r;
  const struct {
    std::vector<u16> y;
    i32 runs;
  } cases[] = {
      {{6, 17, 28, 39, 50, 61, 72, 83, 83, 94, 94, 105}, 1},
      {{0, 40, 40, 100}, 1},
      {{0, 40, 40, 100, 100}, 1},
      {{0, 40, 40, 20, 60}, 2},  // a real turn after a repeat still counts
      {{0, 10, 5, 20, 15, 30, 40}, 3},
  };
  for (const auto& c : cases) {
    const i32 n = static_cast<i32>(c.y.size());
    r.nPts = static_cast<u16>(n);
    for (i32 i = 0; i < n; ++i) r.points[i] = {50, c.y[i]};
    EXPECT_EQ(NumDownStroke(&r, 0, n), c.runs) << c.y[1] << " " << n;
  }
  for (const int h : {9, 12, 30}) {
    const InkC ink = MakeInkC({Line(20, 10, 20, 10 + h, 2)});
    const RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_UNICODE, 5);
    CvtData d{};
    ASSERT_EQ(Ink2engData(&ctx, &ink, &d), 1);
    FetStroke f[kMaxCvtStrokes]{};
    GetFeature(&d, f);
    EXPECT_EQ(f[0].preclass & 0x000F, 0x0008) << "a bar " << h << " units tall has no down-turn";
  }
}

// A turn of y counts once y comes back by an eighth of the stroke's own
// extent: a hand's wobble on a straight stroke is no turn at any size, and
// a small stroke's real turns still count.
TEST(Features, AWobbleIsNoTurnOfTheStroke) {
  static CvtStroke r;
  const struct {
    const char* what;
    std::vector<u16> x, y;
    i32 runs;
  } cases[] = {
      {"a flat bar wobbling by 2",
       {0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100},
       {50, 52, 52, 50, 49, 48, 50, 52, 51, 50, 48, 49},
       0},
      {"a flat bar wobbling by 5",
       {0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100},
       {50, 48, 46, 49, 52, 54, 51, 49, 47, 47, 50, 53},
       0},
      {"a falling bar wobbling by 3",
       {40, 42, 39, 41, 43, 40, 38, 41, 43, 40, 39, 41},
       {0, 9, 18, 16, 36, 45, 43, 63, 72, 70, 90, 100},
       1},
      {"a tilde", {0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100}, {55, 45, 40, 42, 50, 58, 62, 60, 52, 45, 40, 42}, 1},
      {"a small zigzag 20 wide",
       {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20},
       {0, 5, 10, 5, 0, 5, 10, 5, 0, 5, 10, 10},
       3},
      {"a w", {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55}, {0, 20, 40, 30, 20, 10, 20, 30, 40, 20, 0, 0}, 2},
  };
  for (const auto& c : cases) {
    const i32 n = static_cast<i32>(c.y.size());
    r.nPts = static_cast<u16>(n);
    for (i32 i = 0; i < n; ++i) r.points[i] = {c.x[static_cast<size_t>(i)], c.y[static_cast<size_t>(i)]};
    EXPECT_EQ(NumDownStroke(&r, 0, n), c.runs) << c.what;
  }
}

// The same letter written 2, 4 or 8 times larger gives the same features,
// and the same points resampled for the shape rules: resampled on whole
// units of the ink, a small letter's points were coarse and not those of the
// larger one.
TEST(Features, SameFeaturesAtWholeMultiples) {
  const auto scaled = [](const Stroke& s, int f) {
    Stroke out;
    for (const InkPoint p : s) out.push_back({static_cast<i16>(p.x * f), static_cast<i16>(p.y * f)});
    return out;
  };
  Stroke cup;  // a small u, 21 x 18
  for (int t = 0; t <= 20; ++t)
    cup.push_back({static_cast<i16>(10 + t), static_cast<i16>(30 - (t - 10) * (t - 10) / 6)});
  const Stroke slant = Line(13, 7, 17, 40, 9);
  const Stroke hook = Concat(Line(12, 12, 14, 35, 6), Line(14, 35, 21, 31, 4));
  const struct {
    const char* name;
    std::vector<Stroke> strokes;
  } letters[] = {
      {"u", {cup}},
      {"l", {slant}},
      {"t", {hook, Line(8, 19, 21, 18, 5)}},
  };
  const RCCONTEXT ctx = ModeOf(RM_LETTERS | RM_UNICODE, 5);
  for (const auto& letter : letters) {
    std::vector<FetStroke> base;
    std::vector<ZelPoint> baseShape;
    for (const int f : {1, 2, 4, 8}) {
      InkC ink{};
      for (const Stroke& s : letter.strokes) {
        for (const InkPoint p : scaled(s, f)) ink.points[ink.nPoints++] = p;
        ink.strokeStart[++ink.nStrokes] = ink.nPoints;
      }
      static CvtData d;
      ASSERT_EQ(Ink2engData(&ctx, &ink, &d), 1);
      std::vector<FetStroke> fet(kMaxCvtStrokes);
      ASSERT_EQ(GetFeature(&d, fet.data()), 1);
      fet.resize(letter.strokes.size());
      ASSERT_EQ(ResampleInk(&ctx, &ink, &d, 24), 1);
      std::vector<ZelPoint> shape;
      for (size_t s = 0; s < letter.strokes.size(); ++s)
        shape.insert(shape.end(), d.strokes[s].points, d.strokes[s].points + 24);
      if (f == 1) {
        base = fet;
        baseShape = shape;
        continue;
      }
      for (size_t i = 0; i < shape.size(); ++i) {
        EXPECT_TRUE(shape[i].x == baseShape[i].x && shape[i].y == baseShape[i].y)
            << letter.name << " x" << f << " resampled point " << i;
      }
      for (size_t s = 0; s < fet.size(); ++s) {
        EXPECT_EQ(fet[s].preclass, base[s].preclass) << letter.name << " x" << f;
        for (int i = 0; i < kFetPoints; ++i) {
          EXPECT_EQ(fet[s].xy[i].x, base[s].xy[i].x) << letter.name << " x" << f << " point " << i;
          EXPECT_EQ(fet[s].xy[i].y, base[s].xy[i].y) << letter.name << " x" << f << " point " << i;
        }
      }
    }
  }
}

FetStroke WithY(std::initializer_list<int> ys) {
  FetStroke f{};
  int i = 0;
  for (int y : ys) f.xy[i++] = {static_cast<u8>(5 * i), static_cast<u8>(y)};
  return f;
}

TEST(Features, YTurnNeedsBothRunsAboveTwenty) {
  struct Case {
    const char* name;
    FetStroke f;
    int want;
  } cases[] = {
      {"down 30 then up 30", WithY({0, 10, 20, 30, 40, 30, 20, 10, 5, 8, 10, 10}), 1},
      {"straight down", WithY({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 99}), 0},
      {"down 30 then up 20", WithY({0, 10, 20, 30, 40, 35, 30, 25, 20, 20, 20, 20}), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GetYTurnCount(&c.f), c.want) << c.name;
}

TEST(Features, BodyWithoutAccentIsRefitted) {
  FetStroke f[2] = {};
  for (int i = 0; i < 12; ++i) {
    f[0].xy[i] = {static_cast<u8>(20 + 2 * i), static_cast<u8>(40 + 4 * i)};  // body 22 x 44
    f[1].xy[i] = {50, 5};                                                     // accent
  }
  f[0].preclass = 0xFFFF;
  FetStroke out[6];
  ASSERT_EQ(ExtractBodyFet(f, 2, out, 1, 1), 1);
  // Box 20..42 x 40..84: 23 x 45, so S = 45 and x is centred.
  EXPECT_EQ(out[0].xy[0].y, 0);
  EXPECT_EQ(out[0].xy[11].y, 97);
  EXPECT_EQ(out[0].xy[0].x, (100 - 23 * 100 / 45) / 2);
  EXPECT_EQ(out[0].preclass & 0xF00F, 0xF00F);
  EXPECT_EQ(out[0].preclass & 0x0FF0, (0x0800 >> 0) | (0x0080 >> 3));
  struct Bad {
    int n, first, last;
  } bad[] = {{0, 0, 0}, {7, 0, 0}, {2, 1, 0}, {2, 2, 3}, {2, 0, 1}};
  for (const auto& b : bad) EXPECT_EQ(ExtractBodyFet(f, b.n, out, b.first, b.last), 0);
  EXPECT_EQ(ExtractBodyFet(nullptr, 2, out, 1, 1), 0);
}

}  // namespace
