/*
 * Checks the rules that settle a doubt between two similar letters, mostly on letters drawn as
 * short polylines. Draw turns corner points into stroke features, a rule reads these and returns a
 * character code, and tables of rule, strokes and expected answer drive the checks. A rule may
 * fall back on the global candidate list, so SetTop20 runs before the rules are tried. The later
 * tests cover penalties, the B against D rule with its context and ink, and shapes placed right at
 * a threshold.
 */
#include <gtest/gtest.h>

#include "core/features.h"
#include "core/top20.h"
#include "disambig/upper_letters.h"
#include "support/drawn_letter.h"
#include "support/drawn_rule_case.h"
#include "support/fet_fixture.h"

namespace {

// Capitals and their look-alikes, y growing downward.
const DrawnLetter kA1 = Draw({{{10, 100}, {50, 0}, {90, 100}, {70, 55}, {30, 55}}});
// Each inner list is one stroke in pen order. The 'N' ends by going up on the right, while the 'A'
// before it turns back across as its bar.
const DrawnLetter kN1 = Draw({{{20, 100}, {20, 0}, {80, 100}, {80, 0}}});
// Down the stem, back up it, then two bowls. The return to the stem at (20, 50) is the waist that
// kD1 lacks: at that height the 'D' is at its widest, x = 85.
const DrawnLetter kB1 = Draw(
    {{{20, 0}, {20, 100}, {20, 0}, {70, 5}, {75, 25}, {60, 48}, {20, 50}, {75, 55}, {80, 80}, {65, 100}, {20, 100}}});
const DrawnLetter kD1 = Draw({{{20, 0}, {20, 100}, {20, 0}, {70, 15}, {85, 50}, {70, 85}, {20, 100}}});
// Has a stem and upper bowl like kB1, but ends in a leg at (75, 100) where the 'B' comes back to
// the stem at (20, 100).
const DrawnLetter kR1 = Draw({{{20, 0}, {20, 100}, {20, 0}, {60, 5}, {70, 25}, {55, 45}, {20, 50}, {75, 100}}});
const DrawnLetter kK1 = Draw({{{20, 0}, {20, 100}, {20, 70}, {60, 45}, {40, 60}, {25, 70}, {45, 80}, {75, 100}}});
// The bowl leaves the stem at y = 60; that of kD1 starts at the very top.
const DrawnLetter kSmallB = Draw({{{20, 0}, {20, 100}, {20, 60}, {50, 45}, {75, 70}, {50, 100}, {20, 95}}});
const DrawnLetter kP1 = Draw({{{20, 30}, {20, 130}, {20, 30}, {60, 30}, {75, 50}, {60, 70}, {20, 70}}});
const DrawnLetter kC1 = Draw({{{80, 15}, {55, 0}, {25, 10}, {10, 50}, {25, 90}, {55, 100}, {80, 85}}});
const DrawnLetter kL1 = Draw({{{25, 0}, {25, 100}, {80, 100}}});
const DrawnLetter kE3 = Draw({{{20, 0}, {80, 0}}, {{20, 0}, {20, 100}, {80, 100}}, {{20, 50}, {70, 50}}});
// Differs from kE3 only in the second stroke, which stops at the foot of the stem instead of
// running right to (80, 100).
const DrawnLetter kF3 = Draw({{{20, 0}, {80, 0}}, {{20, 0}, {20, 100}}, {{20, 50}, {70, 50}}});
const DrawnLetter kA3 = Draw({{{50, 0}, {15, 100}}, {{50, 0}, {85, 100}}, {{30, 60}, {70, 60}}});
const DrawnLetter kH3 = Draw({{{20, 0}, {20, 100}}, {{80, 0}, {80, 100}}, {{20, 50}, {80, 50}}});
// The middle stroke is drawn second and dips to y = 70. In kH3 the second stroke is the right leg
// and the bar comes last.
const DrawnLetter kM3 = Draw({{{15, 0}, {15, 100}}, {{15, 0}, {50, 70}, {85, 0}}, {{85, 0}, {85, 100}}});
const DrawnLetter kZ1 = Draw({{{15, 0}, {85, 0}, {15, 100}, {85, 100}}});
const DrawnLetter kW1 = Draw({{{10, 20}, {30, 100}, {50, 40}, {70, 100}, {90, 20}}});
const DrawnLetter kCapW = Draw({{{10, 0}, {30, 100}, {50, 30}, {70, 100}, {90, 0}}});
const DrawnLetter kD2 = Draw({{{20, 0}, {20, 100}}, {{20, 0}, {70, 15}, {85, 50}, {70, 85}, {20, 100}}});
// This bowl meets the stem at its middle, (20, 50), and that of kD2 at its foot, (20, 100).
const DrawnLetter kP2 = Draw({{{20, 0}, {20, 100}}, {{20, 0}, {70, 5}, {75, 25}, {60, 45}, {20, 50}}});
const DrawnLetter kR2 = Draw({{{20, 0}, {20, 100}}, {{20, 0}, {60, 5}, {70, 25}, {55, 45}, {20, 50}, {75, 100}}});
const DrawnLetter kH2 = Draw({{{20, 0}, {20, 100}}, {{20, 55}, {80, 55}, {80, 0}, {80, 100}}});
const DrawnLetter kJ1 = Draw({{{50, 0}, {50, 80}, {35, 100}, {15, 85}}});
const DrawnLetter kS1 = Draw({{{80, 10}, {50, 0}, {20, 20}, {50, 50}, {80, 75}, {50, 100}, {20, 90}}});
const DrawnLetter kT1 = Draw({{{15, 0}, {85, 0}, {50, 0}, {50, 100}}});
// Bar and stem are joined by going back from (85, 0) to (50, 0), as in kT1; the hook ending at
// (15, 90) makes it a 'J'.
const DrawnLetter kTJ1 = Draw({{{15, 0}, {85, 0}, {50, 0}, {50, 85}, {35, 100}, {15, 90}}});
const DrawnLetter kT2 = Draw({{{15, 0}, {85, 0}}, {{50, 0}, {50, 100}}});
const DrawnLetter kJ2 = Draw({{{15, 0}, {85, 0}}, {{50, 0}, {50, 85}, {35, 100}, {15, 90}}});
const DrawnLetter kU1 = Draw({{{20, 0}, {20, 70}, {35, 100}, {65, 100}, {80, 70}, {80, 0}}});
const DrawnLetter kV1 = Draw({{{20, 0}, {50, 100}, {80, 0}}});
const DrawnLetter kY2 = Draw({{{15, 0}, {50, 50}, {50, 100}}, {{85, 0}, {50, 50}}});
// Written from the right arm, the first stroke bows the other way.
const DrawnLetter kY2Right = Draw({{{95, 0}, {50, 40}, {50, 100}}, {{5, 0}, {50, 40}}});
// A 'G' whose bar ends drawn to the right.
const DrawnLetter kG1 =
    Draw({{{80, 20}, {50, 0}, {15, 30}, {15, 75}, {50, 100}, {80, 80}, {80, 55}, {55, 55}, {90, 55}}});
const DrawnLetter kSmallA =
    Draw({{{75, 30}, {50, 20}, {20, 40}, {20, 70}, {50, 85}, {75, 60}, {75, 20}, {75, 90}, {85, 100}}});
const DrawnLetter kE1 = Draw({{{80, 0}, {20, 0}, {20, 50}, {60, 50}, {20, 50}, {20, 100}, {80, 100}}});
// Has a round body like kSmallA, but the tail runs straight down to y = 130 instead of turning
// right at 100.
const DrawnLetter kQ1 = Draw({{{75, 30}, {45, 20}, {20, 40}, {30, 65}, {75, 60}, {75, 20}, {75, 130}}});
const DrawnLetter kI2 = Draw({{{50, 30}, {50, 100}}, {{50, 0}, {51, 2}}});

// Fixes the second argument so that the rule fits the one-argument pointer type of the tables. A
// round stroke is answered with 'c', not with the 'C' passed in.
i32 LFromC(FetStroke* f) { return pair_L_from_C_1(f, 'C'); }

// Each rule, shown the letters it tells apart, answers the one written.
TEST(UpperRules, DrawnLettersAreToldApart) {
  // 'Q' is none of the answers expected below, so a rule that gives up and returns the first
  // candidate cannot pass by luck.
  SetTop20({'Q'});
  // Most rules appear twice, once for each letter, so one that gave the same answer for every
  // shape would fail. The case of an answer is the rule's own: the drawn capital K gives 'k' and
  // the S gives 's'.
  ExpectDrawnAnswers({
      {"N_from_A: A", pair_N_from_A_1, &kA1, 'A'},
      {"N_from_A: N", pair_N_from_A_1, &kN1, 'N'},
      {"B_from_R: B", pair_B_from_R_2, &kB1, 'B'},
      {"B_from_R: R", pair_B_from_R_2, &kR1, 'R'},
      {"b_from_D: b", pair_b_from_D_1, &kSmallB, 'b'},
      {"b_from_D: D", pair_b_from_D_1, &kD1, 'D'},
      {"L_from_C: L", LFromC, &kL1, 'L'},
      {"L_from_C: c", LFromC, &kC1, 'c'},
      {"p_from_D: p", pair_p_from_D_1, &kP1, 'p'},
      {"p_from_D: D", pair_p_from_D_1, &kD1, 'D'},
      {"E_from_F: E", pair_E_from_F_1, &kE3, 'E'},
      {"E_from_F: F", pair_E_from_F_1, &kF3, 'F'},
      {"A_from_H: A", pair_A_from_H_1, &kA3, 'A'},
      {"A_from_H: H", pair_A_from_H_1, &kH3, 'H'},
      {"Z_from_I: Z", pair_Z_from_I_1, &kZ1, 'Z'},
      {"H_from_M: M", pair_H_from_M_1, &kM3, 'M'},
      {"H_from_M: H", pair_H_from_M_1, &kH3, 'H'},
      {"W_from_N: w", pair_W_from_N_1, &kW1, 'w'},
      {"W_from_N: N", pair_W_from_N_1, &kN1, 'N'},
      {"D_from_P: D", pair_D_from_P_1, &kD2, 'D'},
      {"D_from_P: P", pair_D_from_P_1, &kP2, 'P'},
      {"K_from_R: k", pair_K_from_R_1, &kK1, 'k'},
      {"K_from_R: R", pair_K_from_R_1, &kR1, 'R'},
      {"H_from_R: H", pair_H_from_R_3, &kH2, 'H'},
      {"H_from_R: R", pair_H_from_R_3, &kR2, 'R'},
      {"J_from_S: J", pair_J_from_S_1, &kJ1, 'J'},
      {"J_from_S: s", pair_J_from_S_1, &kS1, 's'},
      {"T_from_J_1: T", pair_T_from_J_1, &kT1, 'T'},
      {"T_from_J_1: J", pair_T_from_J_1, &kTJ1, 'J'},
      {"T_from_J_2: T", pair_T_from_J_2, &kT2, 'T'},
      {"T_from_J_2: J", pair_T_from_J_2, &kJ2, 'J'},
      {"U_from_V: U", pair_U_from_V_1, &kU1, 'U'},
      {"U_from_V: v", pair_U_from_V_1, &kV1, 'v'},
      {"U_from_W: U", pair_U_from_W_1, &kU1, 'U'},
      {"U_from_W: W", pair_U_from_W_1, &kCapW, 'W'},
      {"Y_from_J: Y", pair_Y_from_J_2, &kY2, 'Y'},
      {"a_from_G: G", pair_a_from_G_1, &kG1, 'G'},
      {"a_from_G: a", pair_a_from_G_1, &kSmallA, 'a'},
      {"q_from_E: E", pairU_q_from_E_1, &kE1, 'E'},
      {"q_from_E: q", pairU_q_from_E_1, &kQ1, 'q'},
      {"i_from_Y: Y", pair_i_from_Y_2, &kY2Right, 'Y'},
      {"i_from_Y: i", pair_i_from_Y_2, &kI2, 'i'},
  });
}

// Penalties: a straight first stroke costs nothing, a bent one is charged.
TEST(UpperRules, StrokeCountConfirmationsChargeABentFirstStroke) {
  DrawnLetter h = kH3;
  DrawnLetter z = kZ1;
  EXPECT_EQ(PAIR_confirm_3stk_H(h.fet), 0);
  // The 'Z' is a single zigzag and serves as the bent first stroke. The same bend costs 1500 when
  // confirming an 'H' and 1000 for an 'M'.
  EXPECT_EQ(PAIR_confirm_3stk_H(z.fet), 1500);
  EXPECT_EQ(PAIR_confirm_2stk_M(h.fet), 0);
  EXPECT_EQ(PAIR_confirm_2stk_M(z.fet), 1000);
}

// Drops only the lower-case request and keeps the rest of LetterContext, so a different answer
// under the two contexts comes from that request alone.
RCCONTEXT UpperOnly() {
  RCCONTEXT c = LetterContext();
  c.nRecMode &= ~RM_LOWER;
  return c;
}

// One stroke: the pinched waist of a 'B' is found on the resampled stroke;
// without it the answer is 'D', or the 'b' test when lower case is asked.
TEST(UpperRules, BAgainstDByStrokeCountAndRequestedCase) {
  SetTop20({'D'});
  const RCCONTEXT upper = UpperOnly();
  const RCCONTEXT both = LetterContext();
  // kSmallB is listed twice with the same shape: only the context turns its answer from 'D' into
  // 'b'.
  struct BCase {
    const char* name;
    const DrawnLetter* letter;
    const RCCONTEXT* ctx;
    i32 answer;
  } cases[] = {
      {"a one-stroke B", &kB1, &upper, 'B'},
      {"a one-stroke D", &kD1, &upper, 'D'},
      {"a 'b' with only upper case asked", &kSmallB, &upper, 'D'},
      {"a 'b' with lower case asked", &kSmallB, &both, 'b'},
      {"a two-stroke D", &kD2, &upper, 'D'},
  };
  for (const BCase& c : cases) {
    // Resampling changes the letter in place, so it needs a copy of the shared constant. It has to
    // come before the rule, which looks for the waist on the resampled points.
    DrawnLetter d = *c.letter;
    Resample24(d);
    EXPECT_EQ(pair_B_from_D_1(c.ctx, &d.ink, d.fet), c.answer) << c.name << "\n" << Describe(d);
  }
  // The second stroke ends above the middle of the stem: the bowl of a 'p'.
  FetStroke f[2] = {MakeFet(FetLine(20, 0, 20, 100)), MakeFet(FetLine(20, 0, 60, 40))};
  // Set by hand because these strokes were built without ink, which is also why the ink is null.
  // The stem runs from 0 to 100 with its middle at 50, and the second stroke ends at y = 40, so
  // the answer is 'p' even with only upper case asked.
  _cvtData.nStrokes = 2;
  EXPECT_EQ(pair_B_from_D_1(&upper, nullptr, f), 'p');
}

TEST(UpperRules, StraightRunOfAD) {
  DrawnLetter d = kD1;
  EXPECT_EQ(confirm_circle_D(d.fet, 1), 1) << "the stem runs straight down into the bottom";
  EXPECT_EQ(confirm_circle_D(d.fet, 2), 0) << "no such mode";
  // y starts at 0 and grows along the stroke, so no points lead up to the highest one and there is
  // no run to measure.
  FetStroke top_first = MakeFet(FetLine(20, 0, 20, 100));
  EXPECT_EQ(confirm_circle_D(&top_first, 0), 0) << "the highest point is the first";
}

// The lists below hold twelve points each, counted from 0, so "point 3" in a case name is the
// fourth entry.
FetStroke Fet(std::initializer_list<BytePoint> p) { return MakeFet(Pts(p)); }

// Cases at the thresholds, on hand-placed points.
TEST(UpperRules, EdgesOfTheThresholds) {
  // 'Q' is also the expected answer of the 'A' or 'N' row: its highest point is at index 1, and
  // there the rule returns the first candidate instead of deciding.
  SetTop20({'Q'});
  // Some neighbouring rows sit on either side of one limit. A middle stroke lowest at index 3 is
  // an 'H', at index 4 an 'M'. A leg starting at x = 35 beside a stem at 20 is 15 away and gives
  // 'R'; at 36 it is 16 away and gives 'K'.
  struct Edge {
    const char* name;
    i32 (*rule)(FetStroke*);
    // Rows give one or two strokes; the remaining elements are zero-initialised.
    FetStroke f[3];
    // For 'c', 'E' and 's' the x values decide. 20, 25, 30 turns right once, at 20: 'c'. 20, 25,
    // 22, 30 turns right twice, at 20 and 22; then a last point at 70 gives 'E', and one falling
    // from 60 back to 55 gives 's'. The 'W' and 'U' rows share seven points and part at index 7,
    // where y goes back up to 30 for the 'W' and on down to 70 for the 'U'.
    i32 answer;
  } cases[] = {
      {"a first leg along a level line is a 'c'",
       LFromC,
       {Fet({{80, 50},
             {70, 50},
             {60, 50},
             {50, 50},
             {40, 50},
             {30, 50},
             {35, 40},
             {40, 30},
             {45, 20},
             {50, 10},
             {55, 5},
             {60, 0}})},
       'c'},
      {"an 'A' or 'N' topped at point 1 keeps the top",
       pair_N_from_A_1,
       {Fet({{10, 90},
             {20, 0},
             {25, 10},
             {30, 20},
             {35, 30},
             {40, 40},
             {45, 50},
             {50, 60},
             {55, 70},
             {60, 80},
             {65, 90},
             {70, 100}})},
       'Q'},
      {"one turn back right is a 'c'",
       pairU_C_from_E_1,
       {Fet({{60, 0},
             {55, 0},
             {50, 0},
             {30, 0},
             {20, 0},
             {25, 0},
             {30, 0},
             {35, 0},
             {40, 0},
             {45, 0},
             {50, 0},
             {55, 0}})},
       'c'},
      {"two turns and a bottom arm going right are an 'E'",
       pairU_C_from_E_1,
       {Fet({{60, 0},
             {55, 0},
             {50, 0},
             {30, 0},
             {20, 0},
             {25, 0},
             {22, 0},
             {30, 0},
             {40, 0},
             {50, 0},
             {60, 0},
             {70, 0}})},
       'E'},
      {"two turns and an end going back left are an 's'",
       pairU_C_from_E_1,
       {Fet({{60, 0},
             {55, 0},
             {50, 0},
             {30, 0},
             {20, 0},
             {25, 0},
             {22, 0},
             {30, 0},
             {40, 0},
             {50, 0},
             {60, 0},
             {55, 0}})},
       's'},
      {"a flat second stroke drawn to the right is an 'E'",
       pair_E_from_F_1,
       {MakeFet(FetLine(20, 0, 80, 0)), MakeFet(FetLine(20, 50, 60, 50))},
       'E'},
      {"a middle stroke lowest at point 3 is an 'H'",
       pair_H_from_M_1,
       {MakeFet(FetLine(20, 0, 20, 100)), Fet({{20, 50},
                                               {30, 55},
                                               {40, 60},
                                               {50, 70},
                                               {60, 60},
                                               {70, 55},
                                               {75, 50},
                                               {80, 45},
                                               {80, 40},
                                               {80, 35},
                                               {80, 30},
                                               {80, 25}})},
       'H'},
      {"a middle stroke lowest at point 4 is an 'M'",
       pair_H_from_M_1,
       {MakeFet(FetLine(20, 0, 20, 100)), Fet({{20, 50},
                                               {30, 55},
                                               {40, 60},
                                               {45, 65},
                                               {50, 70},
                                               {60, 60},
                                               {70, 55},
                                               {80, 45},
                                               {80, 40},
                                               {80, 35},
                                               {80, 30},
                                               {80, 25}})},
       'M'},
      {"a leg 15 right of the stem is an 'R'",
       pair_R_from_K_1,
       {MakeFet(FetLine(20, 0, 20, 100)), MakeFet(FetLine(35, 0, 70, 100))},
       'R'},
      {"a leg 16 right of the stem is a 'K'",
       pair_R_from_K_1,
       {MakeFet(FetLine(20, 0, 20, 100)), MakeFet(FetLine(36, 0, 70, 100))},
       'K'},
      {"a stroke never below 75 early is an 'N'", pair_W_from_N_1, {MakeFet(FetLine(20, 0, 80, 75))}, 'N'},
      {"a 'U' stroke ending on its lowest point has a defined answer",
       pair_U_from_V_1,
       {MakeFet(FetLine(20, 0, 50, 100))},
       'v'},
      {"down, up, down, up is a 'W'",
       pair_U_from_W_1,
       {Fet({{0, 0},
             {10, 30},
             {20, 60},
             {30, 30},
             {40, 0},
             {50, 30},
             {60, 60},
             {70, 30},
             {80, 0},
             {90, 30},
             {95, 40},
             {99, 50}})},
       'W'},
      {"down, up, down is a 'U'",
       pair_U_from_W_1,
       {Fet({{0, 0},
             {10, 30},
             {20, 60},
             {30, 30},
             {40, 0},
             {50, 30},
             {60, 60},
             {70, 70},
             {80, 80},
             {90, 90},
             {95, 95},
             {99, 99}})},
       'U'},
  };
  // A failing row is reported by name and the rest still run.
  for (Edge& c : cases) EXPECT_EQ(c.rule(c.f), c.answer) << c.name;
}

}  // namespace
