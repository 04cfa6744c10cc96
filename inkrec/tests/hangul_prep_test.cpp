/*
 * Runs made-up ink through the preprocessing of a Hangul character and checks the points that are
 * left, their types and the refusals. PREP_Preprocessing comes first: it scales the ink in place
 * to a frame of 0 to 71, fills _udPrepData with the segmentation points and sets the jitter
 * lengths. PREP_SameIntervalSampling then needs that same scaled ink together with _udPrepData to
 * fill _udSampling. The jaso functions work on a range of segmentation points and write a
 * JASOSAMPLE. Tests that set the global _nWritingArea put it back to 0 at their end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/area_unit.h"
#include "core/engine_state.h"
#include "hangul/prep.h"

namespace {

using Strokes = std::vector<std::vector<InkPoint>>;

// Stroke s runs from strokeStart[s] up to, not including, strokeStart[s + 1], so one closing entry
// follows the last stroke. The caller keeps the strokes and points within the record's tables.
InkC Ink(const Strokes& strokes) {
  InkC ink;
  std::memset(&ink, 0, sizeof ink);
  for (const auto& s : strokes) {
    ink.strokeStart[ink.nStrokes++] = ink.nPoints;
    for (const InkPoint& p : s) ink.points[ink.nPoints++] = p;
  }
  ink.strokeStart[ink.nStrokes] = ink.nPoints;
  return ink;
}

// Both ends are among the n points, so n must be at least 2 or the division is by zero. Points
// between the ends are rounded by integer division.
std::vector<InkPoint> Line(int x0, int y0, int x1, int y1, int n) {
  std::vector<InkPoint> s;
  for (int k = 0; k < n; ++k)
    s.push_back({static_cast<i16>(x0 + (x1 - x0) * k / (n - 1)), static_cast<i16>(y0 + (y1 - y0) * k / (n - 1))});
  return s;
}

// Swings between x0 and x1 while running down by dy per point.
std::vector<InkPoint> Zigzag(int x0, int x1, int y0, int dy, int n) {
  std::vector<InkPoint> s;
  for (int k = 0; k < n; ++k) s.push_back({static_cast<i16>(k % 2 ? x1 : x0), static_cast<i16>(y0 + dy * k)});
  return s;
}

RCCONTEXT Ctx(u32 mode) { return RCCONTEXT{1, mode, 0, 0, 0, 0, 0}; }

i32 StrokePoints(const PREPDATA& p, int s) { return p.strokeStart[s + 1] - p.strokeStart[s]; }

// The box is 200 by 20 units. Scaled by 72/200 both ways it is about 7 high; filling the frame
// instead stretches its height to 71, and the aspect then keeps the lost ratio, 200 / 20 = 10.
TEST(HangulPrep, LoneVowelStrokeKeepsItsProportionsOnlyWhenAsked) {
  struct Case {
    const char* what;
    u32 mode;
    bool secondStroke;
    i16 aspect;
    int maxY;
  } cases[] = {
      {"a lone vowel stroke is scaled by 72/200 both ways", RM_JASO_VOWEL, false, 0, 7},
      {"without the vowel bit it fills the frame", 0, false, 10, 71},
      {"a second stroke fills the frame too", RM_JASO_VOWEL, true, 10, 71},
  };
  for (const auto& c : cases) {
    Strokes s = {Line(0, 0, 199, 19, 40)};
    // This stroke lies inside the box of the first one, so the box is unchanged and the stroke
    // count alone makes the difference.
    if (c.secondStroke) s.push_back(Line(100, 5, 100, 10, 2));
    InkC ink = Ink(s);
    RCCONTEXT rc = Ctx(c.mode);
    ASSERT_EQ(PREP_Preprocessing(&rc, &ink), 1) << c.what;
    EXPECT_EQ(_udPrepData.aspect, c.aspect) << c.what;
    int maxY = 0, maxX = 0;
    for (int k = 0; k < ink.nPoints; ++k) {
      maxY = std::max<int>(maxY, ink.points[k].y);
      maxX = std::max<int>(maxX, ink.points[k].x);
    }
    EXPECT_EQ(maxY, c.maxY) << c.what;
    EXPECT_EQ(maxX, 71) << c.what;
    // The global points at the caller's own ink, not at a copy, so the ink has to outlive whatever
    // reads it through _pudNormal.
    EXPECT_EQ(_pudNormal, &ink);
  }
}

// Filling the frame magnifies pen jitter: a box 30 wide grows 72 / 30 = 2.4 times, one 100 wide
// shrinks. The length below which a move is ignored therefore rises for small boxes, and the 10
// wide row shows that it stops at 7.
TEST(HangulPrep, SmallCharactersAreNotCutAtEveryJitter) {
  const struct {
    int width;
    u8 minLength;
  } cases[] = {{30, 7}, {50, 5}, {100, 4}, {10, 7}};
  for (const auto& c : cases) {
    InkC ink = Ink({Line(0, 0, c.width - 1, c.width - 1, 5)});
    RCCONTEXT rc = Ctx(0);
    ASSERT_EQ(PREP_Preprocessing(&rc, &ink), 1);
    EXPECT_EQ(_cMinWLength, c.minLength) << "width " << c.width;
    EXPECT_EQ(_cMinHLength, c.minLength) << "height " << c.width;
  }
}

// The jitter length and the aspect count units of the writing's size: a
// character k times larger in writing k times larger is cut alike.
TEST(HangulPrep, JitterLengthAndAspectFollowTheWritingsSize) {
  const struct { int width, height; } cases[] = {{30, 22}, {40, 30}, {57, 50}, {100, 75}};
  for (const auto& c : cases) {
    u8 minW = 0, minH = 0;
    i16 aspect = 0;
    for (const int k : {1, 2, 4, 8}) {
      _nWritingArea = 100 * k * kAreaParts;
      // The ends are k times the ends at 1x, so the distance across the box is an exact multiple;
      // k * width - 1 would not be.
      InkC ink = Ink({Line(0, 0, k * (c.width - 1), k * (c.height - 1), 5)});
      RCCONTEXT rc = Ctx(0);
      ASSERT_EQ(PREP_Preprocessing(&rc, &ink), 1);
      // The round at 1x sets the values that the larger copies must match.
      if (k == 1) minW = _cMinWLength, minH = _cMinHLength, aspect = _udPrepData.aspect;
      EXPECT_EQ(_cMinWLength, minW) << c.width << " x " << c.height << " at " << k << "x";
      EXPECT_EQ(_cMinHLength, minH) << c.width << " x " << c.height << " at " << k << "x";
      EXPECT_EQ(_udPrepData.aspect, aspect) << c.width << " x " << c.height << " at " << k << "x";
    }
  }
  // Later tests draw ink without a writing size, and a value left here would change how their
  // units are counted.
  _nWritingArea = 0;
}

// A lone vowel stroke near the limits of its own road (four times as long as
// wide; 72 units long) takes the same road and frame points at every whole
// multiple, in writing as much larger.
TEST(HangulPrep, LoneVowelStrokeLandsAlikeAtWholeMultiples) {
  // The first stroke is just under four times as long as wide, the second exactly four times. The
  // third is 60 long, under 72, but reaches 480 raw units at 8x, so the limits have to be counted
  // in units of the writing.
  for (const auto& [length, width] : {std::pair{39, 10}, std::pair{40, 10}, std::pair{60, 12}}) {
    std::vector<std::pair<int, int>> base;
    for (const int k : {1, 2, 4, 8}) {
      _nWritingArea = 100 * k * kAreaParts;
      std::vector<InkPoint> stroke = Line(0, 0, length - 1, width - 1, 9);
      // Scaling comes after the rounding in Line. With length 39 the second x is 38 / 8 = 4, which
      // becomes 32 at 8x; a line drawn between the scaled ends would have 38 there and not be a
      // true copy.
      for (InkPoint& p : stroke) p = {static_cast<i16>(k * p.x), static_cast<i16>(k * p.y)};
      InkC ink = Ink({stroke});
      RCCONTEXT rc = Ctx(RM_JASO_VOWEL);
      ASSERT_EQ(PREP_Preprocessing(&rc, &ink), 1);
      std::vector<std::pair<int, int>> got;
      for (int i = 0; i < ink.nPoints; ++i) got.emplace_back(ink.points[i].x, ink.points[i].y);
      // The aspect rides along as one more pair, so a single comparison covers it too.
      got.emplace_back(_udPrepData.aspect, 0);
      if (k == 1) base = got;
      EXPECT_EQ(got, base) << length << " x " << width << " at " << k << "x";
    }
  }
  _nWritingArea = 0;
}

// The second stroke crosses the first and gives the box its other dimension, so the long stroke
// spans the full 71 units of the frame on its own axis.
TEST(HangulPrep, StraightStrokeKeepsItsEndsAndSamplesEvenly) {
  const struct {
    const char* what;
    Strokes strokes;
    u8 type;
  } cases[] = {
      {"a rightward stroke", {Line(0, 50, 300, 50, 60), Line(150, 0, 150, 100, 2)}, kPieceHorizontal},
      {"a downward stroke", {Line(50, 0, 50, 300, 60), Line(0, 150, 100, 150, 2)}, kPieceVertical},
  };
  for (const auto& c : cases) {
    InkC ink = Ink(c.strokes);
    RCCONTEXT rc = Ctx(0);
    ASSERT_EQ(PREP_Preprocessing(&rc, &ink), 1) << c.what;
    ASSERT_EQ(StrokePoints(_udPrepData, 0), 2) << c.what;
    EXPECT_EQ(_udPrepData.sourceIndex[0], 0) << c.what;
    EXPECT_EQ(_udPrepData.sourceIndex[1], 59) << c.what;
    ASSERT_EQ(PREP_SameIntervalSampling(&ink, &_udPrepData, &_udSampling), 1) << c.what;
    const int n = StrokePoints(_udSampling, 0);
    EXPECT_GE(n, 7) << c.what;
    EXPECT_LE(n, 9) << c.what;
    for (int k = 0; k + 1 < n; ++k) {
      const int dx = _udSampling.xy[k + 1][0] - _udSampling.xy[k][0];
      const int dy = _udSampling.xy[k + 1][1] - _udSampling.xy[k][1];
      // Along an axis a step of 8 passes with 64 and a step of 7 fails with 49. At most eight
      // steps of 8 fit in 71 units, hence the upper limit of nine points.
      EXPECT_GT(dx * dx + dy * dy, 61) << c.what << " piece " << k;
      EXPECT_EQ(_udSampling.pointType[k], c.type) << c.what << " piece " << k;
    }
    // A type belongs to the piece that starts at its point, and no piece starts at a stroke's last
    // point.
    EXPECT_EQ(_udSampling.pointType[n - 1], kPieceNone) << c.what;
    EXPECT_EQ(_udSampling.nPoints, _udSampling.strokeStart[2]);
  }
}

// A dot has no direction, so its type must come from its place in the box, which the diagonal
// stroke fixes at 0 to 100 both ways. Doubling the point gives the stroke one piece to carry that
// type.
TEST(HangulPrep, DotBecomesTwoEqualPointsTypedByPlace) {
  const struct {
    const char* what;
    InkPoint dot;
    u8 type;
  } cases[] = {
      {"a dot in the middle is typed both ways", {50, 50}, kPieceBoth},
      {"a dot at the top right is horizontal", {100, 10}, kPieceHorizontal},
  };
  for (const auto& c : cases) {
    InkC ink = Ink({Line(0, 0, 100, 100, 20), {c.dot}});
    RCCONTEXT rc = Ctx(0);
    ASSERT_EQ(PREP_Preprocessing(&rc, &ink), 1) << c.what;
    ASSERT_EQ(StrokePoints(_udPrepData, 1), 2) << c.what;
    ASSERT_EQ(PREP_SameIntervalSampling(&ink, &_udPrepData, &_udSampling), 1) << c.what;
    const int at = _udSampling.strokeStart[1];
    ASSERT_EQ(StrokePoints(_udSampling, 1), 2) << c.what;
    EXPECT_EQ(_udSampling.xy[at][0], _udSampling.xy[at + 1][0]) << c.what;
    EXPECT_EQ(_udSampling.xy[at][1], _udSampling.xy[at + 1][1]) << c.what;
    EXPECT_EQ(_udSampling.pointType[at], c.type) << c.what;
  }
}

TEST(HangulPrep, SmallZigzagsCancelAndSharpOnesAreCorners) {
  // Swings of 8 ink units in a box 201 wide are under 3 frame units.
  InkC small = Ink({Zigzag(100, 108, 0, 4, 51), Line(0, 0, 200, 0, 10)});
  RCCONTEXT rc = Ctx(0);
  ASSERT_EQ(PREP_Preprocessing(&rc, &small), 1);
  EXPECT_EQ(StrokePoints(_udPrepData, 0), 2);
  InkC sharp = Ink({Zigzag(0, 200, 0, 40, 6)});
  ASSERT_EQ(PREP_Preprocessing(&rc, &sharp), 1);
  // Both ends and the four corners between them remain.
  EXPECT_EQ(StrokePoints(_udPrepData, 0), 6);
}

// Stroke 0 goes 5 units left and then 45 right, so its first point is dropped and the rest of the
// record moves down one place. Points, sources and stroke starts have to move together: source 3,
// the start of stroke 1, ends up at index 2.
TEST(HangulPrep, FoldedBackFirstLegIsAHook) {
  PREPDATA p{};
  p.nStrokes = 2;
  const u8 xy[][2] = {{20, 30}, {15, 30}, {60, 30}, {10, 10}, {10, 60}, {40, 60}};
  std::memcpy(p.xy, xy, sizeof xy);
  for (int k = 0; k < 6; ++k) p.sourceIndex[k] = static_cast<u16>(k);
  p.strokeStart[1] = 3;
  p.strokeStart[2] = 6;
  p.nPoints = 6;
  PREP_RemoveHook(&p);
  EXPECT_EQ(p.nPoints, 5);
  EXPECT_EQ(p.strokeStart[1], 2);
  EXPECT_EQ(p.strokeStart[2], 5);
  EXPECT_EQ(p.xy[0][0], 15);
  EXPECT_EQ(p.sourceIndex[2], 3) << "the second stroke, a corner, keeps its three points";
}

// The start test judges the leg from a to b, the end test the leg from b to c. The first two rows
// differ only in the way the 5 unit leg runs, against the stroke or along it, which shows that
// shortness alone does not make a hook.
TEST(HangulPrep, HookTestsByDirection) {
  const struct {
    const char* what;
    u8 a[2], b[2], c[2];
    bool start, end;
  } cases[] = {
      {"a short leg folded back before a rightward stroke", {20, 30}, {15, 30}, {60, 30}, true, false},
      {"a short leg along the stroke is no hook", {10, 30}, {15, 30}, {60, 30}, false, false},
      {"a downward stroke ending in a short flick back up", {30, 0}, {30, 40}, {30, 35}, false, true},
      {"a rightward stroke ending in a short flick back", {0, 30}, {40, 30}, {35, 30}, false, true},
      {"a corner with a long leg is no hook", {0, 30}, {40, 30}, {40, 60}, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PREP_RemoveStartHook(c.a, c.b, c.c), c.start ? 1 : 0) << c.what;
    EXPECT_EQ(PREP_RemoveEndHook(c.a, c.b, c.c, 3), c.end ? 1 : 0) << c.what;
  }
}

TEST(HangulPrep, LimitsRefuseTheCharacterOrJaso) {
  RCCONTEXT rc = Ctx(0);
  // Three strokes of 40 sharp swings: 120 segmentation points.
  InkC many = Ink({Zigzag(0, 200, 0, 40, 40), Zigzag(0, 200, 0, 40, 40), Zigzag(0, 200, 0, 40, 40)});
  EXPECT_EQ(PREP_Preprocessing(&rc, &many), 0);
  // One stroke of 120 sharp swings overflows the turn list.
  InkC turns = Ink({Zigzag(0, 200, 0, 10, 120)});
  EXPECT_EQ(PREP_Preprocessing(&rc, &turns), 0);
  // Twenty-one long diagonals sample to more than 100 points.
  Strokes diagonals;
  for (int k = 0; k < 21; ++k) diagonals.push_back(Line(0, 0, 300, 300, 23));
  InkC longInk = Ink(diagonals);
  // A straight diagonal keeps just its two ends, so 21 of them make 42 segmentation points and
  // pass here. The limit is met in the sampling, which fills in points along the strokes.
  ASSERT_EQ(PREP_Preprocessing(&rc, &longInk), 1);
  EXPECT_EQ(PREP_SameIntervalSampling(&longInk, &_udPrepData, &_udSampling), 0);
  JASOSAMPLE js;
  EXPECT_EQ(PREP_SameIntervalJasoSampling(&longInk, &_udPrepData, 0, 3, &js), 1);
  EXPECT_EQ(PREP_SameIntervalJasoSampling(&longInk, &_udPrepData, 0, 5, &js), 0) << "more than 40 points";
  // The type is an input: PREP_NormalizeJaso chooses the frame by it, so it must be set before the
  // call.
  js.type = kJasoInitial;
  EXPECT_EQ(PREP_NormalizeJaso(&_udPrepData, 0, 8, &js), 1);
  EXPECT_EQ(PREP_CopyChosungSameInterval(&_udPrepData, 0, &js), 0);
  EXPECT_EQ(PREP_CopyChosungSameInterval(&_udPrepData, 41, &js), 0);
  // The second argument counts points from the start of the record. Four points are two diagonals,
  // hence two strokes; 0 is refused, and so is 41, though the record holds 42.
  EXPECT_EQ(PREP_CopyChosungSameInterval(&_udPrepData, 4, &js), 1);
  EXPECT_EQ(js.nStrokes, 2);
  EXPECT_EQ(js.type, kJasoInitial);
}

TEST(HangulPrep, BadInkIsRefused) {
  RCCONTEXT rc = Ctx(0);
  InkC empty{};
  EXPECT_EQ(PREP_Preprocessing(&rc, &empty), 0);
  InkC holed = Ink({Line(0, 0, 10, 10, 3), Line(0, 10, 10, 0, 3)});
  // With both starts at 0, stroke 0 runs from 0 to 0 and stroke 1 takes over all six points.
  holed.strokeStart[1] = 0;  // an empty first stroke
  EXPECT_EQ(PREP_Preprocessing(&rc, &holed), 0);
  EXPECT_EQ(PREP_Preprocessing(&rc, nullptr), 0);
  PREPDATA seg{};
  seg.nStrokes = 1;
  seg.strokeStart[1] = 2;
  seg.sourceIndex[1] = 400;  // past the ink's points
  InkC ink = Ink({Line(0, 0, 10, 10, 3)});
  EXPECT_EQ(PREP_SameIntervalSampling(&ink, &seg, &_udSampling), 0);
}

// The two points are opposite corners of the jaso's box, so the second one shows the scaled size.
// The same 64 by 4 shape stays 64 by 4 as a horizontal vowel but becomes 41 by 23 as an initial.
TEST(HangulPrep, JasoFramesByType) {
  PREPDATA p{};
  p.nStrokes = 1;
  p.nPoints = 2;
  p.strokeStart[1] = 2;
  const struct {
    const char* what;
    u8 type;
    u8 a[2], b[2];
    u8 bx, by;
  } cases[] = {
      {"a thin vertical vowel keeps its proportions", kJasoVertVowel, {10, 0}, {12, 41}, 2, 41},
      {"a flat horizontal vowel keeps its proportions", kJasoHorzVowel, {0, 10}, {64, 14}, 64, 4},
      {"an initial fills its frame", kJasoInitial, {0, 10}, {64, 14}, 41, 23},
  };
  for (const auto& c : cases) {
    std::memcpy(p.xy[0], c.a, 2);
    std::memcpy(p.xy[1], c.b, 2);
    JASOSAMPLE js{};
    js.type = c.type;
    ASSERT_EQ(PREP_NormalizeJaso(&p, 0, 1, &js), 1) << c.what;
    EXPECT_EQ(js.xy[1][0], c.bx) << c.what;
    EXPECT_EQ(js.xy[1][1], c.by) << c.what;
  }
  JASOSAMPLE bad{};
  bad.type = 4;
  EXPECT_EQ(PREP_NormalizeJaso(&p, 0, 1, &bad), 0);
}

}  // namespace
