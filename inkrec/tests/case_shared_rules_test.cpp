/*
 * Shows pair and confirm rules hand-made strokes and checks which letter each one answers. Whole
 * letters come first, then strokes that differ by one unit around a threshold, then rules that
 * read the resampled stroke, the ink box or the ink points. Several rules answer the current top
 * candidate when they cannot decide, so SetTop20 has to run before them. The top table, the
 * resampled stroke and _cvtData are shared globals, and each test sets the ones it relies on
 * before calling a rule.
 */
#include <gtest/gtest.h>

#include "core/features.h"
#include "core/top20.h"
#include "disambig/case_shared.h"
#include "support/drawn_letter.h"
#include "support/drawn_rule_case.h"
#include "support/fet_fixture.h"

namespace {

// Points are {x, y} with y growing downwards, and each inner brace is one pen stroke. kL, for
// example, falls from y 0 to y 100 at x 25 and then runs right to x 80.
const DrawnLetter kE = Draw({{{20, 60}, {80, 55}, {70, 25}, {45, 20}, {20, 40}, {20, 80}, {45, 100}, {80, 90}}});
const DrawnLetter kL = Draw({{{25, 0}, {25, 100}, {80, 100}}});
const DrawnLetter kN = Draw({{{20, 20}, {20, 100}, {20, 50}, {40, 25}, {65, 25}, {80, 45}, {80, 100}}});
const DrawnLetter kD = Draw({{{20, 0}, {20, 100}, {20, 0}, {70, 15}, {85, 50}, {70, 85}, {20, 100}}});
const DrawnLetter kO = Draw({{{50, 0}, {15, 30}, {20, 80}, {50, 100}, {80, 75}, {85, 25}, {50, 0}}});
const DrawnLetter kG = Draw({{{80, 20}, {50, 0}, {15, 30}, {15, 75}, {50, 100}, {80, 80}, {80, 55}, {55, 55}}});
const DrawnLetter kH = Draw({{{20, 0}, {20, 100}, {20, 60}, {40, 45}, {65, 45}, {80, 60}, {80, 100}}});
const DrawnLetter kB = Draw({{{20, 0}, {20, 100}, {20, 60}, {50, 45}, {75, 70}, {50, 100}, {20, 95}}});
// The drawings ending in 2 lift the pen after the stem, for the rules that expect two strokes.
// Where the one-stroke kN goes back up its stem, kN2 starts a new stroke at {20, 50}.
const DrawnLetter kD2 = Draw({{{20, 0}, {20, 100}}, {{20, 0}, {70, 15}, {85, 50}, {70, 85}, {20, 100}}});
const DrawnLetter kN2 = Draw({{{20, 20}, {20, 100}}, {{20, 50}, {40, 25}, {65, 25}, {80, 45}, {80, 100}}});
const DrawnLetter kM2 = Draw({{{15, 100}, {15, 0}}, {{15, 0}, {45, 70}, {75, 0}, {75, 100}}});
const DrawnLetter kB2 = Draw(
    {{{20, 0}, {20, 100}}, {{20, 0}, {70, 5}, {75, 25}, {60, 48}, {20, 50}, {75, 55}, {80, 80}, {65, 100}, {20, 100}}});
// The middle top of this 'w' stays below where the last arm ends.
const DrawnLetter kW = Draw({{{10, 0}, {30, 100}, {50, 80}, {70, 100}, {90, 0}}});
const DrawnLetter kU = Draw({{{20, 20}, {20, 80}, {35, 100}, {65, 100}, {80, 80}, {80, 20}, {80, 100}}});

using Rule = i32 (*)(FetStroke*);

// Fits the two-argument rule to the Rule signature. No ink is passed, so the answers for kW and kU
// rest on the feature stroke alone.
i32 WFromU(FetStroke* f) { return pair_w_from_u_1(nullptr, f); }

// Each rule, shown the letters it tells apart, answers the one written.
TEST(CaseSharedRules, DrawnLettersAreToldApart) {
  // pair_o_from_G has no 'G' of its own to answer: it keeps the top, so the expected 'G' appears
  // only because the top is set to it here.
  SetTop20({'G'});
  ExpectDrawnAnswers({
      {"e_from_L: e", pair_e_from_L, &kE, 'e'},
      {"e_from_L: L", pair_e_from_L, &kL, 'L'},
      {"n_from_D: n", pair_n_from_D, &kN, 'n'},
      {"n_from_D: D", pair_n_from_D, &kD, 'D'},
      {"o_from_G: o", pair_o_from_G, &kO, 'o'},
      {"o_from_G: G keeps the top", pair_o_from_G, &kG, 'G'},
      {"b_from_h: b", PAIR_b_from_h_4, &kB, 'b'},
      {"b_from_h: h", PAIR_b_from_h_4, &kH, 'h'},
      {"L_from_h: h", pair_L_from_h_1, &kH, 'h'},
      {"L_from_h: L", pair_L_from_h_1, &kL, 'L'},
      {"D_from_n: D", pair_D_from_n_1, &kD2, 'D'},
      {"D_from_n: n", pair_D_from_n_1, &kN2, 'n'},
      {"M_from_n: M", pair_M_from_n_1, &kM2, 'M'},
      {"M_from_n: n", pair_M_from_n_1, &kN2, 'n'},
      {"B_from_n: B", pair_B_from_n_1, &kB2, 'B'},
      {"B_from_n: n", pair_B_from_n_1, &kN2, 'n'},
      {"w_from_u: w", WFromU, &kW, 'w'},
      {"w_from_u: u", WFromU, &kU, 'u'},
  });
}

TEST(CaseSharedRules, AOneStrokeHWithoutALateTopIsCharged) {
  // A copy, because kH is const and the rule takes a pointer it could write through.
  DrawnLetter h = kH;
  // A straight fall has its highest point at the very start, so no later top exists and the charge
  // of 250 applies. kH climbs again to its arch and costs nothing.
  FetStroke falling = MakeFet(FetLine(20, 0, 20, 100));
  EXPECT_EQ(PAIR_confirm_1stk_h_20(h.fet), 0);
  EXPECT_EQ(PAIR_confirm_1stk_h_20(&falling), 250);
}

FetStroke Fet(std::initializer_list<BytePoint> p) { return MakeFet(Pts(p)); }

// An 'e' whose x rises to point 2 and stays level over points 3 and 4: the
// loop from point 2 to point 6 is x6 units narrower than 60.
FetStroke ELoop(u8 x6) {
  // Only x6 varies: 40 makes the loop 60 - 40 = 20 wide, and 41 makes it 19. Points 2 to 4 share x
  // 60, so the width is the same from whichever of them it is measured.
  return Fet({{20, 50},
              {40, 50},
              {60, 45},
              {60, 35},
              {60, 25},
              {50, 15},
              {x6, 15},
              {25, 30},
              {30, 60},
              {40, 70},
              {55, 72},
              {70, 70}});
}

// A stroke level at y 50 but for its lowest point 3 at x 30, ending at x.
FetStroke Foot(u8 x) {
  // The other points share one height, which leaves point 3 as the only possible bottom. With x at
  // 50 the end lies 50 - 30 = 20 to its right, with 51 it lies 21.
  return Fet({{10, 50},
              {20, 50},
              {25, 50},
              {30, 90},
              {35, 50},
              {40, 50},
              {45, 50},
              {46, 50},
              {47, 50},
              {48, 50},
              {49, 50},
              {x, 50}});
}

// Ending in a reversal at point 8 of height y8.
FetStroke LateSpur(u8 y8) {
  // Points 7 and 9 are both {50, 40}, so the stroke goes out to point 8 and comes straight back.
  // Changing y8 moves the tip of that spur and nothing else.
  return Fet({{50, 80},
              {30, 70},
              {20, 60},
              {20, 50},
              {30, 45},
              {40, 42},
              {45, 41},
              {50, 40},
              {60, y8},
              {50, 40},
              {45, 42},
              {40, 44}});
}

TEST(CaseSharedRules, EdgesOfTheThresholds) {
  // Needed for the spur at height 28, where the rule falls back to the top and 'G' is expected.
  SetTop20({'G'});
  struct Edge {
    const char* name;
    Rule rule;
    FetStroke f;
    i32 answer;
  } cases[] = {
      {"a loop exactly 20 wide after a level run is an 'e'", pair_e_from_L, ELoop(40), 'e'},
      {"a loop 19 wide is an 'L'", pair_e_from_L, ELoop(41), 'L'},
      {"a foot exactly 20 right of the bottom is a 'D'", pair_n_from_D, Foot(50), 'D'},
      {"a foot 21 right of the bottom is an 'n'", pair_n_from_D, Foot(51), 'n'},
      {"a spur turning at height 28 keeps the top", pair_o_from_G, LateSpur(28), 'G'},
      {"a spur turning at height 27 is an 'o'", pair_o_from_G, LateSpur(27), 'o'},
      {"no bottom turn among points 4..8 is an 'L'", pair_L_from_h_1, MakeFet(FetLine(20, 0, 20, 100)), 'L'},
  };
  // Each pair of cases changes a single coordinate by one unit, which pins both the limit and the
  // side on which the limit itself falls.
  for (Edge& c : cases) EXPECT_EQ(c.rule(&c.f), c.answer) << c.name;
}

TEST(CaseSharedRules, JAgainstYOnTheResampledStroke) {
  // 'Q' is neither of the letters being told apart, so seeing it as the answer proves that the
  // rule left the top alone.
  SetTop20({'Q'});
  struct JCase {
    const char* name;
    // A plain function pointer from point index to position. The lambdas below convert to it only
    // as long as they capture nothing.
    InkPoint (*at)(int);
    i32 answer;
  } cases[] = {
      {"neighbouring reference points keep the top",
       [](int k) -> InkPoint {
         // The leftmost and rightmost points are 1 and 2, directly next to each other, with no
         // point between them in which a dip could show.
         return k == 1 ? InkPoint{10, 10} : k == 2 ? InkPoint{90, 10} : InkPoint{50, 50};
       },
       'Q'},
      {"a dip between the arms is a 'y'",
       [](int k) -> InkPoint {
         // The arms end at y 10 on both sides, and point 3 between them reaches down to y 70.
         const InkPoint cup[] = {{10, 10}, {20, 40}, {35, 60}, {50, 70}, {65, 60}, {80, 40}, {90, 10}};
         // The tail leaves the right arm down and to the left: point 7 is {87, 15}.
         return k < 7 ? cup[k] : InkPoint{static_cast<i16>(90 - 3 * (k - 6)), static_cast<i16>(10 + 5 * (k - 6))};
       },
       'y'},
      {"a straight top is a 'J'",
       [](int k) -> InkPoint {
         // Points 0 to 7 run level at y 10 from x 10 to x 87. From point 8, at {60, 58}, the stem
         // goes straight down.
         return k <= 7 ? InkPoint{static_cast<i16>(10 + 11 * k), 10} : InkPoint{60, static_cast<i16>(10 + 6 * k)};
       },
       'J'},
  };
  for (const JCase& c : cases) {
    // Has to come before the rule, which is given null for both arguments and so can see only this
    // buffer.
    Buffer24(c.at);
    EXPECT_EQ(pair_J_from_y_1(nullptr, nullptr), c.answer) << c.name;
  }
}

TEST(CaseSharedRules, FourStrokeMIsRejectedOnlyWhenWideAndBent) {
  FetStroke straight[4] = {MakeFet(FetLine(10, 100, 10, 0)), MakeFet(FetLine(10, 0, 50, 60)),
                           MakeFet(FetLine(50, 60, 90, 0)), MakeFet(FetLine(90, 0, 90, 100))};
  // Differs from straight in the last stroke only: it falls to y 50 and then runs left to x 0
  // instead of continuing down.
  FetStroke bent[4] = {straight[0], straight[1], straight[2],
                       Fet({{90, 0},
                            {90, 10},
                            {90, 20},
                            {90, 30},
                            {90, 40},
                            {90, 50},
                            {75, 50},
                            {60, 50},
                            {45, 50},
                            {30, 50},
                            {15, 50},
                            {0, 50}})};
  // For a height of 90 the limit is 90 x 10 / 9 = 100. A width of 99 accepts even the bent
  // strokes, while 100 already counts as wide. The answer 5 is the empty-slot code, not a letter.
  struct MCase {
    const char* name;
    u16 w;
    u16 h;
    FetStroke* f;
    i32 answer;
  } cases[] = {
      {"narrower than 10/9 of its height is an 'M' without looking at the strokes", 99, 90, bent, 'M'},
      {"wide and bent is rejected", 100, 90, bent, 5},
      {"wide and straight is an 'M'", 100, 90, straight, 'M'},
  };
  for (const MCase& c : cases) {
    // Zeroing the box first puts its minimum at the origin, so the maxima set next are the width
    // and height themselves.
    _cvtData.box = {};
    _cvtData.box.maxX = c.w;
    _cvtData.box.maxY = c.h;
    EXPECT_EQ(confirm_MW4(c.f), c.answer) << c.name;
  }
}

// Inks too short to hold two neighbours on each side of their middle third
// are a 'u' unless the feature stroke already showed the middle top.
TEST(CaseSharedRules, ShortInkIsAU) {
  // A level line has no middle top, so the feature stroke cannot settle the answer and the rule
  // must turn to the ink.
  FetStroke flat = MakeFet(FetLine(10, 50, 90, 50));
  for (u16 n : {1, 4, 5}) {
    InkC ink{};
    ink.nStrokes = 1;
    ink.nPoints = n;
    // The heights alternate between 80 and 20, so every inner point is a peak or a dip. The answer
    // is still 'u', which shows that the length decides here and not a lack of turns.
    for (u16 k = 0; k < n; ++k) ink.points[k] = {static_cast<i16>(10 * k), static_cast<i16>(k % 2 == 0 ? 80 : 20)};
    EXPECT_EQ(pair_w_from_u_1(&ink, &flat), 'u') << n << " points";
  }
}

TEST(CaseSharedRules, YAgainstSAndG) {
  // Going right, then turning sharply back left: upward is counter-clockwise.
  auto reversal = [](u8 back_y) {
    // The turn is at point 4, {50, 20}. A back_y of 10 sends the stroke back above that point and
    // 30 sends it back below; the rest of the shape is unchanged.
    return MakeFet(Pts({{10, 20},
                        {20, 20},
                        {30, 20},
                        {40, 20},
                        {50, 20},
                        {20, back_y},
                        {15, 40},
                        {15, 60},
                        {20, 80},
                        {25, 90},
                        {30, 95},
                        {35, 99}}));
  };
  struct YCase {
    const char* name;
    FetStroke f;
    // The top's code, handed to the rule as its third argument. The same stroke is a 'y' against
    // 's' but an 's' against 'q'. Against 'g' the distance from the start matters: the turn lies
    // 50 - 10 = 40 to its right.
    i32 code;
    i32 answer;
  } cases[] = {
      {"a counter-clockwise turn under the top 's' is a 'y'", reversal(10), 's', 'y'},
      {"a clockwise turn is an 's'", reversal(30), 's', 's'},
      {"another top is an 's'", reversal(10), 'q', 's'},
      {"for a 'g', a turn far from the start is a 'y'", reversal(10), 'g', 'y'},
  };
  for (YCase& c : cases) EXPECT_EQ(pair_y_from_s_4(nullptr, &c.f, c.code), c.answer) << c.name;
}

}  // namespace
