#include <gtest/gtest.h>

#include <cstring>

#include "core/features.h"
#include "core/top20.h"
#include "disambig/cyrillic_pair.h"
#include "support/drawn_letter.h"
#include "support/fet_fixture.h"

namespace {

// One-stroke letters.
const DrawnLetter kEm = Draw({{{10, 100}, {20, 10}, {50, 70}, {80, 10}, {90, 100}}});
// A 'я' begun at the foot of its right leg, bowl drawn leftwards over the top.
const DrawnLetter kYa = Draw({{{80, 100}, {80, 20}, {60, 5}, {30, 8}, {20, 30}, {40, 55}, {80, 55}, {15, 100}}});
const DrawnLetter kEl = Draw({{{10, 100}, {30, 40}, {45, 8}, {60, 15}, {75, 60}, {80, 100}}});
// 'р' as one stroke: stem down, back up, bowl to the right.
const DrawnLetter kEr1 = Draw({{{20, 30}, {20, 130}, {20, 30}, {50, 20}, {70, 40}, {50, 60}, {20, 60}}});
// 'п' as one stroke: stem, arch, second leg.
const DrawnLetter kPe1 = Draw({{{20, 30}, {20, 100}, {20, 40}, {50, 25}, {75, 40}, {75, 100}}});
const DrawnLetter kSoft = Draw({{{20, 10}, {20, 100}, {60, 100}, {75, 80}, {60, 60}, {20, 60}}});
const DrawnLetter kHard = Draw({{{0, 15}, {20, 10}, {20, 100}, {60, 100}, {75, 80}, {60, 60}, {20, 60}}});
// 'с' and 'е', both begun at the upper right.
const DrawnLetter kEs = Draw({{{80, 30}, {55, 15}, {25, 25}, {12, 60}, {30, 95}, {80, 90}}});
const DrawnLetter kIe = Draw({{{15, 55}, {80, 50}, {70, 20}, {45, 12}, {20, 30}, {15, 70}, {40, 95}, {85, 88}}});
// A one-stroke 'а': the bowl, back up its right side and down the stem.
const DrawnLetter kA1 = Draw({{{75, 25}, {45, 15}, {15, 50}, {35, 95}, {75, 55}, {80, 20}, {90, 100}}});
const DrawnLetter kJe = Draw({{{60, 10}, {60, 85}, {45, 100}, {20, 90}}});
const DrawnLetter kI = Draw({{{50, 10}, {50, 100}}});
// Ё (written as two bows) and Ї with their two dots, the letter drawn first.
const DrawnLetter kYo3 = Draw({{{75, 20}, {35, 15}, {15, 35}, {45, 58}, {15, 78}, {35, 100}, {75, 95}}, {{35, 0}, {36, 1}}, {{65, 0}, {66, 1}}});
const DrawnLetter kYi3 = Draw({{{50, 20}, {50, 100}}, {{35, 0}, {36, 1}}, {{65, 0}, {66, 1}}});
// Two-stroke letters.
const DrawnLetter kLje2 = Draw({{{30, 10}, {30, 100}}, {{30, 12}, {60, 12}, {70, 40}, {30, 60}}});
const DrawnLetter kKa2 = Draw({{{20, 10}, {20, 100}}, {{75, 10}, {25, 55}, {80, 100}}});
const DrawnLetter kHa2 = Draw({{{15, 15}, {85, 100}}, {{85, 15}, {15, 100}}});
const DrawnLetter kPe2 = Draw({{{20, 20}, {20, 100}}, {{20, 20}, {80, 20}, {80, 100}}});
const DrawnLetter kEr2 = Draw({{{20, 20}, {20, 130}}, {{20, 20}, {60, 25}, {70, 45}, {55, 65}, {20, 65}}});
const DrawnLetter kGe2 = Draw({{{20, 20}, {20, 100}}, {{20, 20}, {80, 20}}});
const DrawnLetter kTe2 = Draw({{{50, 20}, {50, 100}}, {{15, 20}, {85, 20}}});
// 'У' with its long stroke first.
const DrawnLetter kU2 = Draw({{{85, 15}, {20, 130}}, {{15, 15}, {50, 60}}});
// Three-stroke letters, each stroke drawn downwards or rightwards.
const DrawnLetter kEn3 = Draw({{{20, 10}, {20, 100}}, {{80, 10}, {80, 100}}, {{20, 55}, {80, 55}}});
const DrawnLetter kA3 = Draw({{{50, 10}, {15, 100}}, {{50, 10}, {85, 100}}, {{30, 65}, {70, 65}}});
const DrawnLetter kPe3 = Draw({{{20, 10}, {20, 100}}, {{20, 10}, {80, 10}}, {{80, 10}, {80, 100}}});

using Rule = i32 (*)(FetStroke*);

struct Case {
  const char* name;
  Rule rule;
  const DrawnLetter* letter;
  i32 answer;
};

// Each rule, shown the letters it tells apart, answers the one written.
TEST(CyrillicRules, DrawnLettersAreToldApart) {
  const Case cases[] = {
      {"м from я: м", pair_044f_from_043c_1, &kEm, 0x043C},
      {"м from я: я", pair_044f_from_043c_1, &kYa, 0x044F},
      {"л from я: л", pair_043b_from_044f_1, &kEl, 0x043B},
      {"л from я: я", pair_043b_from_044f_1, &kYa, 0x044F},
      {"п from р, one stroke: р", pair_043f_from_0440_1, &kEr1, 0x0440},
      {"п from р, one stroke: п", pair_043f_from_0440_1, &kPe1, 0x043F},
      {"Ь from ъ: Ь", pair_042c_from_044a_1, &kSoft, 0x042C},
      {"Ь from ъ: ъ", pair_042c_from_044a_1, &kHard, 0x044A},
      {"к from х, two strokes: к", pair_043a_from_0445_2, &kKa2, 0x043A},
      {"к from х, two strokes: х", pair_043a_from_0445_2, &kHa2, 0x0445},
      {"х from к, two strokes: a straight first stroke is к", pair_0445_from_043a_2, &kKa2, 0x043A},
      {"У from Х: short second stroke", pair_0423_from_0425, &kU2, 0x0423},
      {"У from Х: full second stroke", pair_0423_from_0425, &kHa2, 0x0425},
      {"А from Н: legs meeting at the top", pair_041d_from_0410, &kA3, 0x0410},
      {"А from Н: legs apart", pair_041d_from_0410, &kEn3, 0x041D},
      {"с from е: с", pair_0435_from_0441, &kEs, 0x0441},
      {"с from е: е", pair_0435_from_0441, &kIe, 0x0435},
      {"Н from П: bar at mid height", pair_041f_from_041d, &kEn3, 0x041D},
      {"Н from П: bar on top", pair_041f_from_041d, &kPe3, 0x041F},
  };
  for (const Case& c : cases) {
    FetStroke f[kMaxCvtStrokes];
    std::memcpy(f, c.letter->fet, sizeof f);
    EXPECT_EQ(c.rule(f), c.answer) << c.name << "\n" << Describe(*c.letter);
  }
}

using TopRule = i32 (*)(FetStroke*, i32);

struct TopCase {
  const char* name;
  TopRule rule;
  const DrawnLetter* letter;
  i32 top;
  i32 answer;
};

// Rules that keep the top when they cannot decide.
TEST(CyrillicRules, RulesThatMayKeepTheTop) {
  const TopCase cases[] = {
      {"Г from Т: stem at the left end", pair_0413_from_0422, &kGe2, 0x0422, 0x0413},
      {"Г from Т: stem in the middle keeps Т", pair_0413_from_0422, &kTe2, 0x0422, 0x0422},
      {"п from р, two strokes: legs level", pair_043f_from_0440_2, &kPe2, 0x043F, 0x043F},
      {"п from р, two strokes: long stem", pair_043f_from_0440_2, &kEr2, 0x043F, 0x0440},
      {"п from р, two strokes: a top Р is never changed", pair_043f_from_0440_2, &kPe2, 0x0420, 0x0420},
      {"Г from р, two strokes: a flat bar is Г", pair_0433_from_0440_2, &kGe2, 0x0440, 0x0413},
      {"Г from р, two strokes: a bowl is р", pair_0433_from_0440_2, &kEr2, 0x0440, 0x0440},
      {"а from с: a bowl with its stem", [](FetStroke* f, i32 t) { return pair_0430_from_0441(f, 1, t); }, &kA1, 0x0441, 0x0430},
      {"а from с: an open curve keeps с", [](FetStroke* f, i32 t) { return pair_0430_from_0441(f, 1, t); }, &kEs, 0x0441, 0x0441},
      {"а from с: two strokes keep the top", [](FetStroke* f, i32 t) { return pair_0430_from_0441(f, 2, t); }, &kA1, 0x0441, 0x0441},
      {"Љ from Њ: one stroke keeps the top", [](FetStroke* f, i32 t) { return pair_0409_from_040a(f, 1, t); }, &kLje2, 0x040A, 0x040A},
      {"Љ from Њ: strokes begun together", [](FetStroke* f, i32 t) { return pair_0409_from_040a(f, 2, t); }, &kLje2, 0x045A, 0x0459},
      {"Љ from Њ: strokes begun apart", [](FetStroke* f, i32 t) { return pair_0409_from_040a(f, 2, t); }, &kEn3, 0x040A, 0x040A},
      {"І from Ј: a hooked foot keeps ј", [](FetStroke* f, i32 t) { return pair_0406_from_0408(f, 1, t); }, &kJe, 0x0458, 0x0458},
      {"І from Ј: a straight stroke is і", [](FetStroke* f, i32 t) { return pair_0406_from_0408(f, 1, t); }, &kI, 0x0458, 0x0456},
      {"І from Ј: the upper case is kept", [](FetStroke* f, i32 t) { return pair_0406_from_0408(f, 1, t); }, &kJe, 0x0406, 0x0408},
      {"Ё from Ї: a middle bar", [](FetStroke* f, i32 t) { return pair_0407_from_0401(f, 3, t); }, &kYo3, 0x0407, 0x0401},
      {"Ё from Ї: a plain stem", [](FetStroke* f, i32 t) { return pair_0407_from_0401(f, 3, t); }, &kYi3, 0x0401, 0x0407},
  };
  for (const TopCase& c : cases) {
    FetStroke f[kMaxCvtStrokes];
    std::memcpy(f, c.letter->fet, sizeof f);
    EXPECT_EQ(c.rule(f, c.top), c.answer) << c.name << "\n" << Describe(*c.letter);
  }
}

}  // namespace

namespace {

struct BufferCase {
  const char* name;
  i32 (*rule)(const CvtData*);
  InkPoint (*at)(int);
  i32 answer;
};

// The tail tests on 24 resampled points of the last stroke.
TEST(CyrillicRules, TailTestsOnTheLastStroke) {
  const BufferCase cases[] = {
      {"twist: a straight stroke down has none", IsTwist, [](int k) { return InkPoint{50, static_cast<i16>(4 * k)}; }, 0},
      {"twist: a tail turned back up-left", IsTwist,
       [](int k) { return k < 20 ? InkPoint{50, static_cast<i16>(4 * k)} : InkPoint{static_cast<i16>(50 - 5 * (k - 19)), static_cast<i16>(76 - 5 * (k - 19))}; }, 1},
      {"zigzag: lowest point first answers 0", IsZigzag, [](int k) { return InkPoint{static_cast<i16>(k % 2 ? 10 : 90), static_cast<i16>(100 - 4 * k)}; }, 0},
      {"zigzag: a stroke swinging down left and right", IsZigzag,
       [](int k) { return InkPoint{static_cast<i16>(k % 4 < 2 ? 10 + 20 * (k % 2) : 90 - 20 * (k % 2)), static_cast<i16>(4 * k)}; }, 1},
      {"04ae: lowest point last answers 0", confirm_04ae, [](int k) { return InkPoint{50, static_cast<i16>(4 * k)}; }, 0},
      {"04ae: a bowl passed moving right", confirm_04ae,
       [](int k) { return InkPoint{static_cast<i16>(4 * k), static_cast<i16>(100 - 8 * (k > 12 ? k - 12 : 12 - k))}; }, 1},
      {"04ae: a bowl passed moving left", confirm_04ae,
       [](int k) { return InkPoint{static_cast<i16>(100 - 4 * k), static_cast<i16>(100 - 8 * (k > 12 ? k - 12 : 12 - k))}; }, 0},
  };
  for (const BufferCase& c : cases) {
    EXPECT_EQ(c.rule(Buffer24(c.at)), c.answer) << c.name;
  }
}

FetStroke Line(int x0, int y0, int x1, int y1) { return MakeFet(FetLine(x0, y0, x1, y1)); }

// The engine state the dispatcher reads: strokes as given, a stroke count in
// the buffer, a list and the top's selector bits.
class CyrillicDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&_cvtData, 0, sizeof _cvtData);
    _pcvtData = &_cvtData;
    std::memset(fet, 0, sizeof fet);
  }
  void TearDown() override { _pcvtData = nullptr; }
  void Run(const DrawnLetter& d, i32 strokes, std::initializer_list<u16> codes, u16 bits) {
    std::memcpy(fet, d.fet, sizeof fet);
    Run(strokes, codes, bits, &d);
  }
  void Run(i32 strokes, std::initializer_list<u16> codes, u16 bits, const DrawnLetter* d = nullptr) {
    _cvtData.nStrokes = static_cast<u8>(strokes);
    SetTop20(codes);
    for (i32 k = 1; k < 20; ++k) _cModelInfo[k] = flags[k];
    _cModelInfo[0] = bits;
    RCCONTEXT ctx = LetterContext();
    InkC ink{};
    CyrillicPairWiseRecognition(&ctx, d != nullptr ? const_cast<InkC*>(&d->ink) : &ink, fet);
  }
  FetStroke fet[kMaxCvtStrokes];
  // Template flags of the candidates behind the top.
  u16 flags[20] = {};
};

// A decided letter is taken in the case form the list ranks first, with that
// candidate's flags, and only when the list holds it.
TEST_F(CyrillicDispatch, TheDecidedLetterIsTakenFromTheList) {
  struct {
    const char* name;
    std::initializer_list<u16> codes;
    u16 top;
    u16 flags;
  } const cases[] = {
      {"only the upper case stands in the list", {0x0425, 0x0416, 0x041A}, 0x041A, 0x22},
      {"the better-ranked case wins", {0x0425, 0x043A, 0x041A}, 0x043A, 0x11},
      {"neither case in the list changes nothing", {0x0425, 0x0416, 0x0436}, 0x0425, 0x00},
  };
  for (const auto& c : cases) {
    for (u16 k = 1; k < 20; ++k) flags[k] = static_cast<u16>(0x11 * k);
    Run(kKa2, 2, c.codes, 0x00);
    EXPECT_EQ(_ucMinModels[0], c.top) << c.name;
    EXPECT_EQ(_cModelInfo[0], c.flags) << c.name;
  }
}

TEST_F(CyrillicDispatch, ADecisionEqualToTheTopKeepsItsFlags) {
  flags[1] = 0x05;
  Run(kKa2, 2, {0x043A, 0x043A}, 0x80);
  EXPECT_EQ(_ucMinModels[0], 0x043A);
  EXPECT_EQ(_cModelInfo[0], 0x80);
}

// Penalties land on the top's distance and the code stays.
TEST_F(CyrillicDispatch, PenaltiesForLettersBuiltOfSeveralStrokes) {
  struct {
    const char* name;
    u16 top;
    i32 strokes;
    FetStroke s[4];
    u16 wide;
    u16 bits;
    i32 penalty;
  } const cases[] = {
      {"Љ of three strokes, second begun 12 right of the first", 0x0409, 3,
       {Line(20, 10, 20, 100), Line(32, 10, 32, 60), Line(40, 40, 60, 60), {}}, 0, 0x01, 1000},
      {"Љ of three strokes joined where the letter has them", 0x0409, 3,
       {Line(20, 10, 20, 100), Line(25, 10, 25, 60), Line(30, 40, 60, 60), {}}, 0, 0x01, 0},
      {"Љ without bit 0 is not examined", 0x0409, 3,
       {Line(20, 10, 20, 100), Line(32, 10, 32, 60), Line(40, 40, 60, 60), {}}, 0, 0x02, 0},
      {"Њ of four strokes four times as wide as high", 0x040A, 4,
       {Line(10, 40, 10, 60), Line(30, 40, 30, 60), Line(50, 40, 50, 60), Line(70, 40, 90, 60)}, 4, 0x01, 2000},
      {"Ш of two strokes apart", 0x0428, 2, {Line(10, 10, 10, 100), Line(40, 10, 40, 100), {}, {}}, 0, 0x01, 500},
  };
  for (const auto& c : cases) {
    std::memcpy(fet, c.s, sizeof c.s);
    _cvtData.box.h = 25;
    _cvtData.box.w = static_cast<u16>(c.wide != 0 ? 100 : 25);
    Run(c.strokes, {c.top, 0x0416}, c.bits);
    EXPECT_EQ(_ucMinModels[0], c.top) << c.name;
    EXPECT_EQ(_unMinDist[0], 100 + c.penalty) << c.name;
  }
}

// Ң is examined with three strokes only; then the buffer is resampled
// whatever the selector bits say.
TEST_F(CyrillicDispatch, TheTailLettersResampleOnlyForTheirStrokeCount) {
  Run(kEn3, 2, {0x04A2, 0x041D}, 0x00);
  EXPECT_EQ(_cvtData.strokes[0].nPts, 0);
  Run(kEn3, 3, {0x04A2, 0x041D}, 0x00);
  EXPECT_EQ(_cvtData.strokes[0].nPts, 24);
  EXPECT_EQ(_ucMinModels[0], 0x04A2);
  EXPECT_EQ(_unMinDist[0], 100);
}

// Codes outside the Cyrillic range and letters without a row are left alone.
TEST_F(CyrillicDispatch, TopsWithoutARowAreLeftAlone) {
  for (u16 top : {u16{'K'}, u16{0x0414}, u16{0x04E8}}) {
    Run(kKa2, 2, {top, 0x043A}, 0x01);
    EXPECT_EQ(_ucMinModels[0], top);
    EXPECT_EQ(_unMinDist[0], 100);
  }
}

}  // namespace
