/*
 * Draws Cyrillic letters as lists of points and checks that the rules separating two similar
 * letters answer the one that was drawn. Rules read a letter in up to three forms: its feature
 * points, a stroke resampled to 24 points, and the ink as written. The dispatcher tests go one
 * level up: they load a ranked candidate list, run CyrillicPairWiseRecognition and read the new
 * top, its distance and its flags back from the engine globals. Those globals, above all _cvtData,
 * are overwritten by each conversion, so a buffer has to be used before the next letter is
 * converted.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/features.h"
#include "core/resample.h"
#include "core/top20.h"
#include "disambig/cyrillic_pair.h"
#include "support/drawn_letter.h"
#include "support/fet_fixture.h"

namespace {

// One-stroke letters.
const DrawnLetter kEm = Draw({{{10, 100}, {20, 10}, {50, 70}, {80, 10}, {90, 100}}});
// A 'я' begun at the foot of its right leg, bowl drawn leftwards over the top.
const DrawnLetter kYa = Draw({{{80, 100}, {80, 20}, {60, 5}, {30, 8}, {20, 30}, {40, 55}, {80, 55}, {15, 100}}});
// Points are x, y with y growing downwards. This stroke climbs to a single peak at y 8 and comes
// down again, where kEm has two peaks with a valley between them.
const DrawnLetter kEl = Draw({{{10, 100}, {30, 40}, {45, 8}, {60, 15}, {75, 60}, {80, 100}}});
// 'р' as one stroke: stem down, back up, bowl to the right.
const DrawnLetter kEr1 = Draw({{{20, 30}, {20, 130}, {20, 30}, {50, 20}, {70, 40}, {50, 60}, {20, 60}}});
// 'п' as one stroke: stem, arch, second leg.
const DrawnLetter kPe1 = Draw({{{20, 30}, {20, 100}, {20, 40}, {50, 25}, {75, 40}, {75, 100}}});
const DrawnLetter kSoft = Draw({{{20, 10}, {20, 100}, {60, 100}, {75, 80}, {60, 60}, {20, 60}}});
// The same points as kSoft with a short lead-in from (0, 15) put before them, so the pair tests
// just that extra start at the upper left.
const DrawnLetter kHard = Draw({{{0, 15}, {20, 10}, {20, 100}, {60, 100}, {75, 80}, {60, 60}, {20, 60}}});
// 'с' and 'е', both begun at the upper right.
const DrawnLetter kEs = Draw({{{80, 30}, {55, 15}, {25, 25}, {12, 60}, {30, 95}, {80, 90}}});
// The bar comes first, from (15, 55) to (80, 50), and the curve then runs over the top and round
// to the lower right. kEs has the curve alone.
const DrawnLetter kIe = Draw({{{15, 55}, {80, 50}, {70, 20}, {45, 12}, {20, 30}, {15, 70}, {40, 95}, {85, 88}}});
// A one-stroke 'а': the bowl, back up its right side and down the stem.
const DrawnLetter kA1 = Draw({{{75, 25}, {45, 15}, {15, 50}, {35, 95}, {75, 55}, {80, 20}, {90, 100}}});
const DrawnLetter kJe = Draw({{{60, 10}, {60, 85}, {45, 100}, {20, 90}}});
// A vertical stroke without the curl to the left that ends kJe, which makes the two a test of the
// foot only.
const DrawnLetter kI = Draw({{{50, 10}, {50, 100}}});
// Ё (written as two bows) and Ї with their two dots, the letter drawn first.
const DrawnLetter kYo3 = Draw(
    {{{75, 20}, {35, 15}, {15, 35}, {45, 58}, {15, 78}, {35, 100}, {75, 95}}, {{35, 0}, {36, 1}}, {{65, 0}, {66, 1}}});
const DrawnLetter kYi3 = Draw({{{50, 20}, {50, 100}}, {{35, 0}, {36, 1}}, {{65, 0}, {66, 1}}});
// Two-stroke letters.
const DrawnLetter kLje2 = Draw({{{30, 10}, {30, 100}}, {{30, 12}, {60, 12}, {70, 40}, {30, 60}}});
const DrawnLetter kKa2 = Draw({{{20, 10}, {20, 100}}, {{75, 10}, {25, 55}, {80, 100}}});
// Its first stroke runs diagonally from x 15 to x 85, while the first stroke of kKa2 stays at x
// 20. That slant is what separates the two in the cases below.
const DrawnLetter kHa2 = Draw({{{15, 15}, {85, 100}}, {{85, 15}, {15, 100}}});
const DrawnLetter kPe2 = Draw({{{20, 20}, {20, 100}}, {{20, 20}, {80, 20}, {80, 100}}});
// The stem reaches y 130 while the second stroke ends at y 65. In kPe2 both strokes end at y 100,
// which the cases call level legs.
const DrawnLetter kEr2 = Draw({{{20, 20}, {20, 130}}, {{20, 20}, {60, 25}, {70, 45}, {55, 65}, {20, 65}}});
const DrawnLetter kGe2 = Draw({{{20, 20}, {20, 100}}, {{20, 20}, {80, 20}}});
// The bar runs from x 15 to x 85 across a stem at x 50. In kGe2 the bar starts on the stem itself,
// at x 20.
const DrawnLetter kTe2 = Draw({{{50, 20}, {50, 100}}, {{15, 20}, {85, 20}}});
// 'У' with its long stroke first.
const DrawnLetter kU2 = Draw({{{85, 15}, {20, 130}}, {{15, 15}, {50, 60}}});
// Three-stroke letters, each stroke drawn downwards or rightwards.
const DrawnLetter kEn3 = Draw({{{20, 10}, {20, 100}}, {{80, 10}, {80, 100}}, {{20, 55}, {80, 55}}});
// Both legs start at (50, 10). The legs of kEn3 start 60 apart, at x 20 and x 80.
const DrawnLetter kA3 = Draw({{{50, 10}, {15, 100}}, {{50, 10}, {85, 100}}, {{30, 65}, {70, 65}}});
// The bar lies at y 10, level with the tops of the legs, where the bar of kEn3 lies at y 55,
// halfway down.
const DrawnLetter kPe3 = Draw({{{20, 10}, {20, 100}}, {{20, 10}, {80, 10}}, {{80, 10}, {80, 100}}});

using Rule = i32 (*)(FetStroke*);

// One rule applied to one letter. The rule answers with a character code, and the letter is a
// pointer to one of the shared constants above, so a case must not modify it.
struct Case {
  const char* name;
  Rule rule;
  const DrawnLetter* letter;
  i32 answer;
};

// Each rule, shown the letters it tells apart, answers the one written.
TEST(CyrillicRules, DrawnLettersAreToldApart) {
  // Rules that compare the same two letters are separate functions with their own names and stroke
  // counts, so a letter can appear under several of them: kHa2 serves as х against к and as Х
  // against У.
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
    // Rules take a writable FetStroke pointer, so each case works on its own copy. The drawn
    // constants are shared by many cases and have to keep their points.
    std::memcpy(f, c.letter->fet, sizeof f);
    EXPECT_EQ(c.rule(f), c.answer) << c.name << "\n" << Describe(*c.letter);
  }
}

using TopRule = i32 (*)(FetStroke*, i32);

// Letters as the stroke data writes them.
// Ђ and Ћ: bar, then stem and arch in one stroke; or bar, stem, arch apart.
const DrawnLetter kDje2 = Draw(
    {{{0, 0}, {45, 0}}, {{20, 0}, {20, 100}, {20, 55}, {30, 49}, {45, 48}, {58, 55}, {60, 88}, {50, 100}, {40, 95}}});
// Follows kDje2 point for point as far as (58, 55), then runs straight down to (60, 100) instead
// of curling back left to (40, 95).
const DrawnLetter kTshe2 =
    Draw({{{0, 0}, {45, 0}}, {{20, 0}, {20, 100}, {20, 55}, {30, 49}, {45, 48}, {58, 55}, {60, 100}}});
const DrawnLetter kDje3 = Draw(
    {{{0, 0}, {45, 0}}, {{20, 0}, {20, 100}}, {{20, 50}, {30, 47}, {45, 46}, {58, 53}, {60, 88}, {50, 100}, {40, 95}}});
// Differs from kDje3 only after (58, 53): the arch ends at its foot, without the hook to the left.
const DrawnLetter kTshe3 =
    Draw({{{0, 0}, {45, 0}}, {{20, 0}, {20, 100}}, {{20, 50}, {30, 47}, {45, 46}, {58, 53}, {60, 100}}});
// Є: the bow, then its bar; Е: the frame, then its bar.
const DrawnLetter kYe2 =
    Draw({{{65, 12}, {40, 0}, {15, 15}, {5, 50}, {15, 85}, {40, 100}, {65, 88}}, {{6, 50}, {45, 50}}});
// A frame with square corners at (5, 0) and (5, 100), against the rounded bow of kYe2. Both have a
// bar at y 50 as their second stroke, so only the first stroke tells them apart.
const DrawnLetter kE2 = Draw({{{65, 0}, {5, 0}, {5, 100}, {65, 100}}, {{5, 50}, {50, 50}}});
// Е of one stroke, two bows.
const DrawnLetter kE1 = Draw({{{75, 20}, {35, 15}, {15, 35}, {45, 58}, {15, 78}, {35, 100}, {75, 95}}});
// П of three strokes.
const DrawnLetter kPe3Apart = Draw({{{5, 0}, {5, 100}}, {{5, 0}, {65, 0}}, {{65, 0}, {65, 100}}});
// З with its cusp.
const DrawnLetter kZeCusp =
    Draw({{{5, 8}, {30, 0}, {60, 15}, {60, 35}, {30, 50}, {65, 65}, {65, 85}, {35, 100}, {5, 90}}});
// A stroke whose bottoms stand one above the other, swinging back left at
// its end, and the same without the swing.
const DrawnLetter kZheStacked = Draw({{{20, 0}, {30, 40}, {50, 20}, {35, 90}, {60, 60}, {10, 80}, {40, 100}}});
// Shares its first five points with kZheStacked and then goes straight to (70, 100). The other
// stroke first swings back to (10, 80), and this is the swing that its case name refers to.
const DrawnLetter kTeStacked = Draw({{{20, 0}, {30, 40}, {50, 20}, {35, 90}, {60, 60}, {70, 100}}});
// Ґ: the Г drawn bar first, then the upturn on the bar's end.
const DrawnLetter kGhe2 = Draw({{{65, 20}, {5, 20}, {5, 120}}, {{65, 20}, {65, 0}}});

// Like Case, with the code now at the top of the list passed in as well. An answer equal to top
// means that the rule left the list's choice alone, or confirmed it.
struct TopCase {
  const char* name;
  TopRule rule;
  const DrawnLetter* letter;
  i32 top;
  i32 answer;
};

// Rules that keep the top when they cannot decide.
TEST(CyrillicRules, RulesThatMayKeepTheTop) {
  // The lambdas fit rules with other parameters to TopRule: they fix the stroke count or drop the
  // unused top. Having no captures, they convert to plain function pointers. The top also supplies
  // the case of the answer in several rules: the hooked kJe gives 0x0458 for the top 0x0458 but
  // 0x0408 for the top 0x0406. The stroke count can stop a rule before it looks at the shape: kA1
  // is а with one stroke, yet keeps с when 2 is passed.
  const TopCase cases[] = {
      {"Г from Т: stem at the left end", pair_0413_from_0422, &kGe2, 0x0422, 0x0413},
      {"Г from Т: stem in the middle keeps Т", pair_0413_from_0422, &kTe2, 0x0422, 0x0422},
      {"п from р, two strokes: legs level", pair_043f_from_0440_2, &kPe2, 0x043F, 0x043F},
      {"п from р, two strokes: long stem", pair_043f_from_0440_2, &kEr2, 0x043F, 0x0440},
      {"п from р, two strokes: a top Р is never changed", pair_043f_from_0440_2, &kPe2, 0x0420, 0x0420},
      {"Г from р, two strokes: a flat bar is Г", pair_0433_from_0440_2, &kGe2, 0x0440, 0x0413},
      {"Г from р, two strokes: a bowl is р", pair_0433_from_0440_2, &kEr2, 0x0440, 0x0440},
      {"а from с: a bowl with its stem", [](FetStroke* f, i32 t) { return pair_0430_from_0441(f, 1, t); }, &kA1, 0x0441,
       0x0430},
      {"а from с: an open curve keeps с", [](FetStroke* f, i32 t) { return pair_0430_from_0441(f, 1, t); }, &kEs,
       0x0441, 0x0441},
      {"а from с: two strokes keep the top", [](FetStroke* f, i32 t) { return pair_0430_from_0441(f, 2, t); }, &kA1,
       0x0441, 0x0441},
      {"Љ from Њ: one stroke keeps the top", [](FetStroke* f, i32 t) { return pair_0409_from_040a(f, 1, t); }, &kLje2,
       0x040A, 0x040A},
      {"Љ from Њ: strokes begun together", [](FetStroke* f, i32 t) { return pair_0409_from_040a(f, 2, t); }, &kLje2,
       0x045A, 0x0459},
      {"Љ from Њ: strokes begun apart", [](FetStroke* f, i32 t) { return pair_0409_from_040a(f, 2, t); }, &kEn3, 0x040A,
       0x040A},
      {"І from Ј: a hooked foot keeps ј", [](FetStroke* f, i32 t) { return pair_0406_from_0408(f, 1, t); }, &kJe,
       0x0458, 0x0458},
      {"І from Ј: a straight stroke is і", [](FetStroke* f, i32 t) { return pair_0406_from_0408(f, 1, t); }, &kI,
       0x0458, 0x0456},
      {"І from Ј: the upper case is kept", [](FetStroke* f, i32 t) { return pair_0406_from_0408(f, 1, t); }, &kJe,
       0x0406, 0x0408},
      {"Ё from Ї: a middle bar", [](FetStroke* f, i32 t) { return pair_0407_from_0401(f, 3, t); }, &kYo3, 0x0407,
       0x0401},
      {"Ё from Ї: a plain stem", [](FetStroke* f, i32 t) { return pair_0407_from_0401(f, 3, t); }, &kYi3, 0x0401,
       0x0407},
      {"Ђ from Ћ, two strokes: a hooked foot", pair_0402_from_040b_2, &kDje2, 0x040B, 0x0402},
      {"Ђ from Ћ, two strokes: an arch", pair_0402_from_040b_2, &kTshe2, 0x0402, 0x040B},
      {"Ђ from Ћ, three strokes: a hooked foot", pair_0402_from_040b_3, &kDje3, 0x040B, 0x0402},
      {"Ђ from Ћ, three strokes: an arch", pair_0402_from_040b_3, &kTshe3, 0x0402, 0x040B},
      {"Е from Є: a bow and its bar", [](FetStroke* f, i32 t) { return pair_0415_from_0404(f, 2, t); }, &kYe2, 0x0415,
       0x0404},
      {"Е from Є: a frame and its bar", [](FetStroke* f, i32 t) { return pair_0415_from_0404(f, 2, t); }, &kE2, 0x0404,
       0x0415},
      {"Е from С: two bows", [](FetStroke* f, i32) { return pair_0415_from_0421(f); }, &kE1, 0x0421, 0x0415},
      {"Е from С: one curve", [](FetStroke* f, i32) { return pair_0415_from_0421(f); }, &kEs, 0x0415, 0x0421},
      {"З from Ј or І: a cusp", [](FetStroke* f, i32 t) { return pair_0417_from_0408_0406(f, 1, t); }, &kZeCusp, 0x0408,
       0x0417},
      {"П from ћ: legs level and apart", [](FetStroke* f, i32) { return pair_041f_from_045b(f); }, &kPe3Apart, 0x045B,
       0x041F},
      {"г from р, one stroke: a bowl is р", pair_0433_from_0440_1, &kEr1, 0x0433, 0x0440},
      {"Ж from т: bottoms stacked, the end swings back", pair_0436_from_0442_1, &kZheStacked, 0x0448, 0x0416},
      {"Ж from т: bottoms stacked, no swing", pair_0436_from_0442_1, &kTeStacked, 0x0448, 0x0442},
      {"Ґ from Ѓ: the upturn sits on the bar", [](FetStroke* f, i32 t) { return pair_0490_from_0403(f, 2, t); }, &kGhe2,
       0x0403, 0x0490},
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
  // Gives the point at index k, so a stroke is described by a formula instead of a list.
  InkPoint (*at)(int);
  i32 answer;
};

// The tail tests on 24 resampled points of the last stroke.
TEST(CyrillicRules, TailTestsOnTheLastStroke) {
  const BufferCase cases[] = {
      {"twist: a straight stroke down has none", IsTwist,
       [](int k) {
         return InkPoint{50, static_cast<i16>(4 * k)};
       },
       0},
      {"twist: a tail turned back up-left", IsTwist,
       [](int k) {
         // The stroke goes straight down to y 76 at k 19, then moves 5 left and 5 up per point and
         // ends at (30, 56).
         return k < 20 ? InkPoint{50, static_cast<i16>(4 * k)}
                       : InkPoint{static_cast<i16>(50 - 5 * (k - 19)), static_cast<i16>(76 - 5 * (k - 19))};
       },
       1},
      {"zigzag: lowest point first answers 0", IsZigzag,
       [](int k) {
         // With y growing downwards, 100 - 4 * k puts the lowest point at k 0. The sideways swings
         // are there as well, so the early answer of 0 comes from the height and not from a lack
         // of turns.
         return InkPoint{static_cast<i16>(k % 2 ? 10 : 90), static_cast<i16>(100 - 4 * k)};
       },
       0},
      {"zigzag: a stroke swinging down left and right", IsZigzag,
       [](int k) {
         // The x values repeat as 10, 30, 90, 70 while y grows by 4 per point, so the stroke keeps
         // swinging from side to side on its way down and its lowest point comes last.
         return InkPoint{static_cast<i16>(k % 4 < 2 ? 10 + 20 * (k % 2) : 90 - 20 * (k % 2)), static_cast<i16>(4 * k)};
       },
       1},
      {"04ae: lowest point last answers 0", confirm_04ae,
       [](int k) {
         return InkPoint{50, static_cast<i16>(4 * k)};
       },
       0},
      {"04ae: a bowl passed moving right", confirm_04ae,
       [](int k) {
         // The bottom of the bowl is y 100 at k 12, in the middle of the stroke, and x grows
         // throughout. The next case mirrors x and keeps the same heights, so only the direction
         // of travel changes the answer.
         return InkPoint{static_cast<i16>(4 * k), static_cast<i16>(100 - 8 * (k > 12 ? k - 12 : 12 - k))};
       },
       1},
      {"04ae: a bowl passed moving left", confirm_04ae,
       [](int k) {
         return InkPoint{static_cast<i16>(100 - 4 * k), static_cast<i16>(100 - 8 * (k > 12 ? k - 12 : 12 - k))};
       },
       0},
  };
  for (const BufferCase& c : cases) {
    // Buffer24 places the 24 points in a conversion buffer, which is the only input these rules
    // read.
    EXPECT_EQ(c.rule(Buffer24(c.at)), c.answer) << c.name;
  }
}

// A straight stroke as feature points, for dispatcher cases that describe a letter by where its
// strokes begin and end.
FetStroke Line(int x0, int y0, int x1, int y1) { return MakeFet(FetLine(x0, y0, x1, y1)); }

// The engine state the dispatcher reads: strokes as given, a stroke count in
// the buffer, a list and the top's selector bits.
class CyrillicDispatch : public ::testing::Test {
 protected:
  // The dispatcher tests work on engine globals, so the buffer is cleared before each test.
  // _pcvtData has to point at it while a test runs, and TearDown takes the pointer away again.
  void SetUp() override {
    std::memset(&_cvtData, 0, sizeof _cvtData);
    _pcvtData = &_cvtData;
    std::memset(fet, 0, sizeof fet);
  }
  void TearDown() override { _pcvtData = nullptr; }
  // Loads the letter's feature points and passes its ink along. Nothing but the stroke count is
  // written to _cvtData here, so a test that needs a converted buffer fills it before calling
  // this.
  void Run(const DrawnLetter& d, i32 strokes, std::initializer_list<u16> codes, u16 bits) {
    std::memcpy(fet, d.fet, sizeof fet);
    Run(strokes, codes, bits, &d);
  }
  // Sets up the whole input and runs the dispatcher once. Slot 0 of _cModelInfo takes the selector
  // bits of the top, and slots 1 to 19 take the template flags of the candidates behind it.
  // Without a drawn letter, an empty ink is passed and the strokes come from whatever the test has
  // put in fet. The const_cast is needed because the letter is const and the dispatcher asks for a
  // writable ink.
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
  // kKa2 is decided as к, 0x043A. In the first row only 0x041A is listed, at index 2, so the top
  // becomes that capital with flags 0x22. In the second both forms are listed and 0x043A at index
  // 1 wins with 0x11. In the last neither is listed, so the top keeps its code and its bits of 0.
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
    // Gives each candidate flags that reveal its index, 0x11 at index 1 and 0x22 at index 2, so
    // the result shows which entry was taken.
    for (u16 k = 1; k < 20; ++k) flags[k] = static_cast<u16>(0x11 * k);
    Run(kKa2, 2, c.codes, 0x00);
    EXPECT_EQ(_ucMinModels[0], c.top) << c.name;
    EXPECT_EQ(_cModelInfo[0], c.flags) << c.name;
  }
}

TEST_F(CyrillicDispatch, ADecisionEqualToTheTopKeepsItsFlags) {
  // The same letter also stands at index 1 with flags 0x05. Had the decision been looked up from
  // there, the top would end with 0x05 instead of its own 0x80.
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
    // Used only as a switch: a value other than 0 makes the box 100 wide and 25 high, and 0 leaves
    // it square at 25.
    u16 wide;
    u16 bits;
    // Added to the distance of 100 that the top starts with. The first case begins its second
    // stroke at x 32 against x 20 and so expects 1100, while the joined one begins it only 5 to
    // the right and stays at 100.
    i32 penalty;
  } const cases[] = {
      {"Љ of three strokes, second begun 12 right of the first",
       0x0409,
       3,
       {Line(20, 10, 20, 100), Line(32, 10, 32, 60), Line(40, 40, 60, 60), {}},
       0,
       0x01,
       1000},
      {"Љ of three strokes joined where the letter has them",
       0x0409,
       3,
       {Line(20, 10, 20, 100), Line(25, 10, 25, 60), Line(30, 40, 60, 60), {}},
       0,
       0x01,
       0},
      {"Љ without bit 0 is not examined",
       0x0409,
       3,
       {Line(20, 10, 20, 100), Line(32, 10, 32, 60), Line(40, 40, 60, 60), {}},
       0,
       0x02,
       0},
      {"Њ of four strokes four times as wide as high",
       0x040A,
       4,
       {Line(10, 40, 10, 60), Line(30, 40, 30, 60), Line(50, 40, 50, 60), Line(70, 40, 90, 60)},
       4,
       0x01,
       2000},
      {"Ш of two strokes apart", 0x0428, 2, {Line(10, 10, 10, 100), Line(40, 10, 40, 100), {}, {}}, 0, 0x01, 500},
  };
  for (const auto& c : cases) {
    // The strokes go straight into fet, because the overload called below takes no drawn letter
    // and leaves fet as it finds it. The box is set here too, since that overload writes only the
    // stroke count to the buffer.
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
  // SetUp cleared the buffer, so a count of 0 shows that the first call did not resample. The
  // second call differs only in its stroke count and leaves 24 points.
  EXPECT_EQ(_cvtData.strokes[0].nPts, 0);
  Run(kEn3, 3, {0x04A2, 0x041D}, 0x00);
  EXPECT_EQ(_cvtData.strokes[0].nPts, 24);
  EXPECT_EQ(_ucMinModels[0], 0x04A2);
  EXPECT_EQ(_unMinDist[0], 100);
}

// Codes outside the Cyrillic range and letters without a row are left alone.
TEST_F(CyrillicDispatch, TopsWithoutARowAreLeftAlone) {
  // к is second in the list and the ink is a clear к, so a top that was examined by mistake could
  // be replaced. 'K' lies outside the Cyrillic block, and the other two lie inside it but have no
  // row.
  for (u16 top : {u16{'K'}, u16{0x0414}, u16{0x04E8}}) {
    Run(kKa2, 2, {top, 0x043A}, 0x01);
    EXPECT_EQ(_ucMinModels[0], top);
    EXPECT_EQ(_unMinDist[0], 100);
  }
}

}  // namespace

namespace {

// One-stroke letters with hooks, bowls and arches.
const DrawnLetter kChe1 = Draw({{{20, 10}, {20, 50}, {40, 60}, {80, 50}, {80, 10}, {80, 100}}});
// Down, diagonally up to the other side and down again. The turn at the foot is sharp, where kChe1
// runs through a shallow bowl at mid height.
const DrawnLetter kI1 = Draw({{{20, 10}, {20, 100}, {80, 10}, {80, 100}}});
// 'ц' with its tail hooked back under the letter.
const DrawnLetter kTse1 =
    Draw({{{20, 10}, {20, 100}, {75, 100}, {75, 10}, {75, 100}, {90, 100}, {90, 125}, {70, 130}}});
const DrawnLetter kU1 = Draw({{{15, 10}, {25, 55}, {50, 65}, {80, 50}, {80, 10}, {80, 110}, {60, 130}, {30, 115}}});
const DrawnLetter kZe1 =
    Draw({{{20, 15}, {50, 5}, {70, 20}, {50, 45}, {30, 50}, {50, 50}, {75, 70}, {55, 95}, {20, 90}}});
// After the right arm the stroke goes back through (45, 60) and on to the lower left, so it
// crosses no bowl on the way. kZe1 turns back at mid height and adds a second bow.
const DrawnLetter kU3 = Draw({{{15, 10}, {45, 60}, {75, 10}, {45, 60}, {30, 110}}});
// 'д' begun at its bowl, ending in a loop over the top.
const DrawnLetter kDe1 =
    Draw({{{60, 40}, {30, 45}, {20, 70}, {40, 90}, {70, 70}, {75, 30}, {70, 10}, {60, 5}, {50, 10}}});
// Like kA1, but the stem ends at (80, 100), straight below its top, instead of running out to (90,
// 100).
const DrawnLetter kA1b = Draw({{{75, 25}, {45, 15}, {15, 50}, {35, 95}, {75, 55}, {80, 20}, {80, 100}}});
// 'Т' and 'Г' written stem first, then back up along it and across.
const DrawnLetter kTe1 = Draw({{{50, 10}, {50, 100}, {50, 10}, {10, 10}, {90, 10}}});
const DrawnLetter kGe1 = Draw({{{20, 10}, {20, 100}, {20, 10}, {80, 10}}});
// A single rising curve without a retraced stem, so it has no downstroke before the bar.
const DrawnLetter kGe1Arc = Draw({{{10, 100}, {30, 20}, {80, 10}}});
const DrawnLetter kKa1 = Draw({{{20, 10}, {20, 100}, {20, 55}, {70, 15}, {30, 55}, {75, 100}}});
// Like kKa1, it goes down the stem and back up to (20, 55). It then crosses level to a second
// stem, where kKa1 climbs to (70, 15), returns to (30, 55) and leaves for the lower right.
const DrawnLetter kEn1 = Draw({{{20, 10}, {20, 100}, {20, 55}, {80, 55}, {80, 10}, {80, 100}}});
const DrawnLetter kYeru1 = Draw({{{20, 10}, {20, 100}, {45, 90}, {50, 70}, {20, 60}, {75, 10}, {75, 100}}});
const DrawnLetter kZe3 =
    Draw({{{20, 15}, {50, 5}, {75, 20}, {60, 45}, {35, 50}, {60, 52}, {80, 75}, {55, 100}, {20, 90}}});
// Zigzags: ш with round bottoms and pointed tops, щ with a tail, ж crossing.
const DrawnLetter kSha1 =
    Draw({{{10, 10}, {10, 90}, {20, 100}, {30, 90}, {35, 10}, {35, 90}, {45, 100}, {55, 90}, {60, 10}, {60, 100}}});
// The points of kSha1 followed by (70, 100) and (70, 125). Those last two form the tail, the only
// part that reaches below y 100.
const DrawnLetter kShcha1 = Draw({{{10, 10},
                                   {10, 90},
                                   {20, 100},
                                   {30, 90},
                                   {35, 10},
                                   {35, 90},
                                   {45, 100},
                                   {55, 90},
                                   {60, 10},
                                   {60, 100},
                                   {70, 100},
                                   {70, 125}}});
// The middle stem at x 50 is drawn down and retraced upwards, and each side arm passes its inner
// point, (30, 50) or (70, 50), twice.
const DrawnLetter kZhe1 = Draw({{{10, 10},
                                 {30, 50},
                                 {10, 100},
                                 {30, 50},
                                 {50, 10},
                                 {50, 100},
                                 {50, 10},
                                 {70, 50},
                                 {90, 10},
                                 {70, 50},
                                 {90, 100}}});

// The stroke buffer as the engine leaves it for the letter: its ink boxes and
// the source indexes of the feature points.
CvtData* Converted(const DrawnLetter& d) {
  // The result points at the global buffer, so it describes the latest letter only, and a second
  // call overwrites the first.
  const RCCONTEXT ctx = LetterContext();
  // These feature points are thrown away: GetFeature is called here for what it records in the
  // buffer, and the callers take their feature points from the letter itself.
  FetStroke f[kMaxCvtStrokes];
  std::memset(&_cvtData, 0, sizeof _cvtData);
  Ink2engData(&ctx, &d.ink, &_cvtData);
  GetFeature(&_cvtData, f);
  return &_cvtData;
}

struct DefCase {
  const char* name;
  const DrawnLetter* letter;
  // The answer that the rule falls back on when the shape gives it nothing to go by.
  i32 def;
  i32 answer;
};

// Hooks, bowls and arches of one-stroke letters on their feature points.
TEST(CyrillicRules, OneStrokeHooksAndBowls) {
  // Each letter is shown to the rule that should accept it and to the one that should turn it
  // down: kChe1 is ч against both и and у, and kI1 is и against both ч and а. The two confirm
  // rules at the end answer 1 or 0 instead of a code.
  const Case cases[] = {
      {"ч from и: ч", pair_0447_from_0438, &kChe1, 0x0447},
      {"ч from и: и", pair_0447_from_0438, &kI1, 0x0438},
      {"у from ч: у", pair_0443_from_0447, &kU1, 0x0443},
      {"у from ч: ч", pair_0443_from_0447, &kChe1, 0x0447},
      {"з from У: з", pair_0423_from_0437, &kZe1, 0x0437},
      {"з from У: У", pair_0423_from_0437, &kU3, 0x0423},
      {"а from и: а", pair_0430_from_0438, &kA1b, 0x0430},
      {"а from и: и", pair_0430_from_0438, &kI1, 0x0438},
      {"т from г: a bar reaching left of the stem", pair_0433_from_0442_1, &kTe1, 0x0442},
      {"т from г: a bar leaving the top of the stem", pair_0433_from_0442_1, &kGe1, 0x0433},
      {"к confirmed by its kinked arms", confirm_043a_1, &kKa1, 1},
      {"к not confirmed on н", confirm_043a_1, &kEn1, 0},
  };
  for (const Case& c : cases) {
    FetStroke f[kMaxCvtStrokes];
    std::memcpy(f, c.letter->fet, sizeof f);
    EXPECT_EQ(c.rule(f), c.answer) << c.name << "\n" << Describe(*c.letter);
  }
}

TEST(CyrillicRules, RulesWithADefault) {
  // Where the rule can decide, the default passed in is the other letter, so a fallback could not
  // pass for a decision. Only kChe1, which has no first arm to judge, expects its default back.
  const DefCase cases[] = {
      {"у from ц: у", &kU1, 0x0446, 0x0443},
      {"у from ц: ц", &kTse1, 0x0443, 0x0446},
      {"у from ц: no first arm gives the default", &kChe1, 0x0447, 0x0447},
  };
  for (const DefCase& c : cases) {
    FetStroke f[kMaxCvtStrokes];
    std::memcpy(f, c.letter->fet, sizeof f);
    EXPECT_EQ(pair_0443_from_0446(f, c.def), c.answer) << c.name << "\n" << Describe(*c.letter);
  }
  // These rules choose the case of their answer themselves: the top 0x0437 turns into the capital
  // 0x0417 or 0x0408, and the top 0x0429 into the small 0x0449. Where a rule gives up, the top
  // comes back with its case unchanged.
  const TopCase tops[] = {
      {"З from Ј: a cusp", [](FetStroke* f, i32 t) { return pair_0408_from_0417(f, 1, t); }, &kZe3, 0x0437, 0x0417},
      {"З from Ј: a hook", [](FetStroke* f, i32 t) { return pair_0408_from_0417(f, 1, t); }, &kJe, 0x0437, 0x0408},
      {"З from Ј: two strokes keep the top", [](FetStroke* f, i32 t) { return pair_0408_from_0417(f, 2, t); }, &kZe3,
       0x0437, 0x0437},
      {"щ of one stroke: the tail", confirm_0436_0442_0448_0449_1, &kShcha1, 0x0429, 0x0449},
      {"щ of one stroke: too few turns keep the top", confirm_0436_0442_0448_0449_1, &kI, 0x0429, 0x0429},
  };
  for (const TopCase& c : tops) {
    FetStroke f[kMaxCvtStrokes];
    std::memcpy(f, c.letter->fet, sizeof f);
    EXPECT_EQ(c.rule(f, c.top), c.answer) << c.name << "\n" << Describe(*c.letter);
  }
}

struct ResampledCase {
  const char* name;
  i32 (*rule)(const CvtData*);
  const DrawnLetter* letter;
  i32 answer;
};

// Rules on the first stroke at 24 points.
TEST(CyrillicRules, ArchesAndTailsOfTheResampledStroke) {
  // The same drawings as in the feature point tests, now judged by the path of the resampled
  // stroke. Code answers are small letters apart from Ч, 0x0427, and the confirm rules answer 1 or
  // 0.
  const ResampledCase cases[] = {
      {"г from Ч: Ч", pair_0433_from_0427_1, &kChe1, 0x0427},
      {"г from Ч: г", pair_0433_from_0427_1, &kGe1Arc, 0x0433},
      {"и from п: и", pair_0438_from_043f_1, &kI1, 0x0438},
      {"и from п: п", pair_0438_from_043f_1, &kPe1, 0x043F},
      {"п from н: н", pair_043f_from_043d_1, &kEn1, 0x043D},
      {"п from н: п", pair_043f_from_043d_1, &kPe1, 0x043F},
      {"ч from ц: ч", pair_0446_from_0447, &kChe1, 0x0447},
      {"ч from ц: ц", pair_0446_from_0447, &kTse1, 0x0446},
      {"и from ц: и", pair_0418_from_0426, &kI1, 0x0438},
      {"и from ц: the lower-right corner before the end is ц", pair_0418_from_0426, &kTse1, 0x0446},
      {"ы confirmed", confirm_044b_1, &kYeru1, 1},
      {"ы not confirmed on и", confirm_044b_1, &kI1, 0},
  };
  for (const ResampledCase& c : cases) {
    EXPECT_EQ(c.rule(Resample24(*c.letter)), c.answer) << c.name;
  }
  FetStroke f[kMaxCvtStrokes];
  std::memcpy(f, kEn1.fet, sizeof f);
  // This rule needs both forms of the letter, the feature points and the resampled buffer, so both
  // have to come from the same drawing.
  EXPECT_EQ(confirm_0438_043d_043f_044b_1(f, Resample24(kEn1)), 0x043D);
  // A buffer without a resampled first stroke decides nothing.
  std::memset(&_cvtData, 0, sizeof _cvtData);
  // Here 0 stands for no decision in a rule that otherwise answers with a code, while for the
  // confirm rule it is the ordinary no.
  EXPECT_EQ(pair_0418_from_0426(&_cvtData), 0);
  EXPECT_EQ(confirm_044b_1(&_cvtData), 0);
}

using InkRule = i32 (*)(const InkC*, const CvtData*, FetStroke*, i32);

struct InkCase {
  const char* name;
  InkRule rule;
  const DrawnLetter* letter;
  i32 answer;
};

// Rules that refine the turning points on the ink as written.
TEST(CyrillicRules, ZigzagsOnTheInk) {
  // No case has this value as its letter, so getting it back proves that the rule fell back on the
  // default and did not decide.
  constexpr i32 kDefault = 0x7777;
  const InkCase cases[] = {
      {"ш from т: ш", pair_0448_from_0442, &kSha1, 0x0448},
      {"ш from ж: ш", pair_0448_from_0436, &kSha1, 0x0448},
      {"ш from ж: ж", pair_0448_from_0436, &kZhe1, 0x0436},
      {"т from ж: ж", pair_0442_from_0436, &kZhe1, 0x0436},
      {"no zigzag gives the default", pair_0448_from_0436, &kI1, kDefault},
      {"д from у: д",
       [](const InkC* i, const CvtData* d, FetStroke*, i32 def) { return pair_0434_from_0443_1(i, d, def); }, &kDe1,
       0x0434},
      {"д from у: у",
       [](const InkC* i, const CvtData* d, FetStroke*, i32 def) { return pair_0434_from_0443_1(i, d, def); }, &kU1,
       0x0443},
      {"д from з: з", [](const InkC* i, const CvtData* d, FetStroke* f, i32) { return pair_0437_from_0434(i, d, f); },
       &kZe1, 0x0437},
      {"д from з: д", [](const InkC* i, const CvtData* d, FetStroke* f, i32) { return pair_0437_from_0434(i, d, f); },
       &kDe1, 0x0434},
  };
  for (const InkCase& c : cases) {
    FetStroke f[kMaxCvtStrokes];
    std::memcpy(f, c.letter->fet, sizeof f);
    // The buffer is converted anew for each case, because these rules combine the source indexes
    // in it with the ink and the feature points of the same letter.
    EXPECT_EQ(c.rule(&c.letter->ink, Converted(*c.letter), f, kDefault), c.answer) << c.name << "\n"
                                                                                   << Describe(*c.letter);
  }
  // Source indexes past the end of the ink's first stroke: the ink is not read.
  FetStroke f[kMaxCvtStrokes];
  std::memcpy(f, kSha1.fet, sizeof f);
  // Converts the letter afresh and then puts one source index just past the largest valid point.
  // The calls below read this same global buffer, so they have to follow this line. All of them
  // expect the default, including the last one, which has no ink at all.
  Converted(kSha1)->strokes[0].srcIndex[11] = kInkCMaxPoints;
  EXPECT_EQ(pair_0448_from_0442(&kSha1.ink, &_cvtData, f, kDefault), kDefault);
  EXPECT_EQ(pair_0434_from_0443_1(&kSha1.ink, &_cvtData, kDefault), kDefault);
  EXPECT_EQ(pair_0448_from_0442(nullptr, &_cvtData, f, kDefault), kDefault);
}

// A top 'и' whose rules decide 'ц' ends as the 'Ц' of the list, with the
// template flags of that candidate.
TEST_F(CyrillicDispatch, AnIDecidedAsTseTakesTheCaseTheListHolds) {
  // The rules decide the small ц, which is not in the list. The capital stands at index 2, so it
  // is taken together with the flags set here.
  flags[2] = 0x24;
  Run(kTse1, 1, {0x0438, 0x0418, 0x0426}, 0x01);
  EXPECT_EQ(_ucMinModels[0], 0x0426);
  EXPECT_EQ(_cModelInfo[0], 0x24);
}

// The Ђ group is examined only without bit 0; a П found by its bar is final.
TEST_F(CyrillicDispatch, TheDjeGroupWithBitZeroIsNeverExamined) {
  Run(kPe3, 3, {0x0402, 0x041F}, 0x03);
  EXPECT_EQ(_ucMinModels[0], 0x0402);
  // The same letter and list as before with bit 0 cleared, so the bit alone separates the top that
  // stays from the П that replaces it.
  Run(kPe3, 3, {0x0402, 0x041F}, 0x02);
  EXPECT_EQ(_ucMinModels[0], 0x041F);
}

// A one-stroke 'д' whose loop is a bowl turns out a 'з'.
TEST_F(CyrillicDispatch, ASmallDeWithABowlIsZe) {
  // Has to come before Run: the rule for д against з reads source indexes from the buffer, and Run
  // writes only the stroke count there, so the converted data is still in place when the
  // dispatcher looks at it.
  Converted(kZe1);
  Run(kZe1, 1, {0x0434, 0x0437}, 0x02);
  EXPECT_EQ(_ucMinModels[0], 0x0437);
}

}  // namespace
