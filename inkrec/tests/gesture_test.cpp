/*
 * Checks one-stroke gesture reading at three depths: whole ink through zelRecognizeGesture, the
 * shape tests on hand-made features, and the match against a table of one template. The engine
 * works on globals that outlive a test: _pcvtData, _cvtData, _pFet and the user set. A test
 * therefore sets those it depends on before the call. FeaturesOf is the bridge from ink to
 * features, and it runs Ink2engData before GetFeature because the second reads the buffer that the
 * first fills.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/gesture.h"
#include "core/resample.h"
#include "core/top20.h"
#include "core/user_sets.h"
#include "support/ink_fixture.h"
#include "support/table_builder.h"

namespace {

// Zeroes the whole context and then sets the two fields the gesture tests need. Without RM_GESTURE
// in nRecMode the recogniser returns 0, as RefusesWhatIsNotOneStrokeOfGestureClass shows.
RCCONTEXT GestureMode(u16 nCand = 5) {
  RCCONTEXT c{};
  c.nCand = nCand;
  c.nRecMode = RM_GESTURE | RM_UNICODE;
  return c;
}

// Features of a one-stroke ink as the recogniser computes them.
FetStroke FeaturesOf(const Stroke& s) {
  const RCCONTEXT ctx = GestureMode();
  InkC ink = MakeInkC({s});
  // The pointer must be set first, since both calls below work through it. The feature record is
  // returned by value, so it survives later writes to _pFet[0].
  _pcvtData = &_cvtData;
  EXPECT_EQ(Ink2engData(&ctx, &ink, _pcvtData), 1);
  GetFeature(_pcvtData, _pFet);
  return _pFet[0];
}

// nCoord is fixed at 24, two coordinates for twelve points, so a list should hold twelve. A
// shorter one would leave points at (0, 0) inside the counted range.
FetStroke FromPoints(std::initializer_list<BytePoint> pts) {
  FetStroke f{};
  f.nCoord = 24;
  int i = 0;
  for (BytePoint p : pts) f.xy[i++] = p;
  return f;
}

// x turns back four times while y grows from 20 to 90 without a step back, which sets the scribble
// apart from a plain line.
const Stroke kZigZag = {{10, 20}, {90, 30}, {10, 50}, {90, 60}, {10, 80}, {90, 90}};

TEST(Gesture, OneStrokeGesturesOfTheBuiltInTemplates) {
  struct Case {
    const char* what;
    Stroke ink;
    // A code of 0 means that none of the four editing gestures may come back, not that the call
    // has to return 0.
    u16 code;
  };
  const std::vector<Case> cases = {
      {"a stroke to the left is backspace", Line(190, 100, 10, 102, 12), kGestureBackspace},
      {"a stroke to the right is space", Line(10, 100, 190, 98, 12), kGestureSpace},
      {"down then left is Enter", Concat(Line(180, 20, 180, 160, 8), Line(170, 160, 20, 160, 8)), kGestureEnter},
      {"a scribble is scratch-out", kZigZag, kGestureDelete},
      {"a letter-like loop is no editing gesture", Concat(Line(50, 10, 10, 90, 6), Line(20, 95, 90, 90, 6)), 0},
  };
  for (const Case& c : cases) {
    RCCONTEXT ctx = GestureMode();
    InkC ink = MakeInkC({c.ink});
    _pcvtData = &_cvtData;
    const u16 got = zelRecognizeGesture(&ctx, &ink);
    if (c.code != 0) {
      EXPECT_EQ(got, c.code) << c.what;
    } else {
      // The loop may still match some other gesture, so its code is not pinned but printed on
      // failure.
      EXPECT_TRUE(got != kGestureBackspace && got != kGestureSpace && got != kGestureEnter && got != kGestureDelete)
          << c.what << ": " << got;
    }
  }
}

TEST(Gesture, RefusesWhatIsNotOneStrokeOfGestureClass) {
  RCCONTEXT ctx = GestureMode();
  _pcvtData = &_cvtData;
  // Gesture mode is on and both lines run like the space stroke, so the stroke count is what is
  // left to refuse them.
  InkC two = MakeInkC({Line(10, 100, 190, 100, 12), Line(10, 120, 190, 120, 12)});
  EXPECT_EQ(zelRecognizeGesture(&ctx, &two), 0) << "two strokes";
  InkC one = MakeInkC({Line(10, 100, 190, 100, 12)});
  // The same single stroke is used from here on, and at this point the mode alone changes.
  ctx.nRecMode = RM_LOWER;
  EXPECT_EQ(zelRecognizeGesture(&ctx, &one), 0) << "gestures not asked";
  _pcvtData = nullptr;
  // The mode goes back to gestures so that the null buffer is the one reason left for a 0.
  ctx = GestureMode();
  EXPECT_EQ(zelRecognizeGesture(&ctx, &one), 0) << "no stroke buffer";
  EXPECT_EQ(zelRecognizeGesture(nullptr, &one), 0);
  // The pointer is global, and the later tests on corners and scribbles do not set it themselves.
  _pcvtData = &_cvtData;
}

// GestureConfirm gets a proposed code and the stroke's features, and either hands the code back or
// turns it into 0.
TEST(Gesture, ConfirmationByShape) {
  // y drifts by 3 units while x covers 100, which still passes as level.
  const FetStroke straight = FromPoints({{0, 50},
                                         {9, 50},
                                         {18, 50},
                                         {27, 51},
                                         {36, 51},
                                         {45, 51},
                                         {54, 52},
                                         {63, 52},
                                         {72, 52},
                                         {81, 53},
                                         {90, 53},
                                         {100, 53}});
  // x advances exactly as in the straight stroke, but y jumps 12 units at each step, so a
  // differing result can only come from the waviness.
  const FetStroke wavy = FromPoints({{0, 40},
                                     {9, 52},
                                     {18, 40},
                                     {27, 52},
                                     {36, 40},
                                     {45, 52},
                                     {54, 40},
                                     {63, 52},
                                     {72, 40},
                                     {81, 52},
                                     {90, 40},
                                     {100, 52}});
  struct Case {
    const char* what;
    u16 code;
    u16 flags;
    FetStroke f;
    u16 want;
  };
  // The ink height is taken from the shared buffer and not from the features: the same wavy
  // backspace is refused here at 40 and accepted below at 3.
  _cvtData.box.h = 40;  // taller than a flat stroke
  _pcvtData = &_cvtData;
  const std::vector<Case> cases = {
      {"straight backspace", kGestureBackspace, 0, straight, kGestureBackspace},
      {"straight space", kGestureSpace, 0, straight, kGestureSpace},
      {"wavy backspace", kGestureBackspace, 0, wavy, 0},
      {"wavy space", kGestureSpace, 0, wavy, 0},
      {"a straight stroke is no Enter", kGestureEnter, 0, straight, 0},
      {"codes without a test pass", 5, 0, wavy, 5},
      {"code 0 stays 0", 0, 0, straight, 0},
      {"right arrow needs a level stroke", 0x2192, 0, straight, 0x2192},
      {"right arrow refused when wavy", 0x2192, 0, wavy, 0},
  };
  // Each case is copied, which gives the call a writable stroke while the table stays const.
  for (Case c : cases) EXPECT_EQ(GestureConfirm(c.code, c.flags, &c.f), c.want) << c.what;
  _cvtData.box.h = 3;
  FetStroke w = wavy;
  EXPECT_EQ(GestureConfirm(kGestureBackspace, 0, &w), kGestureBackspace) << "a flat ink may wave";
  // x runs from 0 to 100 and back to 0 with y fixed at 50. The stroke has no waves at all, so its
  // direction is the ground for refusing it.
  FetStroke back = FromPoints({{0, 50},
                               {20, 50},
                               {40, 50},
                               {60, 50},
                               {80, 50},
                               {100, 50},
                               {80, 50},
                               {60, 50},
                               {40, 50},
                               {20, 50},
                               {10, 50},
                               {0, 50}});
  EXPECT_EQ(GestureConfirm(kGestureBackspace, 0, &back), 0) << "x must run one way";
}

// The corner tests are called one by one before GestureConfirm, so a failure shows which of them
// gave way. The flags argument is 1 here, while the shape cases above pass 0.
TEST(Gesture, EnterNeedsACornerAndLegsThatDoNotBow) {
  // Six points go straight down at x 100 and the next six go left at y 100, with the corner at the
  // sixth point.
  const FetStroke corner = FromPoints({{100, 0},
                                       {100, 20},
                                       {100, 40},
                                       {100, 60},
                                       {100, 80},
                                       {100, 100},
                                       {80, 100},
                                       {60, 100},
                                       {40, 100},
                                       {20, 100},
                                       {10, 100},
                                       {0, 100}});
  FetStroke f = corner;
  EXPECT_EQ(IsRightAng(&f), 1);
  EXPECT_EQ(IsVerticalEnter(&f), 1);
  EXPECT_EQ(GestureConfirm(kGestureEnter, 1, &f), kGestureEnter);
  // The downward leg bows out by 30 % of its length.
  FetStroke bowed = FromPoints({{70, 0},
                                {85, 15},
                                {95, 30},
                                {100, 45},
                                {90, 65},
                                {80, 85},
                                {70, 100},
                                {55, 100},
                                {40, 100},
                                {25, 100},
                                {10, 100},
                                {0, 100}});
  // Both ends of the leg lie at x 70, while its middle reaches x 100 at y 45: 30 units out over a
  // height of 100.
  EXPECT_EQ(IsVerticalEnter(&bowed), 0);
  EXPECT_EQ(GestureConfirm(kGestureEnter, 1, &bowed), 0);
}

TEST(Gesture, ScribbleAndCheckShapes) {
  // x crosses the full 90 units at each of the eleven steps, and y keeps growing, from 10 to 90.
  FetStroke zig = FromPoints({{0, 10},
                              {90, 15},
                              {0, 25},
                              {90, 30},
                              {0, 40},
                              {90, 45},
                              {0, 55},
                              {90, 60},
                              {0, 70},
                              {90, 75},
                              {0, 85},
                              {90, 90}});
  EXPECT_EQ(isGestureDelete(&zig), 1);
  // In a plain diagonal neither coordinate turns back, so it serves as the counterexample.
  FetStroke line = FromPoints({{0, 0},
                               {9, 9},
                               {18, 18},
                               {27, 27},
                               {36, 36},
                               {45, 45},
                               {54, 54},
                               {63, 63},
                               {72, 72},
                               {81, 81},
                               {90, 90},
                               {100, 100}});
  EXPECT_EQ(isGestureDelete(&line), 0);
  // The highest point last: the walk must stay within the stroke.
  FetStroke check = FromPoints({{0, 60},
                                {10, 70},
                                {20, 80},
                                {30, 90},
                                {40, 80},
                                {50, 70},
                                {60, 60},
                                {70, 50},
                                {80, 40},
                                {90, 30},
                                {95, 20},
                                {100, 0}});
  // The stroke goes down to y 90 at the fourth point and then climbs to y 0 at the twelfth, the
  // last one filled.
  EXPECT_EQ(isGestureUser1(&check), 1);
}

// A table of one scribble template placed 30 units below the features: a
// distance of exactly 900.
TEST(Gesture, DistanceBandsOfTheTopGesture) {
  const FetStroke zig = FeaturesOf({{0, 0}, {100, 5}, {0, 12}, {100, 17}, {0, 24}, {100, 30}, {0, 35}});
  _pFet[0] = zig;
  // dy moves the template off the ink, and the distance is its square: 30 gives 900 and 24 gives
  // 576, which the labels call 600. want is the returned code and listed the count left in the
  // result list. The two can differ: at 24 the gesture is listed, yet the call returns 0 unless
  // the user set holds its code.
  struct Case {
    const char* what;
    u16 code;
    int dy;
    i32 userSet;
    u16 want;
    i16 listed;
  };
  u16 userCodes[] = {kGestureBackspace};
  const std::vector<Case> cases = {
      {"a scribble at 900 is still scratch-out", kGestureDelete, 30, 0, kGestureDelete, 0},
      {"any other gesture at 900 is nothing", kGestureBackspace, 30, 0, 0, 0},
      {"a perfect match is returned with an empty list", kGestureBackspace, 0, 0, kGestureBackspace, 0},
      {"600 needs the user set", kGestureBackspace, 24, 0, 0, 1},
      {"600 with the code in the user set", kGestureBackspace, 24, 1, kGestureBackspace, 1},
  };
  for (const Case& c : cases) {
    // The table holds one template made from the same features, so the shift is the whole
    // difference between the two. t owns the bytes and has to outlive the call.
    const BuiltTable t = BuildTable({{c.code, 0, {Shifted(zig, 0, c.dy)}}}, false);
    _pwUserCharSet = userCodes;
    // The count switches the set on or off; the pointer stays set even with a count of 0.
    _nUserCharSet = c.userSet;
    RCCONTEXT ctx = GestureMode();
    RCRESULT out{};
    FetStroke f = zig;
    EXPECT_EQ(newTestGesture(&ctx, &f, 1, t.bytes.data() + t.Offset(1), t.counts[0], &out, 0), c.want) << c.what;
    EXPECT_EQ(out.nCand, c.listed) << c.what;
  }
  // userCodes is local to this test, so the global pointer must not outlive it.
  _pwUserCharSet = nullptr;
  _nUserCharSet = 0;
}

}  // namespace
