/*
 * Pins the angle helpers and the restoring of proportions on small points whose results can be
 * worked out by hand. Angles are in degrees with y growing downwards, so a move to a smaller y
 * points up, at 90.
 */
#include <gtest/gtest.h>

#include "hangul/pair_angle.h"

namespace {

struct TwoPtCase {
  const char* what;
  u8 a[2], b[2];
  i16 want;
};

// Slopes between two steps land on a multiple of five: 1 up over 10 across is 5.7 degrees and
// gives 5. A hair below the right gives 360, not 0.
TEST(PairAngle, DirectionOfAVectorInFiveDegreeSteps) {
  const TwoPtCase cases[] = {
      {"two equal points point down", {5, 5}, {5, 5}, 270},
      {"straight up is 90", {5, 9}, {5, 1}, 90},
      {"right and slightly up is 5", {0, 10}, {10, 9}, 5},
      {"right and a hair down is 360", {0, 0}, {100, 1}, 360},
      {"left is 180", {10, 0}, {0, 0}, 180},
      {"left and down by one is 185", {20, 0}, {0, 2}, 185},
      {"up-left diagonal is 135", {10, 10}, {0, 0}, 135},
  };
  for (const auto& c : cases) EXPECT_EQ(PAIR_TwoPtAngle(c.a, c.b, 1), c.want) << c.what;
  // The last argument tells the width of the coordinates, 1 for bytes and 2 for 16-bit words. The
  // value 3 gives the same 270 as two equal points.
  const u16 a16[2] = {0, 300}, b16[2] = {1000, 200};
  EXPECT_EQ(PAIR_TwoPtAngle(a16, b16, 2), 5) << "16-bit points";
  EXPECT_EQ(PAIR_TwoPtAngle(a16, b16, 3), 270) << "an unknown kind";
}

// In the cases below, arms equals the direction from b to c, less that from a to b, plus 180,
// taken round 360. Right then up is 90 - 0 + 180 = 270.
struct ThreePtCase {
  const char* what;
  u8 a[2], b[2], c[2];
  i16 turn, arms;
};

TEST(PairAngle, TurnsFoldLargeTurnsPositiveAndArmsMeetAtB) {
  const ThreePtCase cases[] = {
      {"right then up turns 90", {0, 10}, {10, 10}, {10, 0}, 90, 270},
      {"right then down also folds to 90", {0, 0}, {10, 0}, {10, 10}, 90, 90},
      {"straight on", {0, 0}, {10, 0}, {20, 0}, 0, 180},
      {"a coinciding pair gives no turn", {0, 0}, {0, 0}, {20, 0}, 0, 270},
      {"a hairpin", {0, 0}, {10, 0}, {0, 0}, 180, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PAIR_ThreePtAngleB(c.a, c.b, c.c), c.turn) << c.what;
    EXPECT_EQ(PAIR_DirectionAngle(c.a, c.b, c.c), c.arms) << c.what;
  }
  const u16 a[2] = {0, 10}, b[2] = {10, 10}, c[2] = {10, 0};
  EXPECT_EQ(PAIR_ThreePtAngle(a, b, c), 90);
}

TEST(PairAngle, RestoreGivesBackTheWrittenProportions) {
  u8 p[2][2] = {{0, 0}, {71, 71}};
  const InkRect wide = {0, 0, 199, 99};  // 200 wide, 100 high
  // The box is twice as wide as high, so equal coordinates come back with y at half of x, 35
  // against 70.
  RestoreOrgXYScaleB(p, 2, &wide);
  EXPECT_EQ(p[1][0], 70);
  EXPECT_EQ(p[1][1], 35);
  i16 q[2][2] = {{0, 0}, {71, 71}};
  RestoreOrgXYScale(q, 2, &wide);
  EXPECT_EQ(q[1][0], 70);
  EXPECT_EQ(q[1][1], 35);
  const InkRect inside_out = {10, 10, 0, 0};
  RestoreOrgXYScaleB(p, 2, &inside_out);  // must not divide by zero
  RestoreOrgXYScaleB(p, 0, &wide);
}

}  // namespace
