/*
 * Puts digit shapes to pairwise rules that choose between look-alike digits, and checks the value
 * that comes back. Shapes come in two forms: paths through a few corner points, which Draw turns
 * into what a rule reads, and strokes whose twelve points are set by hand so that one coordinate
 * can sit on either side of a threshold. Tables of cases drive both, so a new check is usually one
 * new row. The last test uses shapes in which a search through the points finds nothing to stop
 * at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/top20.h"
#include "disambig/digits.h"
#include "support/drawn_fet.h"
#include "support/fet_fixture.h"

namespace {

using Rule = i32 (*)(FetStroke*);

// Digits written on a 200 x 200 pad, y growing downward.
const Stroke kThree =
    Through({{30, 25}, {110, 15}, {140, 45}, {110, 85}, {70, 95}, {120, 110}, {145, 150}, {110, 185}, {30, 180}});
// Leans only 4 units left over a fall of 170, so it has neither a bow nor a corner.
const Stroke kOne = Through({{90, 15}, {88, 100}, {86, 185}});
// The bar is exactly level at y = 20 and 120 wide, and the fall after it covers 165.
const Stroke kSeven = Through({{30, 20}, {150, 20}, {90, 185}});
// The flag climbs 30 units over a width of 40 before the stem falls 170. The climb and the short
// width set it apart from the long level bar of kSeven.
const Stroke kOneWithFlag = Through({{60, 45}, {100, 15}, {100, 100}, {100, 185}});
// Runs counter-clockwise on the pad: down the left side, along the bottom and up the right. It
// ends at (105, 18), 5 units across and 3 down from its start, so the loop is nearly closed and
// both ends lie at about the same height, which is the point of the case against 6.
const Stroke kZero =
    Through({{100, 15}, {40, 40}, {30, 100}, {45, 165}, {100, 185}, {155, 160}, {165, 100}, {155, 40}, {105, 18}});
// Drawn as an hourglass, with sharp turns at its four corners.
const Stroke kEight = Through({{150, 20}, {50, 20}, {150, 180}, {50, 180}, {148, 24}});
// Starts below its top, at y = 40 with the top at 15, then winds counter-clockwise round the head
// and comes back to (140, 50) before the stem drops. The cases against 5 and 3 are about that
// start and that winding, so keep both when changing a point.
const Stroke kNine = Through({{140, 40}, {100, 15}, {55, 35}, {55, 75}, {100, 90}, {140, 50}, {140, 120}, {135, 185}});
// Climbs from y = 180 to 110 on the way into its loop and ends at (55, 125), well inside its
// height range of 15 to 180. The cases against 1 and 0 are about the climb and the end.
const Stroke kSix = Through({{140, 15}, {80, 50}, {50, 120}, {70, 180}, {120, 180}, {140, 140}, {110, 110}, {55, 125}});
// Has no stem: the stroke goes down the slant and along the bar. The two-stroke case adds a stem
// at x = 130, which the bar crosses because it runs on to x = 160.
const Stroke kFour = Through({{90, 15}, {30, 120}, {160, 120}});
// Bar first, from its right end, then up to the top and down the stem.
const Stroke kFourInOne = Through({{150, 120}, {30, 120}, {110, 15}, {110, 185}});
// Begins at the right end of the top bar, so its first point is already at the highest y of the
// digit, 20. kNine, its counterpart in the 5 and 9 cases, starts 25 units below its top.
const Stroke kFive = Through({{140, 20}, {60, 20}, {50, 90}, {110, 80}, {145, 130}, {110, 185}, {40, 170}});
// kFive without the right end of its bar, for a 5 whose bar is written as a second stroke. In that
// case body and bar both start at (60, 20).
const Stroke kFiveBody = Through({{60, 20}, {50, 90}, {110, 80}, {145, 130}, {110, 185}, {40, 170}});
// Goes from (40, 50) over the top and turns down on the right, which is clockwise with y growing
// downward, then ends in a level base at y = 180.
const Stroke kTwo = Through({{40, 50}, {90, 15}, {140, 45}, {120, 100}, {40, 180}, {160, 180}});

// Fits a rule that also takes the ink to the Rule signature. DrawnInk() is called in the body,
// which runs only after the argument f has been evaluated, so in the table loop Draw has finished
// before the ink is fetched.
i32 pair_9_from_4_1_ink(FetStroke* f) { return pair_9_from_4_1(&DrawnInk(), f); }

// One row of the drawn table. Strokes are listed in writing order: the two-stroke rows give the
// body first and the bar or stem second.
struct DrawnCase {
  const char* what;
  Rule rule;
  std::vector<Stroke> strokes;
  // The character code of the winning digit, except when a confirming rule refuses. Such a rule
  // has no second digit to name, so its refusal is a plain number: 5 from confirm_numeric_8 here,
  // and 0 from confirm_number_2 in the later table.
  i32 answer;
};

// The same few shapes serve many rules, so moving one point of a shared stroke affects all the
// cases that use it. A rule listed twice here has rows with different answers, so a rule stuck on
// one digit would fail.
TEST(DigitRules, DrawnDigitsAgainstTheirLookAlikes) {
  // In the two-stroke pair for 4 against 9, the stem at x = 130 spans y = 60 to 185 and so crosses
  // the bar at y = 120. The second stroke after the 9 starts at y = 150, below the head, whose
  // lowest point is at 90, so it crosses no bar.
  const std::vector<DrawnCase> cases = {
      {"a two-bowed 3 is a 3, not a 1", pair_3_from_1, {kThree}, '3'},
      {"a plain down stroke is a 1, not a 3", pair_3_from_1, {kOne}, '1'},
      {"a bar then a long down stroke is a 7, not a 1", pair_1_from_7_4, {kSeven}, '7'},
      {"a short flag then a down stroke is a 1 by its corner", pair_1_from_7_4, {kOneWithFlag}, '1'},
      {"a short flag then a down stroke is a 1, not a 7", pair_1_from_7_8, {kOneWithFlag}, '1'},
      {"a level bar after the up-stroke is a 7 at once", pair_1_from_7_10, {kSeven}, '7'},
      {"an oval is a 0, not an 8", pair_0_from_8_4, {kZero}, '0'},
      {"a figure of eight is an 8, not a 0", pair_0_from_8_4, {kEight}, '8'},
      {"a figure of eight is a confirmed 8", confirm_numeric_8, {kEight}, '8'},
      {"an oval is no confirmed 8", confirm_numeric_8, {kZero}, 5},
      {"a 9 with its loop on top stays 9 against the open 4", pair_4_from_9_1_4, {kNine}, '9'},
      {"a 9 closes its loop: a 9, not a 4", pair_9_from_4_1_ink, {kNine}, '9'},
      {"an open 4 is a 4, not a 9", pair_9_from_4_1_ink, {kFour}, '4'},
      {"a 4 in one stroke crossing its bar is a 4, not a 0", pair_4_from_0_2, {kFourInOne}, '4'},
      {"an oval is a 0, not a 4", pair_4_from_0_2, {kZero}, '0'},
      {"an oval ends level with its start: a 0, not a 6", pair_0_from_6_1, {kZero}, '0'},
      {"a 6 ends in the middle: a 6, not a 0", pair_0_from_6_1, {kSix}, '6'},
      {"a 6 turning up into its loop is a 6, not a 1", pair_1_from_6_2, {kSix}, '6'},
      {"a straight down stroke is a 1, not a 6", pair_1_from_6_2, {kOne}, '1'},
      {"an hourglass crossing itself with opposite turns is an 8", pair_0_from_8_2, {kEight}, '8'},
      {"an oval is a 0 by its turns", pair_0_from_8_2, {kZero}, '0'},
      {"a 5 with its bow low is a 5, not a 9", pair_5_from_9_2, {kFive}, '5'},
      {"a 9 is a 9, not a 5", pair_5_from_9_2, {kNine}, '9'},
      {"a 9 starting below its top is a 9, not a 5", pair_9_from_5_2, {kNine}, '9'},
      {"a 5 starting at its top is a 5, not a 9", pair_9_from_5_2, {kFive}, '5'},
      {"a 9 whose head winds counter-clockwise is a 9, not a 3", pair_9_from_3_1, {kNine}, '9'},
      {"a 3 is a 3, not a 7", pair_3_from_7_2, {kThree}, '3'},
      {"a 7 is a 7, not a 3", pair_3_from_7_2, {kSeven}, '7'},
      {"a 9 crosses y = 25 both ways: a 9, not a 7", pair_9_from_7_1, {kNine}, '9'},
      {"a 7 is a 7, not a 9", pair_9_from_7_1, {kSeven}, '7'},
      {"a 2 is a 2, not a 1", pair_1_from_2_2, {kTwo}, '2'},
      {"a straight stroke is a 1, not a 2", pair_1_from_2_2, {kOne}, '1'},
      {"a 9 with a round head is a 9, not a 1", pair_1_from_9_1, {kNine}, '9'},
      {"a plain stroke is a 1, not a 9", pair_1_from_9_1, {kOne}, '1'},
      {"a 9 with a round head is a 9 whichever way it is asked", pair_9_from_1_10, {kNine}, '9'},
      {"a 9 turning back down is a 9, not a 1", pair_9_from_1_8, {kNine}, '9'},
      {"an open 4 is a 4, not a 6", pair_6_from_4_2, {kFour}, '4'},
      {"a loop at the bottom is a 6, not a 4", pair_6_from_4_2, {kSix}, '6'},
      {"a 2 turning clockwise at its top is confirmed", confirm_number_2, {kTwo}, '2'},
      {"an open 4 whose bar crosses the stem is a 4, not a 9",
       pair_4_from_9_2_4,
       {kFour, Through({{130, 60}, {130, 185}})},
       '4'},
      {"a 9 whose stem does not reach across is a 9, not a 4",
       pair_4_from_9_2_4,
       {kNine, Through({{100, 150}, {100, 185}})},
       '9'},
      {"a bar starting near the end of the first stroke makes a 7",
       pair_37_from_5_2,
       {Through({{40, 20}, {40, 90}, {150, 100}}), Through({{150, 20}, {40, 20}})},
       '7'},
      {"a bar starting near the start of the body makes a 5",
       pair_37_from_5_2,
       {kFiveBody, Through({{60, 20}, {150, 20}})},
       '5'},
      {"a closed first stroke of two is an 8, not a 1",
       pair_8_from_1_20,
       {Through({{100, 20}, {40, 60}, {100, 100}, {160, 60}, {105, 22}}), Through({{100, 100}, {100, 180}})},
       '8'},
  };
  for (const DrawnCase& c : cases) {
    // A mismatch is reported with the text of its case and the loop goes on, so one run shows all
    // the failing rows.
    EXPECT_EQ(c.rule(Draw(c.strokes)), c.answer) << c.what;
  }
}

// Counterpart of DrawnCase that holds the points of a single stroke directly, in place of a path
// to be drawn.
struct PointCase {
  const char* what;
  Rule rule;
  FetPoints points;
  i32 answer;
};

// Strokes whose twelve points are placed by hand, to sit on the thresholds.
TEST(DigitRules, ThresholdsOnHandPlacedPoints) {
  // Several rows come in pairs that differ in one number; points count from 0. The strokes for 0
  // against 6 end at y = 60: with point 2 at 60 that point is the first to reach the end's height,
  // with point 2 at 55 it is point 3. The strokes for 3 against 5 start at y = 10, so point 2 at
  // 21 or 22 makes the drop 11 or 12. In the hourglass, moving point 1 from x = 68 to 69 takes the
  // turn from -1962 to -2000 and the answer from 8 to 0.
  const std::vector<PointCase> cases = {
      {"a diagonal from top right to bottom left is a 1", pair_3_from_1, FetLine(90, 10, 10, 90), '1'},
      {"first point at the end's height is point 2: a 0", pair_0_from_6_1,
       Pts({{50, 10},
            {30, 30},
            {20, 60},
            {30, 80},
            {50, 90},
            {70, 80},
            {80, 60},
            {70, 40},
            {50, 50},
            {40, 55},
            {45, 58},
            {50, 60}}),
       '0'},
      {"first point at the end's height is point 3: a 6", pair_0_from_6_1,
       Pts({{50, 10},
            {30, 30},
            {20, 55},
            {30, 80},
            {50, 90},
            {70, 80},
            {80, 60},
            {70, 40},
            {50, 50},
            {40, 55},
            {45, 58},
            {50, 60}}),
       '6'},
      {"a start dropping 11 is a 5", pair_37_from_5_1,
       Pts({{20, 10},
            {20, 15},
            {20, 21},
            {20, 30},
            {20, 40},
            {40, 40},
            {60, 50},
            {60, 70},
            {50, 85},
            {30, 90},
            {20, 88},
            {15, 85}}),
       '5'},
      {"a start dropping 12 is a 3", pair_37_from_5_1,
       Pts({{20, 10},
            {20, 15},
            {20, 22},
            {20, 30},
            {20, 40},
            {40, 40},
            {60, 50},
            {60, 70},
            {50, 85},
            {30, 90},
            {20, 88},
            {15, 85}}),
       '3'},
      {"ends 19 apart close an 8", pair_8_from_1_20, FetLine(10, 10, 10, 29), '8'},
      {"ends 20 apart leave a 1", pair_8_from_1_20, FetLine(10, 10, 10, 30), '1'},
      {"ends 19 apart close an 8 against a 4", pair_8_from_4_4, FetLine(10, 10, 29, 10), '8'},
      {"ends 20 apart leave a 4", pair_8_from_4_4, FetLine(10, 10, 30, 10), '4'},
      {"an hourglass whose top turn measures -1962 is an 8", pair_0_from_8_2,
       Pts({{81, 0},
            {68, 0},
            {19, 0},
            {37, 38},
            {55, 57},
            {72, 85},
            {81, 100},
            {45, 100},
            {19, 100},
            {40, 66},
            {60, 34},
            {80, 3}}),
       '8'},
      {"the same hourglass at -2000 is a 0", pair_0_from_8_2,
       Pts({{81, 0},
            {69, 0},
            {19, 0},
            {37, 38},
            {55, 57},
            {72, 85},
            {81, 100},
            {45, 100},
            {19, 100},
            {40, 66},
            {60, 34},
            {80, 3}}),
       '0'},
      {"leftmost early and no climb back over y = 25 is a 7", pair_9_from_7_1,
       Pts({{30, 10},
            {10, 12},
            {30, 14},
            {60, 16},
            {90, 18},
            {80, 30},
            {70, 45},
            {60, 60},
            {55, 70},
            {50, 80},
            {45, 90},
            {40, 95}}),
       '7'},
      {"five downward steps first are a 7", pair_1_from_7_8,
       Pts({{10, 10},
            {15, 20},
            {20, 30},
            {25, 40},
            {30, 50},
            {35, 60},
            {40, 70},
            {40, 75},
            {60, 80},
            {60, 85},
            {60, 90},
            {60, 95}}),
       '7'},
      {"one rising step then two level ones is a 7", pair_1_from_7_10,
       Pts({{40, 40},
            {50, 20},
            {70, 20},
            {90, 20},
            {80, 40},
            {70, 60},
            {65, 70},
            {60, 80},
            {58, 85},
            {56, 88},
            {54, 92},
            {52, 95}}),
       '7'},
      {"a clockwise start is a 3, not a 9", pair_9_from_3_1,
       Pts({{20, 20},
            {50, 10},
            {70, 25},
            {60, 45},
            {40, 50},
            {60, 55},
            {75, 70},
            {65, 85},
            {45, 92},
            {30, 90},
            {20, 85},
            {15, 80}}),
       '3'},
      {"a counter-clockwise start is a 9, not a 3", pair_9_from_3_1,
       Pts({{70, 20},
            {40, 10},
            {20, 25},
            {30, 45},
            {60, 40},
            {70, 30},
            {72, 50},
            {72, 70},
            {70, 90},
            {70, 92},
            {70, 94},
            {70, 96}}),
       '9'},
      {"a stroke in one column is a 1", pair_1_from_9_1, FetLine(50, 10, 50, 90), '1'},
      {"a stroke in one column is a 1 whichever way it is asked", pair_9_from_1_10, FetLine(50, 10, 50, 90), '1'},
      {"a 2 turning counter-clockwise at point 3 is rejected", confirm_number_2,
       Pts({{10, 10},
            {20, 10},
            {30, 10},
            {40, 10},
            {40, 0},
            {50, 0},
            {60, 0},
            {70, 0},
            {80, 0},
            {90, 0},
            {95, 0},
            {99, 0}}),
       0},
  };
  // The rows on end distance come to 29 - 10 = 19, which closes an 8, and 30 - 10 = 20, which no
  // longer does. The limit holds for a vertical gap as well as a horizontal one.
  for (const PointCase& c : cases) {
    // The second stroke is a level line at y = 50, so a rule that also looks at f[1] finds a
    // stroke inside the array. Both strokes are rebuilt for each row, so nothing a rule might
    // change in them reaches the next one.
    FetStroke f[2] = {MakeFet(c.points), MakeFet(FetLine(10, 50, 90, 50))};
    EXPECT_EQ(c.rule(f), c.answer) << c.what;
  }
}

// Points where the rules would need a point before the first one.
TEST(DigitRules, NoReadBeforeTheFirstPoint) {
  // Falls all the way and never rises: no upward turn, so no 6.
  FetStroke falling[1] = {MakeFet(Pts({{50, 10},
                                       {40, 20},
                                       {30, 30},
                                       {25, 40},
                                       {30, 50},
                                       {40, 60},
                                       {50, 70},
                                       {60, 78},
                                       {65, 84},
                                       {60, 88},
                                       {55, 90},
                                       {50, 92}}))};
  // Each step increases y, from 10 to 92, while x swings left, right and left again much like a 6.
  // A search for an upward turn therefore runs through all the points without a hit, and the rule
  // must still settle on 1.
  EXPECT_EQ(pair_1_from_6_2(falling), '1');
  // No step among 2..5 points downward: the count of tangent points starts
  // at point 1 and the answer stays a 2 for this open zigzag.
  FetStroke level[1] = {MakeFet(Pts({{10, 50},
                                     {25, 45},
                                     {40, 40},
                                     {55, 35},
                                     {70, 30},
                                     {85, 25},
                                     {95, 20},
                                     {80, 50},
                                     {60, 80},
                                     {40, 90},
                                     {70, 90},
                                     {95, 90}}))};
  // From point 0 to point 6 the y value drops by 5 a step, from 50 to 20, so the stroke climbs the
  // pad through the whole range of points 2 to 5. The first step downward leads to point 7, at y =
  // 80.
  EXPECT_EQ(pair_1_from_2_2(level), '2');
}

}  // namespace
