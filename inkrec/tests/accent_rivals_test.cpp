/*
 * Draws an e with a chosen accent and checks how the accent rules measure the mark, tell it from a
 * rival and correct the top candidate. Draw turns the strokes into feature records; stroke 0 is
 * the body and stroke 1 the mark, so the rules are called with index 1. The size rules and the
 * pair-wise correction also read the shared _pcvtData, so a row must be drawn before they run. The
 * last test adds the candidate list, filled by SetTop20 and read back from its first slot.
 */
#include "disambig/accent_rivals.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/features.h"
#include "core/top20.h"
#include "disambig/accent.h"
#include "support/drawn_fet.h"
#include "support/fet_fixture.h"

namespace {

// An e with its accent above, in ink units, y downward.
const Stroke kBodyE =
    Through({{25, 70}, {75, 70}, {70, 50}, {50, 42}, {30, 50}, {25, 72}, {35, 95}, {55, 100}, {75, 92}});
// Drawn from the top down to the left; kAcuteUp is the same line drawn the other way, for rules
// that depend on direction.
const Stroke kAcute = Through({{58, 5}, {44, 28}});
const Stroke kAcuteUp = Through({{44, 28}, {58, 5}});
const Stroke kGrave = Through({{42, 5}, {56, 28}});
// The caron and the circumflex fill the same box, 28 wide and 18 high, and differ in which way the
// middle point lies.
const Stroke kCaron = Through({{36, 8}, {50, 26}, {64, 8}});
const Stroke kCircumflex = Through({{36, 26}, {50, 8}, {64, 26}});
const Stroke kMacron = Through({{34, 16}, {66, 16}});
const Stroke kTilde = Through({{34, 22}, {42, 12}, {50, 16}, {58, 22}, {66, 12}});
const Stroke kRing = Through({{50, 5}, {41, 13}, {50, 22}, {59, 13}, {51, 5}});
const Stroke kDot = Through({{50, 14}, {51, 15}});

// Draws the body and the accent; the accent is stroke 1.
FetStroke* WithAccent(const Stroke& accent) { return Draw({kBodyE, accent}); }

// Looked up by accent constant in the failure text, so the order must follow the values of the
// constants.
const char* const kAccentNames[] = {"grave", "acute",  "circumflex", "tilde", "dieresis",
                                    "ring",  "macron", "caron",      "dot"};

// theta is the direction from start to end, counter-clockwise from the right: the acute goes 14
// left and 23 down, about 239 degrees, and is expected as 240. For a bowed stroke, side is 1 when
// it bows up and 0 when it bows down.
TEST(AccentShape, MeasuresTheChordBowAndBend) {
  EXPECT_EQ(GetAccentShapeInfo(&WithAccent(kMacron)[1], nullptr, nullptr, nullptr, nullptr), 0) << "no place asked";
  struct Case {
    const char* what;
    const Stroke* accent;
    u16 theta;
    u16 side;
    bool deep;
  } cases[] = {
      {"a macron runs right and stays flat", &kMacron, 0, 1, false},
      {"a circumflex runs right and bows up", &kCircumflex, 0, 1, true},
      {"a caron runs right and bows down", &kCaron, 0, 0, true},
      {"an acute runs down to the left", &kAcute, 240, 1, false},
  };
  for (const Case& c : cases) {
    // These start values match no expected theta or side, and 99 and 999 fail the flat rows, so an
    // output left unwritten shows up.
    u16 theta = 999;
    u16 side = 9;
    u8 depth = 99;
    u16 bend = 999;
    FetStroke* f = WithAccent(*c.accent);
    EXPECT_EQ(GetAccentShapeInfo(&f[1], &theta, &side, &depth, &bend), 1) << c.what;
    EXPECT_EQ(theta, c.theta) << c.what;
    // A nearly straight stroke has no clear bow, so the side listed for the macron and the acute
    // is not compared.
    if (c.deep) {
      EXPECT_EQ(side, c.side) << c.what;
    }
    EXPECT_EQ(depth >= 5, c.deep) << c.what << " depth " << int(depth);
    EXPECT_EQ(bend > 30, c.deep) << c.what << " bend " << bend;
  }
}

// Each rule is shown both of its rivals, so one that gives a fixed answer fails. Where a pair has
// a rule in both directions, as acute and caron, the two must agree on the same stroke.
TEST(AccentRules, EachRuleTellsItsTwoAccentsApart) {
  struct Case {
    const char* rule;
    i32 (*fn)(FetStroke*, i32);
    const Stroke* accent;
    i32 answer;
  } cases[] = {
      {"acute_from_caron", pair_acute_from_caron, &kAcute, kAccentAcute},
      {"acute_from_caron", pair_acute_from_caron, &kCaron, kAccentCaron},
      {"caron_from_acute", pair_caron_from_acute, &kAcute, kAccentAcute},
      {"caron_from_acute", pair_caron_from_acute, &kCaron, kAccentCaron},
      {"macron_from_acute", pair_macron_from_acute, &kMacron, kAccentMacron},
      {"macron_from_acute", pair_macron_from_acute, &kAcute, kAccentAcute},
      {"acute_from_circumflex", pair_acute_from_circumflex, &kAcute, kAccentAcute},
      {"acute_from_circumflex", pair_acute_from_circumflex, &kCircumflex, kAccentCircumflex},
      {"circumflex_from_acute", pair_circumflex_from_acute, &kCircumflex, kAccentCircumflex},
      {"circumflex_from_acute", pair_circumflex_from_acute, &kAcute, kAccentAcute},
      {"acute_from_macron", pair_acute_from_macron, &kAcute, kAccentAcute},
      {"acute_from_macron", pair_acute_from_macron, &kMacron, kAccentMacron},
      {"grave_from_macron", pair_grave_from_macron, &kGrave, kAccentGrave},
      {"grave_from_macron", pair_grave_from_macron, &kMacron, kAccentMacron},
      {"acute_from_grave", pair_acute_from_grave, &kAcute, kAccentAcute},
      {"acute_from_grave", pair_acute_from_grave, &kGrave, kAccentGrave},
      {"acute_from_grave: drawn upward it is no acute", pair_acute_from_grave, &kAcuteUp, kAccentGrave},
      {"macron_from_caron", pair_macron_from_caron, &kMacron, kAccentMacron},
      {"macron_from_caron", pair_macron_from_caron, &kCaron, kAccentCaron},
      {"caron_from_circumflex", pair_caron_from_circumflex, &kCaron, kAccentCaron},
      {"caron_from_circumflex", pair_caron_from_circumflex, &kCircumflex, kAccentCircumflex},
      {"ring_from_caron", pair_ring_from_caron, &kRing, kAccentRing},
      {"ring_from_caron", pair_ring_from_caron, &kCaron, kAccentCaron},
      {"tilde_from_caron", pair_tilde_from_caron, &kTilde, kAccentTilde},
      {"tilde_from_caron", pair_tilde_from_caron, &kCaron, kAccentCaron},
      {"tilde_from_macron", pair_tilde_from_macron, &kTilde, kAccentTilde},
      {"tilde_from_macron", pair_tilde_from_macron, &kMacron, kAccentMacron},
      {"circumflex_from_macron", pair_circumflex_from_macron, &kCircumflex, kAccentCircumflex},
      {"circumflex_from_macron", pair_circumflex_from_macron, &kMacron, kAccentMacron},
      {"circumflex_from_ring", pair_circumflex_from_ring, &kRing, kAccentRing},
      {"circumflex_from_ring", pair_circumflex_from_ring, &kCircumflex, kAccentCircumflex},
  };
  for (const Case& c : cases) {
    FetStroke* f = WithAccent(*c.accent);
    const i32 got = c.fn(f, 1);
    EXPECT_EQ(got, c.answer) << c.rule << " shown a " << kAccentNames[c.answer] << " answered "
                             << (got >= 0 && got < 9 ? kAccentNames[got] : "?");
  }
}

// Size here is the longer side: the small dots run 3 by 2 and 4 by 3 units, the body 50 by 58. The
// mark from (55, 8) to (67, 18) counts 12, too much for a pair of dots, although stroke 1 beside
// it still passes alone.
TEST(AccentSize, DotsAreSmallAgainstTheOtherStrokes) {
  struct Case {
    const char* what;
    std::vector<Stroke> strokes;
    i32 dot1;
    i32 twoDots;
  } cases[] = {
      {"a point is a dot whatever the rest", {kBodyE, Through({{50, 14}, {50, 15}})}, 1, 0},
      {"a stroke of 15 beside a body of 58 is none", {kBodyE, kMacron}, 0, 0},
      {"a lone stroke is no dot unless it is a point", {kMacron}, 0, 0},
      {"two dots of 3 and 4 over a body of 58",
       {kBodyE, Through({{40, 10}, {43, 12}}), Through({{60, 10}, {64, 13}})},
       1,
       1},
      {"a second mark of 12 is too large for two dots",
       {kBodyE, Through({{40, 10}, {43, 12}}), Through({{55, 8}, {67, 18}})},
       1,
       0},
  };
  for (const Case& c : cases) {
    Draw(c.strokes);
    EXPECT_EQ(IsDotAccentSize(_pcvtData, 1), c.dot1) << c.what;
    if (c.strokes.size() > 2) {
      EXPECT_EQ(IsTwoDotAccentSize(_pcvtData, 1, 2), c.twoDots) << c.what;
    }
  }
  EXPECT_EQ(IsDotAccentSize(nullptr, 0), 0);
  // The last row drew three strokes, so index 6 lies past them and must answer 0.
  EXPECT_EQ(IsDotAccentSize(_pcvtData, 6), 0);
}

// The second argument picks the form: 0 gives the dieresis letter, and the non-zero values tried
// here, 1 and 7, give the double acute. Row 15 is o and row 22 is U.
TEST(DoubleAccent, OnlyTheOAndURowsHaveOne) {
  EXPECT_EQ(GetDoubleAccentCode(15, 0), 0xF6);
  EXPECT_EQ(GetDoubleAccentCode(15, 1), 0x151);
  EXPECT_EQ(GetDoubleAccentCode(22, 7), 0x170);
  EXPECT_EQ(GetDoubleAccentCode(0, 0), 0) << "A";
  EXPECT_EQ(GetDoubleAccentCode(kNoBaseRow, 1), 0);
}

// A change needs a stroke that shows another accent, a letter that exists with it and a language
// in the mask that writes it. So é with a caron becomes ě under kAll but stays under 0x2, and ē
// with a tilde stays under both conditions but the second.
TEST(AccentPairWise, TheTopTakesTheAccentItsStrokeShows) {
  constexpr u32 kAll = 0x7FFFFFFF;
  const Stroke smallDotL = Through({{40, 10}, {43, 12}});
  const Stroke smallDotR = Through({{60, 10}, {64, 13}});
  // 12 units wide against 4 for smallDotR; this size makes the pair a double acute instead of a
  // dieresis.
  const Stroke wideR = Through({{55, 8}, {67, 18}});
  struct Case {
    const char* what;
    u16 top;
    std::vector<Stroke> strokes;
    u32 lang1;
    u16 after;
  } cases[] = {
      {"è with an acute stroke becomes é", 0xE8, {kBodyE, kAcute}, kAll, 0xE9},
      {"è with a stroke drawn up to the right stays where ē is not written", 0xE8, {kBodyE, kAcuteUp}, 0x2, 0xE8},
      {"è with a stroke that is no grave becomes ē where it is written", 0xE8, {kBodyE, kAcuteUp}, kAll, 0x113},
      {"é with a caron becomes ě", 0xE9, {kBodyE, kCaron}, kAll, 0x11B},
      {"é with a caron stays where no language writes ě", 0xE9, {kBodyE, kCaron}, 0x2, 0xE9},
      {"ê with a dot becomes ė", 0xEA, {kBodyE, kDot}, kAll, 0x117},
      {"ă with a flat stroke becomes ā", 0x103, {kBodyE, kMacron}, kAll, 0x101},
      {"ē with a tilde has no ẽ and stays", 0x113, {kBodyE, kTilde}, kAll, 0x113},
      {"ä with two dots has no double acute", 0xE4, {kBodyE, smallDotL, smallDotR}, kAll, 0xE4},
      {"ő with two dots becomes ö", 0x151, {kBodyE, smallDotL, smallDotR}, kAll, 0xF6},
      {"ö with a long second mark becomes ő", 0xF6, {kBodyE, smallDotL, wideR}, kAll, 0x151},
      {"ö in two strokes is left alone", 0xF6, {kBodyE, kMacron}, kAll, 0xF6},
      {"a letter without accent is left alone", 'e', {kBodyE, kAcute}, kAll, 'e'},
  };
  for (const Case& c : cases) {
    FetStroke* f = Draw(c.strokes);
    SetTop20({c.top});
    const RCCONTEXT ctx = LangContext(c.lang1);
    Latin1_LatinEx_AccentPairWise(_pcvtData, f, &ctx);
    EXPECT_EQ(_ucMinModels[0], c.after) << c.what;
  }
}

}  // namespace
