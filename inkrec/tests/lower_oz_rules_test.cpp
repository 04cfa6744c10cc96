/*
 * Checks a second group of rules that tell similar letters apart, on one-stroke and two-stroke
 * letters. Tables of drawn letters show each rule typical shapes, and strokes given point by point
 * then test the exact limits where an answer changes. Many rules start from the current top
 * candidate and may return it unchanged, so SetTop20 runs before each of them. Rules that resample
 * also use the global _cvtData, which keeps its contents from one call to the next. The
 * PAIR_confirm rules return a penalty instead of a letter.
 */
#include <gtest/gtest.h>

#include "core/top20.h"
#include "disambig/lower_oz.h"
#include "support/drawn_letter.h"
#include "support/fet_fixture.h"
#include "support/lower_letters.h"

namespace {

// The letters only these rules are shown; the shared ones are in
// support/lower_letters.h.
const DrawnLetter kO = Draw({{{60, 20}, {30, 25}, {15, 55}, {30, 90}, {65, 95}, {85, 60}, {75, 25}, {55, 20}}});
// A 'c' written from its lower end.
const DrawnLetter kCUp = Draw({{{85, 80}, {65, 95}, {35, 95}, {15, 70}, {20, 40}, {50, 20}, {80, 30}}});
const DrawnLetter kV = Draw({{{15, 30}, {45, 100}, {80, 25}}});
const DrawnLetter kZ = Draw({{{15, 15}, {85, 15}, {15, 100}, {85, 100}}});
// Its two feet at y 100 are separated by a middle peak at y 40, whereas kCapN goes back up its
// first leg to y 10 before the long diagonal.
const DrawnLetter kW = Draw({{{10, 20}, {30, 100}, {50, 40}, {70, 100}, {90, 20}}});
// An 'N' begun at the top of its first leg, going back up it.
const DrawnLetter kCapN = Draw({{{20, 10}, {20, 100}, {20, 10}, {80, 100}, {80, 10}}});
// An 'f' begun at the foot of its stem.
const DrawnLetter kFUp = Draw({{{30, 130}, {30, 20}, {45, 0}, {70, 10}}});
// Looped 'h' and 'k' that begin with a lead-in stroke up to the loop.
const DrawnLetter kLoopH =
    Draw({{{10, 90}, {40, 30}, {35, 5}, {25, 15}, {25, 100}, {25, 70}, {45, 50}, {65, 55}, {70, 100}}});
// The first six points are those of kLoopH. Only what follows the return to (25, 70) differs: the
// arm comes back to (28, 75), near the stem, before the leg leaves.
const DrawnLetter kLoopK = Draw(
    {{{10, 90}, {40, 30}, {35, 5}, {25, 15}, {25, 100}, {25, 70}, {55, 50}, {60, 65}, {28, 75}, {50, 85}, {70, 100}}});
// Two-stroke letters.
const DrawnLetter kT2 = Draw({{{45, 0}, {40, 90}, {55, 100}}, {{15, 30}, {75, 30}}});
// The crossbar is that of kT2, but the stem bows 45 units to the left between its ends, which
// earns the full penalty.
const DrawnLetter kCurvedT2 = Draw({{{70, 0}, {25, 50}, {70, 100}}, {{15, 30}, {75, 30}}});
const DrawnLetter kFive2 = Draw({{{25, 10}, {20, 50}, {55, 45}, {75, 70}, {60, 100}, {20, 95}}, {{25, 10}, {75, 10}}});
const DrawnLetter kX2 = Draw({{{15, 15}, {85, 100}}, {{85, 15}, {15, 100}}});
const DrawnLetter kY2 = Draw({{{15, 15}, {50, 60}}, {{85, 15}, {20, 130}}});
// The second stroke is drawn upward from the foot, so the strokes meet at (50, 100). In kX2 the
// lower ends are 70 apart.
const DrawnLetter kCapV2 = Draw({{{15, 15}, {50, 100}}, {{50, 100}, {85, 15}}});
const DrawnLetter kZ2 = Draw({{{15, 15}, {85, 15}, {15, 100}, {85, 100}}, {{30, 57}, {70, 57}}});
const DrawnLetter kCapR2 = Draw({{{20, 0}, {20, 100}}, {{20, 0}, {60, 5}, {70, 25}, {55, 45}, {20, 50}, {75, 100}}});
// The stem is as straight as that of kCapR2, but the second stroke leaves it halfway down and
// never returns to it, while the bowl of the 'R' comes back to (20, 50).
const DrawnLetter kN2 = Draw({{{20, 20}, {20, 100}}, {{20, 50}, {40, 25}, {65, 25}, {80, 45}, {80, 100}}});

using Rule = i32 (*)(FetStroke*);

struct Case {
  const char* rule_name;
  Rule rule;
  const DrawnLetter* letter;
  // Set for each row, because a rule may return it unchanged and confirmVX also takes upper or
  // lower case from it.
  u16 top;
  i32 answer;
};

// Each rule, shown the letters it tells apart, answers the one written.
TEST(LowerOzRules, DrawnLettersAreToldApart) {
  // In most pairs one letter is already on top and the other must replace it. The k_from_h rows
  // are crossed, with 'h' on top for the 'k' and 'k' for the 'h', so neither answer can be the top
  // kept. The same kX2 gives 'X' under 'V' and 'x' under 'v'. The 2stk rows expect a penalty, 0 or
  // 1000.
  const Case cases[] = {
      {"c_from_o: o", pair_c_from_o_2, &kO, 'o', 'o'},   {"c_from_o: c", pair_c_from_o_2, &kCUp, 'o', 'c'},
      {"v_from_r: v", pair_v_from_r_1, &kV, 'r', 'v'},   {"v_from_r: r", pair_v_from_r_1, &kR, 'r', 'r'},
      {"p_from_r: p", pair_p_from_r_1, &kP, 'r', 'p'},   {"p_from_r: r", pair_p_from_r_1, &kR, 'r', 'r'},
      {"c_from_r: c", pair_c_from_r_2, &kC, 'r', 'c'},   {"c_from_r: r", pair_c_from_r_2, &kR, 'r', 'r'},
      {"c_from_s: c", pair_c_from_s_4, &kC, 's', 'c'},   {"c_from_s: s", pair_c_from_s_4, &kS, 's', 's'},
      {"N_from_w: w", pair_N_from_w_2, &kW, 'w', 'w'},   {"N_from_w: N", pair_N_from_w_2, &kCapN, 'w', 'N'},
      {"a_from_z: z", pair_a_from_z_1, &kZ, 'z', 'z'},   {"a_from_z: a", pair_a_from_z_1, &kA2, 'z', 'a'},
      {"f_from_z: f", pair_f_from_z_1, &kFUp, 'z', 'f'}, {"f_from_z: z", pair_f_from_z_1, &kZ, 'z', 'z'},
      {"k_from_h: k", pair_k_from_h, &kLoopK, 'h', 'k'}, {"k_from_h: h", pair_k_from_h, &kLoopH, 'k', 'h'},
      {"o_from_b: b", pair_o_from_b_1, &kB, 'b', 'b'},   {"o_from_b: o", pair_o_from_b_1, &kO, 'b', 'o'},
      {"confirm_y: y", confirm_y, &kY, 'q', 'y'},        {"confirm_y: g", confirm_y, &kGSmall, 'q', 'g'},
      {"g_from_s: g", pair_g_from_s_1, &kG, 's', 'g'},   {"g_from_s: s", pair_g_from_s_1, &kS, 's', 's'},
      {"u_from_o: u", pair_u_from_o_1, &kU, 'o', 'u'},   {"u_from_o: o", pair_u_from_o_1, &kO, 'o', 'o'},
      {"t_from_z: t", pair_t_from_z_1, &kT2, 'z', 't'},  {"t_from_z: z", pair_t_from_z_1, &kZ2, 'z', 'z'},
      {"5_from_t: 5", pair_5_from_t, &kFive2, 't', '5'}, {"5_from_t: t", pair_5_from_t, &kT2, 't', 't'},
      {"x_from_y: x", pair_x_from_y_2, &kX2, 'y', 'x'},  {"x_from_y: y", pair_x_from_y_2, &kY2, 'y', 'y'},
      {"confirmVX: X", confirmVX, &kX2, 'V', 'X'},       {"confirmVX: V", confirmVX, &kCapV2, 'V', 'V'},
      {"confirmVX: x", confirmVX, &kX2, 'v', 'x'},       {"2stk_t_1: t", PAIR_confirm_2stk_t_1, &kT2, 't', 0},
      {"2stk_t: t", PAIR_confirm_2stk_t, &kT2, 't', 0},  {"2stk_t: curved", PAIR_confirm_2stk_t, &kCurvedT2, 't', 1000},
  };
  for (const Case& c : cases) {
    SetTop20({c.top});
    DrawnLetter d = *c.letter;
    EXPECT_EQ(c.rule(d.fet), c.answer) << c.rule_name << "\n" << Describe(d);
  }
}

TEST(LowerOzRules, ResamplingRulesOnDrawnLetters) {
  const RCCONTEXT ctx = LetterContext();
  const struct {
    const char* what;
    i32 (*rule)(const RCCONTEXT*, const InkC*, FetStroke*);
    const DrawnLetter* letter;
    u16 top;
    i32 answer;
  } cases[] = {
      {"g_from_q: g", pair_g_from_q_1, &kG, 'q', 'g'},
      {"g_from_q: q", pair_g_from_q_1, &kQ, 'q', 'q'},
      {"q_from_y: y", pair_q_from_y_1, &kY, 'y', 'y'},
      {"q_from_y: q", pair_q_from_y_1, &kQ, 'y', 'q'},
  };
  for (const auto& c : cases) {
    SetTop20({c.top});
    // Reset for each row, so that no row can lean on 24 points left in the buffer by the row
    // before it.
    _cvtData.strokes[0].nPts = 12;  // as the template match left it
    DrawnLetter d = *c.letter;
    EXPECT_EQ(c.rule(&ctx, &d.ink, d.fet), c.answer) << c.what << "\n" << Describe(d);
  }
}

TEST(LowerOzRules, TwoStrokeRBulgesOffItsStem) {
  DrawnLetter r = kCapR2;
  DrawnLetter n = kN2;
  EXPECT_EQ(pair_R_from_n_2(r.fet, 'x'), 'R') << Describe(r);
  EXPECT_EQ(pair_R_from_n_2(n.fet, 'x'), 'n') << Describe(n);
  // Stroke 0 goes 80 left and only 30 down, about 201 degrees counter-clockwise from rightward,
  // which is under the limit of 224. A proper stem runs almost straight down, near 270.
  FetStroke flat[2] = {MakeFet(FetLine(90, 10, 10, 40)), MakeFet(FetLine(10, 20, 90, 80))};
  EXPECT_EQ(pair_R_from_n_2(flat, 'x'), 'x') << "stroke 0 falling at 224 degrees or less: the default";
}

FetStroke Pts12(std::initializer_list<BytePoint> p) { return MakeFet(Pts(p)); }

// A stroke whose fourth point lies (dx, dy) from its first.
FetStroke FourthAt(int dx, int dy) {
  // Only point 3 depends on the arguments and the other eleven are fixed, so a changed answer can
  // come only from that offset. FourthAt(4, 15) puts it at (44, 55), a 'q', and FourthAt(5, 15) at
  // (45, 55), which keeps the 'o'.
  return Pts12({{40, 40},
                {20, 30},
                {20, 50},
                {static_cast<u8>(40 + dx), static_cast<u8>(40 + dy)},
                {40, 60},
                {40, 70},
                {40, 80},
                {40, 90},
                {40, 95},
                {40, 97},
                {40, 98},
                {40, 99}});
}

// Down to point 2, then up through (x3, 50) to a top at point 4 and down
// again: the turn at point 2 is 170 for x3 = 26 and 165 for x3 = 28.
FetStroke RiseThrough(int x3) {
  // Places the points after the turn relative to x3, so the rest of the stroke moves along and
  // keeps its shape. The stroke comes down 10 right and 40 down. With x3 = 26 it goes back 4 left
  // and 40 up, with 28 only 2 left, so the first doubles back more sharply and is the 'N'.
  const auto at = [x3](int dx, int y) { return BytePoint{static_cast<u8>(x3 + dx), static_cast<u8>(y)}; };
  return Pts12({{10, 10},
                {20, 50},
                {30, 90},
                at(0, 50),
                at(-2, 30),
                at(3, 50),
                at(6, 60),
                at(9, 70),
                at(12, 80),
                at(15, 90),
                at(18, 95),
                at(21, 99)});
}

TEST(LowerOzRules, HandPlacedEdges) {
  // Neighbouring rows differ by a small amount across a limit. For 2stk_t_1 the end of the stroke
  // lies 25 or 20 to the left of (60, 60), giving a penalty of 500 or 0. For confirmVX the lower
  // ends are at x 70 and 50, a 'V', or at 71 and 50, an 'X'. The x_from_y rows show that crossing
  // is not enough: both pairs cross, but only the one with a stroke running down-left is an 'x'.
  const struct {
    const char* what;
    Rule rule;
    FetStroke f0;
    // Left as {} in the rows for rules on a single stroke.
    FetStroke f1;
    u16 top;
    i32 answer;
  } cases[] = {
      {"confirm_q: fourth point 4 right, 15 below", confirm_q, FourthAt(4, 15), {}, 'o', 'q'},
      {"confirm_q: fourth point 5 right", confirm_q, FourthAt(5, 15), {}, 'o', 'o'},
      {"2stk_t_1: the upper stroke ends 25 down-left", PAIR_confirm_2stk_t_1,
       Pts12({{60, 0},
              {60, 10},
              {60, 20},
              {60, 30},
              {60, 40},
              {60, 50},
              {60, 55},
              {60, 58},
              {60, 59},
              {60, 60},
              {50, 70},
              {35, 80}}),
       MakeFet(FetLine(20, 30, 80, 30)), 't', 500},
      {"2stk_t_1: the upper stroke ends 20 down-left", PAIR_confirm_2stk_t_1,
       Pts12({{60, 0},
              {60, 10},
              {60, 20},
              {60, 30},
              {60, 40},
              {60, 50},
              {60, 55},
              {60, 58},
              {60, 59},
              {60, 60},
              {50, 70},
              {40, 80}}),
       MakeFet(FetLine(20, 30, 80, 30)), 't', 0},
      {"c_from_s: every step left", pair_c_from_s_4, MakeFet(FetLine(90, 10, 10, 90)), {}, 's', 'c'},
      {"c_from_s: one step right, then left",
       pair_c_from_s_4,
       Pts12({{50, 0},
              {45, 10},
              {50, 20},
              {45, 30},
              {40, 40},
              {35, 50},
              {30, 60},
              {25, 70},
              {20, 80},
              {15, 90},
              {10, 95},
              {5, 99}}),
       {},
       's',
       's'},
      {"N_from_w: a turn of 170 at the first rise", pair_N_from_w_2, RiseThrough(26), {}, 'w', 'N'},
      {"N_from_w: a turn of 165 at the first rise", pair_N_from_w_2, RiseThrough(28), {}, 'w', 'w'},
      {"N_from_w: no rising step keeps the top", pair_N_from_w_2, MakeFet(FetLine(10, 10, 90, 90)), {}, 'w', 'w'},
      {"5_from_t: rightmost at the start of the upper stroke", pair_5_from_t, MakeFet(FetLine(90, 10, 10, 10)),
       MakeFet(FetLine(50, 20, 50, 90)), 't', 't'},
      {"5_from_t: rightmost at its end", pair_5_from_t, MakeFet(FetLine(10, 10, 90, 10)),
       MakeFet(FetLine(50, 20, 50, 90)), 't', 't'},
      {"confirmVX: ends exactly 20 apart", confirmVX, MakeFet(FetLine(10, 10, 70, 90)),
       MakeFet(FetLine(90, 10, 50, 90)), 'V', 'V'},
      {"confirmVX: ends 21 apart", confirmVX, MakeFet(FetLine(10, 10, 71, 90)), MakeFet(FetLine(90, 10, 50, 90)), 'V',
       'X'},
      {"x_from_y: crossing strokes both running down-right: stroke 0 against itself", pair_x_from_y_2,
       MakeFet(FetLine(10, 10, 90, 90)), MakeFet(FetLine(40, 10, 60, 95)), 'y', 'y'},
      {"x_from_y: one stroke down-left crossing mid-way", pair_x_from_y_2, MakeFet(FetLine(10, 10, 90, 90)),
       MakeFet(FetLine(90, 10, 10, 90)), 'y', 'x'},
      {"k_from_h: a stroke that starts downward", pair_k_from_h, MakeFet(FetLine(20, 0, 20, 100)), {}, 'h', 'h'},
      {"confirm_y: first top turn at point 2, far right",
       confirm_y,
       Pts12({{10, 50},
              {40, 40},
              {60, 10},
              {60, 30},
              {60, 50},
              {60, 70},
              {60, 90},
              {55, 95},
              {50, 97},
              {45, 98},
              {40, 99},
              {35, 100}}),
       {},
       'q',
       'g'},
      {"g_from_s: no bottom turn and far from the start",
       pair_g_from_s_1,
       MakeFet(FetLine(90, 10, 10, 90)),
       {},
       's',
       's'},
  };
  for (const auto& c : cases) {
    SetTop20({c.top});
    // The rules need a mutable array of strokes, so the constant row is copied. Both strokes are
    // passed even where the rule is about one.
    FetStroke f[2] = {c.f0, c.f1};
    EXPECT_EQ(c.rule(f), c.answer) << c.what;
  }
}

// A stroke that begins at its lowest point has no approach to judge: the
// resampled vote decides, and when it cannot, the answer is 'g'.
TEST(LowerOzRules, GFromQHandsAStrokeBegunAtItsBottomToTheVote) {
  // The expected answer is 'g' while the top is 'q', so the test can tell the rule's own fallback
  // from a top that was merely kept.
  SetTop20({'q'});
  // Runs from (40, 95) up to (70, 5), so its lowest point is its first and nothing comes before
  // it.
  FetStroke f[1] = {MakeFet(FetLine(40, 95, 70, 5))};
  // Leftmost of the first 13 resampled points at point 0: the vote keeps the top.
  Buffer24([](int k) { return InkPoint{static_cast<i16>(10 + 3 * k), static_cast<i16>(95 - 4 * k)}; });
  // With null context and ink there is nothing to resample, so the vote has to use the points
  // Buffer24 has just stored. That call must therefore come first.
  EXPECT_EQ(pair_g_from_q_1(nullptr, nullptr, f), 'g');
}

}  // namespace
