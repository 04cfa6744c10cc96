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
// Two-stroke letters.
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
  };
  for (const TopCase& c : cases) {
    FetStroke f[kMaxCvtStrokes];
    std::memcpy(f, c.letter->fet, sizeof f);
    EXPECT_EQ(c.rule(f, c.top), c.answer) << c.name << "\n" << Describe(*c.letter);
  }
}

}  // namespace
