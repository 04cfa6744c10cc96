/*
 * Runs the rules that tell one Latin letter from another by stroke shape, on letters drawn from a
 * few corner points. Draw turns the strokes of a case into the features a rule measures and fills
 * the shared _cvtData, which the next drawing overwrites. ExpectAnswers does this case by case and
 * compares the returned code. Later tests build features by hand for exact limits, or call
 * Latin1_LatinEx_BasePairWise, which changes the top candidate instead of returning a letter.
 */
#include "disambig/latin1_letter_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/features.h"
#include "core/top20.h"
#include "disambig/latin1_rules.h"
#include "support/drawn_fet.h"
#include "support/fet_fixture.h"

namespace {

// Letters as written, y downward. A hook bending to side 1 curls back to
// the left, one bending to side 0 to the right.
const Stroke kBarL = Through({{50, 0}, {50, 125}});
// The two hooked bars are mirror images about x = 50, with 65 against 35 and 68 against 32, so the
// side of the bend is all that separates ļ from Į here.
const Stroke kBarCommaL = Through({{50, 0}, {50, 80}, {65, 85}, {68, 100}, {60, 115}, {45, 122}});
const Stroke kBarOgonekI = Through({{50, 0}, {50, 80}, {35, 85}, {32, 100}, {40, 115}, {55, 122}});
const Stroke kSmallA =
    Through({{75, 30}, {50, 20}, {20, 40}, {20, 70}, {50, 85}, {75, 60}, {75, 20}, {75, 90}, {85, 100}});
// The first seven points are those of kSmallA. The difference is the tail, which swings left and
// then right, down to y = 128, instead of flicking out at 100.
const Stroke kOgonekA = Through(
    {{75, 30}, {50, 20}, {20, 40}, {20, 70}, {50, 85}, {75, 60}, {75, 20}, {75, 95}, {60, 112}, {68, 128}, {85, 125}});
const Stroke kStemF = Through({{75, 8}, {55, 0}, {40, 15}, {40, 100}});
const Stroke kBarF = Through({{20, 40}, {65, 40}});
const Stroke kStemL = Through({{45, 0}, {45, 100}});
const Stroke kSlash = Through({{25, 62}, {65, 38}});
const Stroke kStemT = Through({{45, 0}, {45, 100}});
const Stroke kStemCedillaT = Through({{45, 0}, {45, 85}, {60, 90}, {63, 105}, {55, 118}, {40, 122}});
const Stroke kBarT = Through({{20, 25}, {70, 25}});
const Stroke kCapBar = Through({{10, 0}, {90, 0}});
const Stroke kCapStem = Through({{50, 0}, {50, 100}});
const Stroke kCapStemCedilla = Through({{50, 0}, {50, 85}, {65, 90}, {68, 105}, {60, 118}, {45, 122}});
const Stroke kShortBar = Through({{43, 0}, {57, 0}});
const Stroke kCommaBelow = Through({{52, 108}, {45, 125}});
const Stroke kOgonekBelow = Through({{50, 102}, {42, 112}, {50, 124}, {62, 120}});
const Stroke kY = Through({{15, 0}, {20, 40}, {50, 55}, {80, 40}, {85, 0}, {80, 100}, {60, 140}, {30, 130}});
const Stroke kZ = Through({{15, 0}, {85, 0}, {15, 100}, {85, 100}});
// Written fast, the diagonal of a z sweeps up toward the top bar.
const Stroke kSweptZ = Through({{15, 0}, {85, 0}, {45, 30}, {15, 100}, {85, 100}});
const Stroke kCapL = Through({{25, 0}, {25, 100}, {80, 100}});
const Stroke kS = Through({{80, 10}, {50, 0}, {20, 20}, {50, 50}, {80, 75}, {50, 100}, {20, 90}});
const Stroke kStemK = Through({{20, 0}, {20, 100}});
const Stroke kArmsK = Through({{70, 0}, {20, 55}, {70, 100}});
const Stroke kBowlLegR = Through({{20, 0}, {60, 5}, {70, 25}, {55, 45}, {20, 50}, {70, 100}});
// What varies in these is where the bowl sits on the stem. For p it starts at the top, for b it
// ends at the foot and for D it spans the whole stem. For the thorn it runs from 35 to 85 on a
// stem from 0 to 140, which leaves stem free at both ends.
const Stroke kThornP = Through({{25, 40}, {25, 140}, {25, 40}, {60, 40}, {75, 60}, {60, 80}, {25, 80}});
const Stroke kThorn1 = Through({{25, 0}, {25, 140}, {25, 35}, {60, 35}, {75, 60}, {60, 85}, {25, 85}});
const Stroke kThornB = Through({{25, 0}, {25, 100}, {25, 60}, {55, 50}, {75, 75}, {55, 100}, {25, 98}});
const Stroke kThornD = Through({{25, 0}, {25, 100}, {25, 0}, {65, 10}, {80, 50}, {65, 90}, {25, 100}});
const Stroke kTallStem = Through({{25, 0}, {25, 140}});
const Stroke kBowlMiddle = Through({{25, 35}, {60, 35}, {75, 60}, {60, 85}, {25, 85}});
const Stroke kBowlTop = Through({{25, 0}, {60, 0}, {75, 25}, {60, 50}, {25, 50}});
const Stroke kBowlWhole = Through({{25, 0}, {65, 10}, {80, 70}, {65, 130}, {25, 140}});
// The last point is 2 away from the first, which makes the loop closed; the ends of kBowlMiddle
// are 50 apart.
const Stroke kLoop = Through({{40, 40}, {70, 40}, {70, 90}, {40, 90}, {40, 42}});

// An a written as a bowl and a stem; the stem of ą runs on into a hook.
const Stroke kBowlA = Through({{75, 30}, {50, 20}, {20, 40}, {20, 70}, {50, 85}, {75, 70}});
// This stem stops at 88, just under the bowl's lowest point at 85, whereas the next one runs on to
// 140.
const Stroke kStemA = Through({{75, 20}, {75, 88}});
const Stroke kStemOgonekA = Through({{75, 20}, {75, 110}, {62, 125}, {70, 140}, {85, 137}});

struct Case {
  const char* what;
  std::vector<Stroke> strokes;
  // Some rules also take the stroke buffer or a default answer. A lambda in the case supplies
  // these, so that one signature fits them all.
  std::function<i32(FetStroke*)> rule;
  i32 answer;
};

void ExpectAnswers(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    FetStroke* f = Draw(c.strokes);
    // The points are collected before the rule runs and printed on failure, because the rule
    // measures these and not the corners given in the case.
    std::string pts;
    for (int k = 0; k < _cvtData.nStrokes; ++k) {
      pts += "\n stroke " + std::to_string(k) + ":";
      for (const BytePoint& p : f[k].xy) pts += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    EXPECT_EQ(c.rule(f), c.answer) << c.what << pts;
  }
}

constexpr i32 kQ = 'q';  // a default no rule answers of its own

TEST(Latin1LetterRules, HooksAndOgoneks) {
  const auto hook1 = [](FetStroke* f) { return pair_13c_from_12e_1(f, kQ); };
  // A rule decides only between its own letters, so the drawing need not match in the rest: the
  // plain a given to pair_u_from_173_1 comes out as u because it has no ogonek. The lambdas read
  // _pcvtData when they are called, which is after Draw.
  ExpectAnswers({
      {"a bar ending in a comma is ļ", {kBarCommaL}, hook1, 0x13C},
      {"a bar ending in an ogonek is Į", {kBarOgonekI}, hook1, 0x12E},
      {"a plain bar leaves the default", {kBarL}, hook1, kQ},
      {"l_from_13c: the comma", {kBarCommaL}, pair_l_from_13c_1, 0x13C},
      {"l_from_13c: the plain bar", {kBarL}, pair_l_from_13c_1, 'l'},
      {"l_from_12e: the ogonek", {kBarOgonekI}, pair_l_from_12e_1, 0x12E},
      {"l_from_12e: the plain bar", {kBarL}, pair_l_from_12e_1, 'l'},
      {"a_from_105: a plain a", {kSmallA}, pair_a_from_105_1, 'a'},
      {"a_from_105: an a with an ogonek", {kOgonekA}, pair_a_from_105_1, 0x105},
      {"u_from_173: a plain a is a u", {kSmallA}, pair_u_from_173_1, 'u'},
      {"f_from_142: f", {kStemF, kBarF}, pair_f_from_142_2, 'f'},
      {"f_from_142: ł", {kStemL, kSlash}, pair_f_from_142_2, 0x142},
      {"t_from_163: t", {kStemT, kBarT}, [](FetStroke* f) { return pair_t_from_163_2(_pcvtData, f); }, 't'},
      {"t_from_163: ţ", {kStemCedillaT, kBarT}, [](FetStroke* f) { return pair_t_from_163_2(_pcvtData, f); }, 0x163},
      {"T_from_162: T", {kCapBar, kCapStem}, pair_T_from_162_2, 'T'},
      {"T_from_162: Ţ", {kCapBar, kCapStemCedilla}, pair_T_from_162_2, 0x162},
      {"13c_from_12e_2: a comma below", {kBarL, kCommaBelow}, pair_13c_from_12e_2, 0x13C},
      {"13c_from_12e_2: an ogonek below", {kBarL, kOgonekBelow}, pair_13c_from_12e_2, 0x12E},
      {"t_from_141: Ł", {kCapL, kSlash}, pair_t_from_141_2, 0x141},
      {"a_from_105_2: a stem that ends with the bowl", {kBowlA, kStemA}, pair_a_from_105_2, 'a'},
      {"a_from_105_2: a stem that hooks below the bowl", {kBowlA, kStemOgonekA}, pair_a_from_105_2, 0x105},
  });
}

TEST(Latin1LetterRules, BodiesReadAsAnotherLetter) {
  // K and R share their stem, so the second stroke decides. pair_N_from_r_1 is given kQ as its
  // default and yet names both letters itself.
  ExpectAnswers({
      {"I_from_T: a T", {kCapBar, kCapStem}, pair_I_from_T_2, 'T'},
      {"I_from_T: an I with a short bar", {kShortBar, kCapStem}, pair_I_from_T_2, 'I'},
      {"z_from_L: an L", {kCapL}, pair_z_from_L, 'L'},
      {"z_from_L: a z", {kZ}, pair_z_from_L, 'z'},
      {"s_from_l: a bar", {kBarL}, pair_s_from_l_1, 'l'},
      {"s_from_l: an s", {kS}, pair_s_from_l_1, 's'},
      {"y_from_z: a z", {kSweptZ}, pair_y_from_z_1, 'z'},
      {"y_from_z: a y", {kY}, pair_y_from_z_1, 'y'},
      {"y_from_i: a stem", {kStemT}, pair_y_from_i_1, 'i'},
      {"y_from_i: a y", {kY}, pair_y_from_i_1, 'y'},
      {"N_from_r: an r",
       {Through({{20, 40}, {20, 100}, {20, 60}, {45, 42}, {70, 45}})},
       [](FetStroke* f) { return pair_N_from_r_1(f, kQ); },
       'r'},
      {"N_from_r: an N",
       {Through({{20, 100}, {20, 0}, {80, 100}, {80, 0}})},
       [](FetStroke* f) { return pair_N_from_r_1(f, kQ); },
       'N'},
      {"K_from_R: K", {kStemK, kArmsK}, pair_K_from_R_2, 'K'},
      {"K_from_R: R", {kStemK, kBowlLegR}, pair_K_from_R_2, 'R'},
  });
}

TEST(Latin1LetterRules, TheThornAgainstPBAndD) {
  const auto p = [](FetStroke* f) { return pair_p_from_thorn_1(f, kQ); };
  const auto b = [](FetStroke* f) { return pair_b_from_thorn_1(f, kQ); };
  const auto d = [](FetStroke* f) { return pair_D_from_thorn_1(f, kQ); };
  const auto dp = [](FetStroke* f) { return pair_D_P_from_thorn_2(f, kQ); };
  // The p, b and D rules name their own letter or hand back the default, so kThorn1 gives kQ in
  // all three. In two strokes the place of the bowl decides: 0 to 50 on a stem of 140 is a p, 0 to
  // 140 is a D, and 35 to 85 leaves the default.
  ExpectAnswers({
      {"p_from_thorn: a p", {kThornP}, p, 'p'},
      {"p_from_thorn: a thorn", {kThorn1}, p, kQ},
      {"b_from_thorn: a b", {kThornB}, b, 'b'},
      {"b_from_thorn: a thorn", {kThorn1}, b, kQ},
      {"D_from_thorn: a D", {kThornD}, d, 'D'},
      {"D_from_thorn: a thorn", {kThorn1}, d, kQ},
      {"D_P_from_thorn: a bowl in the middle is the thorn", {kTallStem, kBowlMiddle}, dp, kQ},
      {"D_P_from_thorn: a bowl at the top is a p", {kTallStem, kBowlTop}, dp, 'p'},
      {"D_P_from_thorn: a bowl over the whole stem is a D", {kTallStem, kBowlWhole}, dp, 'D'},
      {"thorn circle: a closed loop inside the stem", {kTallStem, kLoop}, confirm_thorn_circle_2, 1},
      {"thorn circle: an open bowl", {kTallStem, kBowlMiddle}, confirm_thorn_circle_2, 0},
  });
}

TEST(Latin1LetterRules, BoundariesOfTheMeasures) {
  // Only the first points matter: the second stroke starts 20 or 21 right.
  FetStroke g[kMaxCvtStrokes] = {MakeFet(FetLine(30, 10, 30, 90)), MakeFet(FetLine(50, 10, 50, 90))};
  // The starts are 50 - 30 = 20 apart, which still counts as g; at 21 the answer turns to y.
  EXPECT_EQ(pair_y_from_g_2(g), 'g');
  g[1] = MakeFet(FetLine(51, 10, 51, 90));
  EXPECT_EQ(pair_y_from_g_2(g), 'y');

  // Every point the same: the two farthest points are one.
  FetStroke one[kMaxCvtStrokes] = {MakeFet(FetLine(40, 40, 40, 40))};
  EXPECT_EQ(pair_t_from_12e_2(one), 't');

  // The corner at the bottom lies as high as the start: no slope to take.
  FetStroke flat[kMaxCvtStrokes] = {MakeFet(Pts({{10, 80},
                                                 {20, 80},
                                                 {30, 70},
                                                 {40, 60},
                                                 {50, 50},
                                                 {60, 40},
                                                 {70, 30},
                                                 {80, 20},
                                                 {85, 15},
                                                 {88, 12},
                                                 {90, 10},
                                                 {92, 8}}))};
  EXPECT_EQ(pair_r_from_L(flat, kQ), kQ);

  // A chord needs a point between its ends, and one off it.
  const BytePoint line[3] = {{0, 0}, {5, 5}, {10, 10}};
  u8 depth = 0;
  // Here there is no point between indexes 0 and 1. In the two calls after it (5,5) lies on the
  // chord, so its depth is 0 and that counts as no chord either.
  EXPECT_EQ(GetChordDepthInfo(line, 0, 1, &depth, nullptr, nullptr), 0);
  EXPECT_EQ(GetChordDepthInfo(line, 0, 2, &depth, nullptr, nullptr), 0);
  EXPECT_EQ(GetChordDepthInfo(line, 0, 2, nullptr, nullptr, nullptr), 0);
  const BytePoint bent[3] = {{0, 0}, {10, 0}, {10, 10}};
  u8 index = 0;
  // The start value 9 is neither side, so the 1 expected below must have been written by the call.
  // The point (10,0) lies 10 / √2 = 7.07 from the chord between (0,0) and (10,10), and the depth
  // comes out as 7.
  u16 side = 9;
  EXPECT_EQ(GetChordDepthInfo(bent, 0, 2, &depth, &index, &side), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(side, 1) << "right then down turns clockwise";
  EXPECT_EQ(depth, 7);
}

// The ogonek of į hangs from the stem, whichever stroke was written first.
TEST(Latin1LetterRules, TheOgonekOfAnIIsReadOnItsStem) {
  const Stroke dot = Through({{50, 20}, {52, 24}});
  const Stroke stem = Through({{50, 40}, {50, 120}});
  // After the stem the pen turns back up to y = 100 on the left and then curves down and to the
  // right, which gives the bend of an ogonek.
  const Stroke stemOgonek = Through({{50, 40}, {50, 110}, {40, 100}, {36, 120}, {55, 130}});
  // pair_i_from_12f_2 has to find the stem itself, since the dot may come first. pair_I_from_12e_2
  // is tried only with the bar first and the stem second.
  ExpectAnswers({
      {"stem first", {stemOgonek, dot}, pair_i_from_12f_2, 0x12F},
      {"dot first", {dot, stemOgonek}, pair_i_from_12f_2, 0x12F},
      {"a plain stem", {dot, stem}, pair_i_from_12f_2, 'i'},
      {"Į: the stem is the second stroke", {kShortBar, stemOgonek}, pair_I_from_12e_2, 0x12E},
      {"Į: a plain stem is an I", {kShortBar, stem}, pair_I_from_12e_2, 'I'},
  });
}

// The body of an é read again: one that opens with a turn like the serif of
// an I is an I, the e itself stays.
TEST(Latin1LetterRules, TheBodyOfAnAccentedEThatIsAnI) {
  const Stroke acute = Through({{68, 10}, {56, 32}});
  // The serif rises from (30,90) to (60,80) and then drops straight to 150. The e also opens to
  // the right, along its crossbar at y = 120, but turns up at the end of it, not down.
  const Stroke serifI = Through({{30, 90}, {60, 80}, {60, 150}});
  const Stroke bodyE =
      Through({{25, 120}, {75, 120}, {70, 100}, {50, 92}, {30, 100}, {25, 122}, {35, 145}, {55, 150}, {75, 142}});
  const struct {
    const char* what;
    Stroke body;
    u16 after;
  } cases[] = {{"a serif turning down into the stem is an I", serifI, 0xCD}, {"an e stays", bodyE, 0xE9}};
  for (const auto& c : cases) {
    FetStroke* f = Draw({c.body, acute});
    SetTop20({0xE9});
    const RCCONTEXT ctx = LangContext(0x7FFFFFFF);
    Latin1_LatinEx_BasePairWise(_pcvtData, f, &ctx, 1);
    EXPECT_EQ(_ucMinModels[0], c.after) << c.what;
  }
}

}  // namespace
