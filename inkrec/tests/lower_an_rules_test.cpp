/*
 * Checks the rules that settle a choice between two similar letters, first on drawn sample letters
 * and then on strokes placed just either side of a limit. Some rules read the twelve points of a
 * FetStroke, others the 24 resampled points held in the global _cvtData. A rule that cannot decide
 * may hand back the current top candidate, so SetTop20 has to run before such a rule. Both the
 * candidate list and _cvtData outlive a test, so whatever a test relies on there must be set by
 * that test.
 */
#include <gtest/gtest.h>

#include "core/resample.h"
#include "core/top20.h"
#include "disambig/lower_an.h"
#include "support/drawn_letter.h"
#include "support/fet_fixture.h"
#include "support/lower_letters.h"

namespace {

// The letters only these rules are shown; the shared ones are in
// support/lower_letters.h.
const DrawnLetter kN = Draw({{{20, 20}, {20, 100}, {20, 50}, {40, 25}, {65, 25}, {80, 45}, {80, 100}}});
// Larger y is lower on the page: this stem runs down from y 0 to its foot at 100, goes back up to
// 60 and only then arches over to the right leg.
const DrawnLetter kH = Draw({{{20, 0}, {20, 100}, {20, 60}, {40, 45}, {65, 45}, {80, 60}, {80, 100}}});
const DrawnLetter kD = Draw({{{62, 0}, {62, 100}, {62, 60}, {35, 50}, {15, 70}, {20, 95}, {45, 100}, {62, 85}}});
// An 'n' begun at its foot, without going back up its stem.
const DrawnLetter kNFoot = Draw({{{20, 100}, {20, 20}, {40, 25}, {65, 25}, {80, 45}, {80, 100}}});
// An 'f' in one stroke has no crossbar. It is shown to pair_g_from_f_1, while kF2, which adds the
// bar as a second stroke, goes to the rules that tell 'f' from 't' and 'F'.
const DrawnLetter kF1 = Draw({{{70, 10}, {45, 0}, {30, 20}, {30, 130}}});
const DrawnLetter kK = Draw({{{20, 0}, {20, 100}, {20, 70}, {60, 45}, {40, 60}, {25, 70}, {45, 80}, {75, 100}}});
const DrawnLetter kM =
    Draw({{{15, 30}, {15, 100}, {15, 45}, {30, 30}, {45, 45}, {45, 100}, {45, 45}, {60, 30}, {75, 45}, {75, 100}}});
const DrawnLetter kE = Draw({{{20, 60}, {80, 55}, {70, 25}, {45, 20}, {20, 40}, {20, 80}, {45, 100}, {80, 90}}});
const DrawnLetter kL = Draw({{{30, 0}, {30, 100}}});
// A c whose leftmost point is at mid-height, clear of the c/l threshold.
const DrawnLetter kRoundC = Draw({{{80, 30}, {50, 20}, {20, 40}, {15, 60}, {35, 95}, {65, 95}, {85, 80}}});
const DrawnLetter kCapR = Draw({{{20, 0}, {20, 100}, {20, 0}, {60, 5}, {70, 25}, {55, 45}, {20, 50}, {75, 100}}});
const DrawnLetter kT2 = Draw({{{40, 0}, {40, 90}, {55, 100}}, {{15, 30}, {75, 30}}});
const DrawnLetter kF2 = Draw({{{75, 10}, {55, 0}, {40, 15}, {40, 120}}, {{20, 40}, {65, 40}}});
const DrawnLetter kCapF2 = Draw({{{20, 100}, {20, 0}, {75, 0}}, {{20, 50}, {60, 50}}});
// The dot comes first, as a tiny stroke from (40, 0) to (41, 2), so the stem is stroke 1. kJ2
// keeps the same order and differs in the hook that ends its stem.
const DrawnLetter kI2 = Draw({{{40, 0}, {41, 2}}, {{40, 30}, {40, 100}}});
const DrawnLetter kJ2 = Draw({{{50, 0}, {51, 2}}, {{50, 30}, {50, 120}, {35, 135}, {15, 125}}});
const DrawnLetter kK2 = Draw({{{20, 0}, {20, 100}}, {{70, 30}, {25, 65}, {75, 100}}});
// Same stem and same two ends of the second stroke as kK2, but without the middle point at (25,
// 65) that bends it back to the stem.
const DrawnLetter kStraight2 = Draw({{{20, 0}, {20, 100}}, {{70, 30}, {75, 100}}});

using Rule = i32 (*)(FetStroke*);

struct Case {
  const char* rule_name;
  Rule rule;
  const DrawnLetter* letter;
  i32 answer;
};

// Each rule, shown both letters it tells apart, answers the one written.
TEST(LowerAnRules, DrawnLettersAreToldApart) {
  // One top serves the whole table. An answer other than 'a' therefore cannot be this top handed
  // back by a rule that failed to decide.
  SetTop20({'a'});
  const Case cases[] = {
      {"a_from_n: a", pair_a_from_n_1, &kA, 'a'},     {"a_from_n: n", pair_a_from_n_1, &kN, 'n'},
      {"a_from_u: a", pair_a_from_u_1, &kA, 'a'},     {"a_from_u: u", pair_a_from_u_1, &kU, 'u'},
      {"u_from_a: u", pair_u_from_a_1, &kU, 'u'},     {"a_from_q: a", pair_a_from_q, &kA, 'a'},
      {"a_from_q: q", pair_a_from_q, &kQ, 'q'},       {"d_from_a: a", pair_d_from_a_1, &kA2, 'a'},
      {"d_from_a: d", pair_d_from_a_1, &kD, 'd'},     {"c_from_a: a", pair_c_from_a_1, &kA, 'a'},
      {"c_from_a: c", pair_c_from_a_1, &kC, 'c'},     {"a_from_d: a", pair_a_from_d_1, &kA, 'a'},
      {"a_from_d: d", pair_a_from_d_1, &kD, 'd'},     {"f_from_t: t", pair_f_from_t_1, &kT2, 't'},
      {"f_from_t: f", pair_f_from_t_1, &kF2, 'f'},    {"F_from_f: F", pair_F_from_f_2, &kCapF2, 'F'},
      {"F_from_f: f", pair_F_from_f_2, &kF2, 'f'},    {"g_from_f: g", pair_g_from_f_1, &kGSmall, 'g'},
      {"g_from_f: f", pair_g_from_f_1, &kF1, 'f'},    {"q_from_g: g", pair_q_from_g_1, &kG, 'g'},
      {"q_from_g: q", pair_q_from_g_1, &kQ, 'q'},     {"h_from_a: a", pair_h_from_a_5, &kA, 'a'},
      {"h_from_a: h", pair_h_from_a_5, &kH, 'h'},     {"n_from_h: n", pair_n_from_h_2, &kN, 'n'},
      {"n_from_h: h", pair_n_from_h_2, &kH, 'h'},     {"h_from_n: n", pair_h_from_n_2, &kN, 'n'},
      {"h_from_n: h", pair_h_from_n_2, &kH, 'h'},     {"h_from_k: h", pair_h_from_k_1, &kH, 'h'},
      {"h_from_k: k", pair_h_from_k_1, &kK, 'k'},     {"r_from_h: r", pair_r_from_h_1, &kR, 'r'},
      {"r_from_h: h", pair_r_from_h_1, &kH, 'h'},     {"r_from_n: r", pair_r_from_n_1, &kR, 'r'},
      {"r_from_n: n", pair_r_from_n_1, &kN, 'n'},     {"b_from_h: b", pair_b_from_h_1, &kB, 'b'},
      {"b_from_h: h", pair_b_from_h_1, &kH, 'h'},     {"i_from_j: i", pair_i_from_j_1, &kI2, 'i'},
      {"i_from_j: j", pair_i_from_j_1, &kJ2, 'j'},    {"e_from_l: e", pair_e_from_l, &kE, 'e'},
      {"e_from_l: l", pair_e_from_l, &kL, 'l'},       {"c_from_l: c", pair_c_from_l_3, &kRoundC, 'c'},
      {"c_from_l: l", pair_c_from_l_3, &kL, 'l'},     {"p_from_n: p", pair_p_from_n_1, &kP, 'p'},
      {"p_from_n: n", pair_p_from_n_1, &kN, 'n'},     {"m_from_n: m", pair_m_from_n_6, &kM, 'm'},
      {"m_from_n: n", pair_m_from_n_6, &kNFoot, 'n'},
  };
  for (const Case& c : cases) {
    // The rules take a non-const FetStroke pointer, so each gets a copy and the shared constant
    // letter stays as drawn for later rows.
    DrawnLetter d = *c.letter;
    EXPECT_EQ(c.rule(d.fet), c.answer) << c.rule_name << "\n" << Describe(d);
  }
}

using ResampledRule = i32 (*)(CvtData*);

struct ResampledCase {
  const char* rule_name;
  ResampledRule rule;
  const DrawnLetter* letter;
  // The candidate put on top before the rule runs. It is set for each row because some rows expect
  // exactly this value back.
  u16 top;
  i32 answer;
};

// The rules on 24 points a stroke, fed the letter's own resampling.
TEST(LowerAnRules, ResampledRulesOnDrawnLetters) {
  // The confirm_y rows put 'q' on top, which is neither of the expected answers, so both 'y' and
  // 'g' have to come from the rule. The 'h' and 'n' rows of the k rules expect the top to survive.
  const ResampledCase cases[] = {
      {"confirm_y: y", confirm_y_resampled, &kY, 'q', 'y'},
      {"confirm_y: g", confirm_y_resampled, &kG, 'q', 'g'},
      {"k_from_h_6: k", pair_k_from_h_6, &kK, 'h', 'k'},
      {"k_from_h_6: an h keeps the top", pair_k_from_h_6, &kH, 'h', 'h'},
      {"k_from_n_5: k", pair_k_from_n_5, &kK, 'n', 'k'},
      {"k_from_n_5: an n keeps the top", pair_k_from_n_5, &kN, 'n', 'n'},
  };
  for (const ResampledCase& c : cases) {
    SetTop20({c.top});
    EXPECT_EQ(c.rule(Resample24(*c.letter)), c.answer) << c.rule_name << "\n" << Describe(*c.letter);
  }
}

// Unlike the table above, this gives the rule raw ink and a context, and the rule must fill the
// 24-point buffer itself. The top is 'g' for both letters, so the 's' answer shows that the vote
// can overturn it.
TEST(LowerAnRules, GFromSVoteResamplesTheInkItself) {
  const RCCONTEXT ctx = LetterContext();
  for (const auto& [letter, answer] : {std::pair{&kG, 'g'}, std::pair{&kS, 's'}}) {
    SetTop20({'g'});
    _cvtData.nStrokes = 1;
    // Leaves a count too short for the 24-point rules, so the check for 24 after the call can pass
    // only if the rule has resampled.
    _cvtData.strokes[0].nPts = 12;  // as the template match left it
    DrawnLetter d = *letter;
    EXPECT_EQ(pair_g_from_s_1_resampled(&ctx, &d.ink, d.fet), answer) << Describe(d);
    EXPECT_EQ(_cvtData.strokes[0].nPts, 24);
  }
}

// Over k = 0 to 23 this runs from (10, 95) up to (79, 3), rightward at every step. Its leftmost
// point is therefore point 0 and its highest is point 23.
InkPoint Rising(int k) { return {static_cast<i16>(10 + 3 * k), static_cast<i16>(95 - 4 * k)}; }
// The mirror of Rising: from (10, 5) down to (79, 97), so y never turns and there is no top
// between the ends.
InkPoint Falling(int k) { return {static_cast<i16>(10 + 3 * k), static_cast<i16>(5 + 4 * k)}; }
// Rising to one top at height 30 (point 15), then down and to the left.
InkPoint OneTopThenBack(int k) {
  // Point 0 is (10, 90) and point 15 is (40, 30). Both branches must agree at 15, or the stroke
  // would jump at its top.
  if (k <= 15) return {static_cast<i16>(10 + 2 * k), static_cast<i16>(90 - 4 * k)};
  // Each step goes 2 left and 5 down, ending at (24, 70) for k = 23.
  return {static_cast<i16>(40 - 2 * (k - 15)), static_cast<i16>(30 + 5 * (k - 15))};
}
// The same top, then down and to the right.
InkPoint OneTopThenOn(int k) {
  if (k <= 15) return {static_cast<i16>(10 + 2 * k), static_cast<i16>(90 - 4 * k)};
  // Each step goes 2 right and 5 down, ending at (56, 70). Only the sideways direction differs
  // from OneTopThenBack, so a different answer for the two can come only from that.
  return {static_cast<i16>(40 + 2 * (k - 15)), static_cast<i16>(30 + 5 * (k - 15))};
}

TEST(LowerAnRules, ResampledEdgeCases) {
  SetTop20({'n'});
  EXPECT_EQ(pair_k_from_n_5(Buffer24(Falling)), 'n') << "no top turn: both heights -1";
  EXPECT_EQ(pair_k_from_n_5(Buffer24(OneTopThenBack)), 'k') << "one top at 30 goes on to the hook";
  EXPECT_EQ(pair_k_from_n_5(Buffer24(OneTopThenOn)), 'n') << "one top at 30, no hook";
  SetTop20({'h'});
  // Nothing follows point 23, so there is no later step that could run leftward and make a 'k'.
  EXPECT_EQ(pair_k_from_h_6(Buffer24(Rising)), 'h') << "highest late point is point 23";
  // The top at point 15 lies before the range 17 to 23. Within the range the stroke is already
  // descending, from y 40 at point 17 to 70 at point 23, so the first point of the range is the
  // highest.
  EXPECT_EQ(pair_k_from_h_6(Buffer24(OneTopThenBack)), 'k') << "highest of 17..23 is 17, leftward steps after it";
  EXPECT_EQ(pair_k_from_h_6(Buffer24(OneTopThenOn)), 'h') << "highest of 17..23 is 17, no leftward step after it";
  SetTop20({'g'});
  // Called for its effect: it fills _cvtData, which the rule below reads because it is given
  // neither context nor ink to resample.
  Buffer24(Rising);
  DrawnLetter d = kS;
  EXPECT_EQ(pair_g_from_s_1_resampled(nullptr, nullptr, d.fet), 'g') << "leftmost of the first 13 is point 0";
}

// Rules on 24 points must not read what resampling did not write: without
// ink to resample, a short first stroke leaves the decision as it is.
TEST(LowerAnRules, ResampledRulesKeepTheTopOnAShortBuffer) {
  // With a full count this shape makes both k rules answer 'k', as the test above shows. Getting
  // the top back below therefore proves that the short count stopped them.
  Buffer24(OneTopThenBack);
  _cvtData.strokes[0].nPts = 12;
  SetTop20({'h'});
  EXPECT_EQ(pair_k_from_h_6(&_cvtData), 'h');
  // The answer is the top 'h' and not 'n', so on a short buffer this rule returns the current top
  // and not the second letter of its pair.
  EXPECT_EQ(pair_k_from_n_5(&_cvtData), 'h');
  EXPECT_EQ(confirm_y_resampled(&_cvtData), 'h');
  EXPECT_EQ(confirm_y_resampled(nullptr), 'h');
  DrawnLetter d = kS;
  EXPECT_EQ(pair_g_from_s_1_resampled(nullptr, nullptr, d.fet), 'h');
  // With no ink given, the rule must not claim a resampling that did not happen, so the count
  // stays as it was.
  EXPECT_EQ(_cvtData.strokes[0].nPts, 12);
}

// Twelve points on a rising stem whose first leftward step ends at t, from
// where the stroke hooks `hook` units left by its end.
FetStroke HookedStem(int t, int hook) {
  FetPoints p{};
  for (int k = 0; k < kFetPoints; ++k) {
    int x = 60;
    // The hook is spread evenly from point t to point 11. For t = 8 and hook = 5, integer division
    // gives x 59, 58, 56 and 54 at points 8 to 11. At t = 11 the divisor 11 - t would be zero, so
    // that case takes a plain 59 and ignores the hook.
    if (k >= t) x = 59 - (t == 11 ? 0 : hook * (k - t) / (11 - t));
    p[k] = {static_cast<u8>(x), static_cast<u8>(30 + 6 * k)};
  }
  return MakeFet(p);
}

TEST(LowerAnRules, IFromJHookEdges) {
  // The rows pin the limit from both sides, and it depends on where the hook starts: from t = 8 a
  // hook of 5 is enough for a 'j', while from t = 7 it takes 11. The 20 in the first row has no
  // effect on the stroke, whose last point is simply one unit left of the stem.
  const struct {
    const char* what;
    int t;
    int hook;
    i32 answer;
  } cases[] = {
      {"first leftward step at point 10 (t = 11) is an i", 11, 20, 'i'},
      {"a hook of 5 from t = 8 is a j", 8, 5, 'j'},
      {"a hook of 4 from t = 8 is an i", 8, 4, 'i'},
      {"a hook of 11 from t = 7 is a j", 7, 11, 'j'},
      {"a hook of 10 from t = 7 is an i", 7, 10, 'i'},
  };
  for (const auto& c : cases) {
    // Stroke 0 is the dot and stroke 1 the stem, the order in which kI2 and kJ2 are drawn.
    FetStroke f[2] = {MakeFet(FetLine(60, 0, 61, 3)), HookedStem(c.t, c.hook)};
    EXPECT_EQ(pair_i_from_j_1(f), c.answer) << c.what;
  }
}

FetStroke Pts12(std::initializer_list<BytePoint> p) { return MakeFet(Pts(p)); }

TEST(LowerAnRules, HandPlacedEdges) {
  SetTop20({'a'});
  // The h_from_k rows show that single steps count and not their sum: from x 50 to 45 in one step
  // is a 'k', but 50 to 46 to 44, 6 in total, stays an 'h'. The F_from_f strokes agree up to (60,
  // 52). From there they go 4 up with 7 or 6 to the left, about 60 or 56 degrees off the vertical,
  // and the answer changes between them.
  const struct {
    const char* what;
    Rule rule;
    FetStroke f;
    i32 answer;
  } cases[] = {
      {"h_from_k: the highest late point is 10", pair_h_from_k_1,
       Pts12({{50, 90},
              {50, 85},
              {50, 80},
              {50, 75},
              {50, 70},
              {50, 65},
              {50, 60},
              {50, 55},
              {50, 50},
              {50, 45},
              {50, 40},
              {40, 60}}),
       'h'},
      {"h_from_k: one leftward step of 5 is a k", pair_h_from_k_1,
       Pts12({{50, 90},
              {50, 84},
              {50, 78},
              {50, 72},
              {50, 66},
              {50, 60},
              {50, 54},
              {50, 48},
              {50, 42},
              {45, 60},
              {45, 80},
              {45, 95}}),
       'k'},
      {"h_from_k: a step of 4 then one of 2 is an h", pair_h_from_k_1,
       Pts12({{50, 90},
              {50, 84},
              {50, 78},
              {50, 72},
              {50, 66},
              {50, 60},
              {50, 54},
              {50, 48},
              {50, 42},
              {46, 60},
              {44, 80},
              {44, 95}}),
       'h'},
      {"a_from_d: nothing after the lowest of 0..5 rises above it", pair_a_from_d_1,
       Pts12({{50, 10},
              {50, 18},
              {50, 26},
              {50, 34},
              {50, 42},
              {50, 50},
              {55, 50},
              {60, 50},
              {65, 50},
              {70, 50},
              {75, 50},
              {80, 50}}),
       'a'},
      {"F_from_f: a turn of 60 at the last steep point", pair_F_from_f_2,
       Pts12({{60, 100},
              {60, 92},
              {60, 84},
              {60, 76},
              {60, 68},
              {60, 60},
              {60, 52},
              {53, 48},
              {46, 44},
              {39, 40},
              {32, 36},
              {25, 32}}),
       'F'},
      {"F_from_f: a turn of 55 at the last steep point", pair_F_from_f_2,
       Pts12({{60, 100},
              {60, 92},
              {60, 84},
              {60, 76},
              {60, 68},
              {60, 60},
              {60, 52},
              {54, 48},
              {48, 44},
              {42, 40},
              {36, 36},
              {30, 32}}),
       'f'},
      {"g_from_f: the stroke begins at its bottom", pair_g_from_f_1,
       Pts12({{40, 95},
              {42, 80},
              {44, 70},
              {46, 60},
              {48, 50},
              {50, 40},
              {52, 30},
              {54, 20},
              {56, 10},
              {58, 5},
              {60, 3},
              {62, 1}}),
       'f'},
      {"q_from_g: the stroke begins at its bottom", pair_q_from_g_1,
       Pts12({{40, 95},
              {42, 80},
              {44, 70},
              {46, 60},
              {48, 50},
              {50, 40},
              {52, 30},
              {54, 20},
              {56, 10},
              {58, 5},
              {60, 3},
              {62, 1}}),
       'g'},
      {"PAIR_confirm_2stk_k on a straight second stroke", PAIR_confirm_2stk_k, MakeFet(FetLine(20, 0, 20, 100)), 1000},
  };
  for (const auto& c : cases) {
    // The stroke is given twice so that one table can serve rules for one stroke and for two.
    // PAIR_confirm_2stk_k needs this, as its answer turns on the second stroke.
    FetStroke f[2] = {c.f, c.f};
    EXPECT_EQ(c.rule(f), c.answer) << c.what;
  }
}

// The answer here is a penalty and not a letter: 0 accepts the 'k' and 1000 counts against it. The
// two letters share the same stem, so only the second stroke can make the difference.
TEST(LowerAnRules, TwoStrokeKPenalty) {
  DrawnLetter k = kK2;
  DrawnLetter straight = kStraight2;
  EXPECT_EQ(PAIR_confirm_2stk_k(k.fet), 0) << Describe(k);
  EXPECT_EQ(PAIR_confirm_2stk_k(straight.fet), 1000) << Describe(straight);
}

TEST(LowerAnRules, UFromNAsksForRWhenCapitalsAreAsked) {
  RCCONTEXT upper = LetterContext();
  RCCONTEXT lower = upper;
  // The contexts differ in this field alone, so the change from 'R' to 'n' on the same strokes
  // comes from the mode.
  lower.nRecMode = RM_LOWER;
  DrawnLetter r = kCapR;
  DrawnLetter u = kU;
  EXPECT_EQ(pair_u_from_n_1(&upper, r.fet, 'x'), 'R') << Describe(r);
  EXPECT_EQ(pair_u_from_n_1(&lower, r.fet, 'x'), 'n') << "capitals not asked: never R";
  EXPECT_EQ(pair_u_from_n_1(&lower, u.fet, 'x'), 'u');
  // A level stroke from (10, 50) to (90, 50). The default 'x' is none of the letters these rules
  // choose between, so getting it back shows that no decision was made.
  FetStroke flat[1] = {MakeFet(FetLine(10, 50, 90, 50))};
  EXPECT_EQ(pair_R_from_n_1(flat, 'x'), 'x') << "a stroke that does not run down-left answers the default";
}

}  // namespace
