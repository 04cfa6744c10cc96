#include "disambig/shape_penalty.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/features.h"
#include "support/drawn_letter.h"
#include "support/fet_fixture.h"
#include "support/list_fixture.h"

namespace {

constexpr u16 kLookAlike = 0x40;
constexpr u32 kDigits = 0x20;
constexpr u32 kLetters = 0x18;
constexpr u32 kHiragana = 0x100;
constexpr u32 kKatakana = 0x200;

// Latin look-alikes of digits.
const DrawnLetter kSharpZ = Draw({{{10, 10}, {90, 10}, {10, 100}, {90, 100}}});
const DrawnLetter kRoundZ = Draw({{{10, 30}, {30, 8}, {65, 8}, {85, 30}, {70, 60}, {10, 100}, {90, 100}}});
const DrawnLetter kH3 = Draw({{{20, 10}, {20, 100}}, {{80, 10}, {80, 100}}, {{20, 55}, {80, 55}}});
// Three strokes each bowing far off its chord.
const DrawnLetter kH3Bowed =
    Draw({{{20, 10}, {55, 55}, {20, 100}}, {{80, 10}, {45, 55}, {80, 100}}, {{20, 55}, {50, 20}, {80, 55}}});
// A '+' whose strokes start at one height: a bar and a stem hanging from it.
const DrawnLetter kPlusLevel = Draw({{{50, 10}, {50, 90}}, {{10, 10}, {90, 10}}});
// 't' whose foot turns back up over the stem like a 2, and a bar that stops
// short of the stem.
const DrawnLetter kTHookedBarApart =
    Draw({{{45, 5}, {40, 50}, {45, 90}, {55, 60}, {75, 55}, {90, 75}}, {{75, 30}, {95, 30}}});
// 'L' drawn round like し, and with a sharp corner.
const DrawnLetter kLRound = Draw({{{20, 10}, {20, 70}, {35, 95}, {80, 90}}});
const DrawnLetter kLSharp = Draw({{{20, 10}, {20, 100}, {80, 100}}});
const DrawnLetter kLRising = Draw({{{20, 10}, {20, 100}, {80, 60}}});
// A narrow, tall フ and a caret-like へ with a long left arm.
const DrawnLetter kFuTall = Draw({{{10, 10}, {40, 10}, {30, 100}}});
const DrawnLetter kHeLongLeft = Draw({{{5, 90}, {40, 20}, {60, 50}}});

// ろ as the stroke data writes it, and look-alikes written to the shape the
// rules test.
const DrawnLetter kRo = Draw({{{25, 10}, {70, 10}, {25, 55}, {60, 45}, {80, 65}, {65, 90}, {40, 96}}});
// ナ written as a cross: its second stroke does not hook.
const DrawnLetter kNaPlus = Draw({{{10, 35}, {90, 35}}, {{50, 5}, {50, 95}}});
// ヲ of two strokes whose hook crosses the bar mid-way.
const DrawnLetter kWoMid = Draw({{{15, 15}, {80, 15}, {45, 60}, {30, 95}}, {{15, 46}, {80, 46}}});
// B whose bowls run into one curve, with no waist.
const DrawnLetter kBNoWaist = Draw({{{5, 0}, {5, 100}}, {{5, 0}, {60, 10}, {70, 50}, {60, 90}, {5, 100}}});
// a of one stroke whose stem never closes its bowl.
const DrawnLetter kAOpen = Draw({{{55, 50}, {35, 40}, {12, 60}, {15, 90}, {35, 100}, {60, 90}, {70, 60}, {75, 100}}});

struct Shown {
  const DrawnLetter* letter;
  u16 code;
  u16 flags;
  u32 mix;
  u32 rec;
};

// The penalty the list of a drawn letter receives, with a second candidate
// behind the top.
i32 PenaltyOf(const Shown& s) {
  const RCCONTEXT base = LetterContext();
  RCCONTEXT rc = base;
  rc.nMixMode = s.mix;
  rc.nRecMode |= s.rec;
  std::memset(&_cvtData, 0, sizeof _cvtData);
  Ink2engData(&rc, &s.letter->ink, &_cvtData);
  _pcvtData = &_cvtData;
  FetStroke f[kMaxCvtStrokes];
  std::memcpy(f, s.letter->fet, sizeof f);
  RCRESULT list = ListOf({{s.code, 100}, {'x', 300}});
  list.cand[0].flags = s.flags;
  InkC ink = s.letter->ink;
  MIXPAIR_AddShapePenalty(&rc, &ink, &_cvtData, f, &list);
  _pcvtData = nullptr;
  EXPECT_EQ(list.cand[1].distance - list.cand[0].distance, 200) << "the order and gaps stay";
  return list.cand[0].distance - 100;
}

struct Case {
  const char* name;
  Shown shown;
  i32 penalty;
};

TEST(ShapePenalty, LookAlikesWithoutTheirDetailLoseGround) {
  const Case cases[] = {
      {"a sharp z with digits mixed in", {&kSharpZ, 'z', kLookAlike, kDigits, 0}, 0},
      {"a z rounded like a 2", {&kRoundZ, 'z', kLookAlike, kDigits, 0}, 200},
      {"a z rounded like a 2, letters only, is not tested", {&kRoundZ, 'z', kLookAlike, kLetters, 0}, 0},
      {"a template without the look-alike bit is never tested", {&kRoundZ, 'z', 0x3F, kDigits, 0}, 0},
      {"straight strokes of H", {&kH3, 'H', kLookAlike, 0, 0}, 0},
      {"H of three bowed strokes, whatever the classes", {&kH3Bowed, 'H', kLookAlike, 0, 0}, 1200},
      {"+ whose strokes start at one height", {&kPlusLevel, '+', kLookAlike, kDigits, 0}, 200},
      {"t with digits and Hangul syllables: both penalties", {&kTHookedBarApart, 't', kLookAlike, kDigits, 0x30}, 500},
      {"t with digits only", {&kTHookedBarApart, 't', kLookAlike, kDigits, 0}, 200},
      {"G whose template has bit 0x4", {&kSharpZ, 'G', kLookAlike | 0x4, kDigits, 0}, 200},
      {"G whose template lacks bit 0x4", {&kSharpZ, 'G', kLookAlike, kDigits, 0}, 0},
      {"b whose template has bit 0x1", {&kSharpZ, 'b', kLookAlike | 0x1, kDigits, 0}, 200},
      {"a round L with hiragana, not tested again for katakana",
       {&kLRound, 'L', kLookAlike, kHiragana | kKatakana, 0},
       133},
      {"a sharp L with both kana classes", {&kLSharp, 'L', kLookAlike, kHiragana | kKatakana, 0}, 0},
      {"an L whose foot rises like レ, against katakana", {&kLRising, 'L', kLookAlike, kKatakana, 0}, 133},
      {"エ of one stroke with digits", {&kSharpZ, 0x30A8, kLookAlike, kDigits, 0}, 200},
      {"ユ of one stroke with digits", {&kSharpZ, 0x30E6, kLookAlike, kDigits, 0}, 200},
      {"ユ of one stroke with letters only", {&kSharpZ, 0x30E6, kLookAlike, kLetters, 0}, 0},
      {"a tall narrow フ", {&kFuTall, 0x30D5, kLookAlike, kDigits, 0}, 100},
      {"し drawn straight like L", {&kLSharp, 0x3057, kLookAlike, kLetters, 0}, 133},
      {"し drawn round", {&kLRound, 0x3057, kLookAlike, kLetters, 0}, 0},
      {"へ while the caret is not allowed", {&kHeLongLeft, 0x3078, kLookAlike, 0x3F8, 0}, 0},
      {"へ with a long left arm while the caret is allowed", {&kHeLongLeft, 0x3078, kLookAlike, 0, RM_SYMBOL}, 200},
      {"a code without a row", {&kSharpZ, 'Q', kLookAlike, 0x3F8, 0}, 0},
      {"a 3 written as ろ, with hiragana", {&kRo, '3', kLookAlike, kHiragana, 0}, 200},
      {"ナ written as a cross", {&kNaPlus, 0x30CA, kLookAlike, kLetters, 0}, 200},
      {"ヲ whose hook crosses the bar mid-way", {&kWoMid, 0x30F2, kLookAlike, kDigits, 0}, 200},
      {"B of two strokes without a waist", {&kBNoWaist, 'B', kLookAlike, kDigits, 0}, 200},
      {"a whose stem never closes its bowl", {&kAOpen, 'a', kLookAlike, kDigits, 0}, 200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PenaltyOf(c.shown), c.penalty) << c.name << "\n" << Describe(*c.shown.letter);
  }
}

// Every entry moves by the penalty; an entry pushed past 5000 leaves the list.
TEST(ShapePenalty, EntriesPushedPastTheLimitLeaveTheList) {
  RCCONTEXT rc = LetterContext();
  rc.nMixMode = kDigits;
  RCRESULT list = ListOf({{'G', 4700}, {'6', 4800}, {'C', 4801}, {'O', 4950}});
  list.cand[0].flags = kLookAlike | 0x4;
  InkC ink = kSharpZ.ink;
  FetStroke f[kMaxCvtStrokes];
  std::memcpy(f, kSharpZ.fet, sizeof f);
  CvtData work{};
  MIXPAIR_AddShapePenalty(&rc, &ink, &work, f, &list);
  EXPECT_EQ(Codes(list), (std::vector<u16>{'G', '6'}));
  EXPECT_EQ(list.cand[0].distance, 4900);
  EXPECT_EQ(list.cand[1].distance, 5000);
}

// Lists with nothing to examine, and missing arguments, stay as they are.
TEST(ShapePenalty, NothingToExamine) {
  RCCONTEXT rc = LetterContext();
  rc.nMixMode = kDigits;
  InkC ink = kRoundZ.ink;
  FetStroke f[kMaxCvtStrokes];
  std::memcpy(f, kRoundZ.fet, sizeof f);
  CvtData work{};
  RCRESULT empty = ListOf({});
  MIXPAIR_AddShapePenalty(&rc, &ink, &work, f, &empty);
  EXPECT_EQ(empty.nCand, 0);
  RCRESULT blank = ListOf({{5, 100}, {'z', 200}});
  blank.cand[0].flags = kLookAlike;
  MIXPAIR_AddShapePenalty(&rc, &ink, &work, f, &blank);
  EXPECT_EQ(blank.cand[0].distance, 100);
  RCRESULT list = ListOf({{'z', 100}});
  list.cand[0].flags = kLookAlike;
  MIXPAIR_AddShapePenalty(&rc, &ink, &work, nullptr, &list);
  MIXPAIR_AddShapePenalty(&rc, nullptr, &work, f, &list);
  MIXPAIR_AddShapePenalty(nullptr, &ink, &work, f, &list);
  MIXPAIR_AddShapePenalty(&rc, &ink, &work, f, nullptr);
  EXPECT_EQ(list.cand[0].distance, 100);
}

// セ is judged on its stroke that does not reach lowest in the ink boxes: that
// stroke must bend up at its end, or セ looks like a letter.
TEST(ShapePenalty, KanaRowsPickTheirStrokeByTheInkBoxes) {
  // Runs right, then rises in a curve over its last points.
  const FetStroke bent = MakeFet(Pts({{10, 50},
                                      {20, 50},
                                      {30, 50},
                                      {40, 50},
                                      {50, 50},
                                      {55, 50},
                                      {58, 38},
                                      {62, 28},
                                      {68, 22},
                                      {75, 19},
                                      {83, 18},
                                      {90, 18}}));
  const FetStroke flat = MakeFet(FetLine(10, 50, 90, 50));
  struct {
    const char* name;
    u16 lowMaxY0, lowMaxY1;
    FetStroke s0, s1;
    i32 penalty;
  } const cases[] = {
      {"stroke 0 lowest, stroke 1 bent", 100, 50, flat, bent, 0},
      {"stroke 0 lowest, stroke 1 flat", 100, 50, bent, flat, 400},
      {"stroke 1 lowest, stroke 0 bent", 50, 100, bent, flat, 0},
      {"equal boxes: the later stroke is the lowest", 100, 100, bent, flat, 0},
  };
  for (const auto& c : cases) {
    RCCONTEXT rc = LetterContext();
    rc.nMixMode = kLetters;
    CvtData work{};
    work.nStrokes = 2;
    work.strokes[0].box.maxY = c.lowMaxY0;
    work.strokes[1].box.maxY = c.lowMaxY1;
    FetStroke f[kMaxCvtStrokes] = {c.s0, c.s1};
    InkC ink{};
    ink.nStrokes = 2;
    RCRESULT list = ListOf({{0x30BB, 100}});
    list.cand[0].flags = kLookAlike;
    MIXPAIR_AddShapePenalty(&rc, &ink, &work, f, &list);
    EXPECT_EQ(list.cand[0].distance, 100 + c.penalty) << c.name;
  }
}

}  // namespace
