// What the C API answers holds only what was asked for: real candidates,
// never the code that marks a list's unfilled places, at most as many as
// asked, and of the classes the list names.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ink_file.h"
#include "core/cand_list.h"
#include "engine/rel/source/wrapper/qhwr_main.h"

namespace {

using Stroke = std::vector<InkPoint>;
using Strokes = std::vector<Stroke>;

// A closed loop of 31 points around (cx, cy).
Stroke Loop(int cx, int cy, int rx, int ry) {
  Stroke s;
  for (int i = 0; i <= 30; ++i) {
    const double a = 2 * 3.14159265358979 * i / 30;
    s.push_back(
        {static_cast<i16>(std::lround(cx + rx * std::cos(a))), static_cast<i16>(std::lround(cy + ry * std::sin(a)))});
  }
  return s;
}

Stroke Bar(int x0, int y0, int x1, int y1) {
  Stroke s;
  for (int i = 0; i <= 10; ++i)
    s.push_back({static_cast<i16>(x0 + (x1 - x0) * i / 10), static_cast<i16>(y0 + (y1 - y0) * i / 10)});
  return s;
}

// The Hangul syllable ga of the samples: giyeok, then the vowel a.
Strokes Ga() {
  return {
      {{18, 28}, {30, 28}, {42, 28}, {46, 32}, {44, 44}, {40, 56}, {34, 68}, {26, 78}},
      {{66, 18}, {66, 32}, {66, 46}, {66, 60}, {66, 74}, {66, 86}},
      {{66, 50}, {74, 50}, {82, 50}},
  };
}

struct Answer {
  u32 code = 0;
  i32 count = 0;
  std::vector<std::u16string> cands;
};

// Reads the ink on a 100 x 100 pad; a type-1 answer's strings follow one
// another, each ended by a 0.
Answer Read(const Strokes& ink, const std::vector<QHWRMode>& modes, i32 type, i32 wanted,
            std::array<i16, 4> area = {0, 0, 100, 100}) {
  Answer a;
  EXPECT_EQ(QHWRCreate(), QHWR_OK);
  QHWRSetWritingArea(area[0], area[1], area[2], area[3], 40);
  std::vector<QHWRMode> list = modes;
  i32 cands = wanted;
  EXPECT_EQ(QHWRSetAttribute(&type, list.data(), static_cast<i32>(list.size()), &cands), QHWR_OK);
  for (const Stroke& s : ink) {
    for (const InkPoint& p : s) QHWRAddPoint(p.x, p.y);
    QHWREndStroke();
  }
  u16* result = nullptr;
  a.code = QHWRecognize(&result);
  a.count = cands;
  if (a.code == QHWR_OK && result != nullptr) {
    const u16* p = result;
    for (i32 k = 0; k < cands; ++k) {
      std::u16string s;
      if (type == 0) {
        s += static_cast<char16_t>(p[0]);
        p += 2;
      } else {
        while (*p != 0 && s.size() <= static_cast<size_t>(MAX_RESULT_CHARS)) s += static_cast<char16_t>(*p++);
        ++p;
      }
      a.cands.push_back(s);
    }
  }
  QHWRClose();
  return a;
}

std::string Named(const std::vector<QHWRMode>& modes, i32 type, i32 wanted) {
  std::string s = type == 0 ? "one character," : "a line,";
  for (const QHWRMode& m : modes) s += " " + std::to_string(m.lang) + ":" + std::to_string(m.type);
  return s + ", " + std::to_string(wanted) + " wanted";
}

TEST(AnswerSlots, NoRoadAnswersAnEmptySlotAsACharacter) {
  const struct {
    const char* what;
    Strokes ink;
  } inks[] = {
      {"a round o", {Loop(50, 50, 25, 25)}},
      {"a tall o", {Loop(50, 50, 15, 35)}},
      {"two o side by side", {Loop(30, 50, 15, 15), Loop(70, 50, 15, 15)}},
      {"an upright bar", {Bar(50, 10, 50, 90)}},
      {"a flat bar", {Bar(10, 50, 90, 50)}},
      {"a cross", {Bar(50, 10, 50, 90), Bar(10, 50, 90, 50)}},
      {"a Hangul ga", Ga()},
  };
  // Letters, digits, symbols (alone, with gestures, with letters under id
  // 118), Cyrillic, Hangul syllables and jamo, and mixed lists.
  const std::vector<std::vector<QHWRMode>> lists = {
      {{0, 0xC}},
      {{0, 0x8}},
      {{130, 0}},
      {{132, 0}},
      {{127, 0}, {132, 0}},
      {{118, 0}, {0, 0xC}, {132, 0}},
      {{136, 0}},
      {{130, 0}, {132, 0}},
      {{131, 0}, {132, 0}},
      {{38, 0xC}},
      {{38, 0xC}, {132, 0}},
      {{101, 0x100}},
      {{101, 0x1510}},
      {{101, 0x110}, {130, 0}},
      {{101, 0x110}, {0, 0xC}, {130, 0}, {132, 0}},
  };
  for (const auto& modes : lists) {
    int answered = 0;
    for (const auto& ink : inks) {
      for (const i32 type : {0, 1}) {
        for (const i32 wanted : {3, 20}) {
          const Answer a = Read(ink.ink, modes, type, wanted);
          const std::string at = std::string(ink.what) + ", " + Named(modes, type, wanted);
          if (a.code != QHWR_OK) {
            EXPECT_EQ(QHWR_CODE(a.code), QHWR_NOT_RECOGNIZED) << at;
            continue;
          }
          ++answered;
          EXPECT_GE(a.count, 1) << at;
          EXPECT_LE(a.count, wanted) << at;
          for (const std::u16string& s : a.cands) {
            EXPECT_FALSE(s.empty()) << at;
            EXPECT_EQ(s.find(static_cast<char16_t>(kEmptyCode)), std::u16string::npos) << at;
          }
        }
      }
    }
    // Shapes a list reads nothing of would test nothing.
    EXPECT_GE(answered, 4) << Named(modes, 1, 3);
  }
}

// A Korean line of lone jamo of one kind: the ga, its consonant and its
// vowel side by side.
TEST(AnswerClasses, AHangulLineOfOneJamoKindReadsOnlyThatKind) {
  const auto consonant = [](char16_t c) { return c >= 0x3131 && c <= 0x314E; };
  const auto vowel = [](char16_t c) { return c >= 0x314F && c <= 0x3163; };
  const struct {
    i32 options;
    bool (*other)(char16_t);
  } cases[] = {
      {0x400, +vowel},
      {0x410, +vowel},
      {0x1000, +consonant},
      {0x1010, +consonant},
  };
  for (const auto& c : cases) {
    const Answer a = Read(Ga(), {{101, c.options}}, 1, 5);
    ASSERT_EQ(a.code, QHWR_OK) << std::hex << c.options;
    for (const std::u16string& s : a.cands) {
      for (const char16_t u : s) EXPECT_FALSE(c.other(u)) << std::hex << c.options << " read " << static_cast<int>(u);
    }
  }
}

// "Right, then up" is the gesture whose code is 5, the code that also marks
// a list's unfilled places: it is an answer all the same, as one character
// and as a line, alone and beside other classes.
TEST(AnswerSlots, TheGestureRightThenUpIsAnswered) {
  const Strokes joined = {{{10, 90}, {50, 90}, {90, 90}, {90, 50}, {90, 10}}};
  const std::vector<std::vector<QHWRMode>> lists = {
      {{127, 0}}, {{0, 0xC}, {127, 0}}, {{127, 0}, {132, 0}}, {{101, 0x100}, {127, 0}}};
  for (const auto& modes : lists) {
    for (const i32 type : {0, 1}) {
      const Answer a = Read(joined, modes, type, 5);
      const std::string at = Named(modes, type, 5);
      EXPECT_EQ(a.code, QHWR_OK) << at;
      ASSERT_GE(a.count, 1) << at;
      EXPECT_EQ(a.cands[0], std::u16string(1, static_cast<char16_t>(kEmptyCode))) << at;
    }
  }
}

// A list that holds nothing answers "nothing recognised", never success
// with no candidate: here a dot that the user's set leaves out.
TEST(AnswerSlots, NothingLeftIsNothingRecognised) {
  ASSERT_EQ(QHWRCreate(), QHWR_OK);
  const u16 digits[] = {'1', '2'};
  ASSERT_EQ(QHWRSetUserCharSet(digits, 2), QHWR_OK);
  i32 type = 0;
  i32 cands = 5;
  QHWRMode modes[] = {{130, 0}, {132, 0}};
  ASSERT_EQ(QHWRSetAttribute(&type, modes, 2, &cands), QHWR_OK);
  QHWRAddPoint(50, 50);
  QHWRAddPoint(51, 51);
  QHWREndStroke();
  u16* result = nullptr;
  EXPECT_EQ(QHWRecognize(&result), QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED);
  EXPECT_EQ(cands, 0);
  QHWRClose();
}

Strokes Sample(const char* name) {
  std::ifstream in(std::string(SAMPLE_INK_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  const InkParse ink = ParseInk(text.str());
  EXPECT_EQ(ink.error, "") << name;
  return ink.strokes;
}

// Two cuts of a word's ink that read alike make one candidate of the line,
// whatever the list mixes with the letters.
TEST(AnswerSlots, ALineAnswersEachStringOnce) {
  const Strokes hello = Sample("word_hello.ink");
  const std::vector<std::vector<QHWRMode>> lists = {
      {{0, 0xC}, {130, 0}}, {{0, 0xC}, {131, 0}}, {{101, 0x110}, {0, 0xC}}, {{101, 0x1510}, {0, 0xC}}};
  for (const auto& modes : lists) {
    const Answer a = Read(hello, modes, 1, 10, {0, 0, 260, 120});
    const std::string at = Named(modes, 1, 10);
    EXPECT_EQ(a.code, QHWR_OK) << at;
    EXPECT_GE(a.count, 3) << at;
    EXPECT_EQ(std::set<std::u16string>(a.cands.begin(), a.cands.end()).size(), a.cands.size()) << at;
  }
}

// The count asked bounds how many candidates a line answers, not which:
// on the word road (symbols alone too), the Hangul road and the mixed lines
// a smaller count answers the first strings of a larger one, the first of
// all among them.
TEST(AnswerCount, ALineAnswersTheFirstStringsOfALargerCount) {
  const std::array<i16, 4> pad = {0, 0, 100, 100};
  const struct {
    const char* sample;
    std::array<i16, 4> area;
    std::vector<QHWRMode> modes;
  } rows[] = {
      {"word_hello.ink", pad, {{0, 0xC}, {130, 0}}},
      {"word_hello.ink", {0, 0, 260, 120}, {{0, 0xC}, {130, 0}}},
      {"word_hello.ink", {0, 0, 260, 120}, {{0, 0x8}, {130, 0}, {132, 0}}},
      {"word_hello.ink", {0, 0, 260, 120}, {{0, 0xC}}},
      {"word_hello.ink", {0, 0, 260, 120}, {{0, 0x8}}},
      {"word_hello.ink", {0, 0, 260, 120}, {{101, 0x110}, {0, 0xC}}},
      {"word_hi.ink", {0, 0, 200, 100}, {{0, 0xC}, {136, 0}}},
      {"digit_7.ink", pad, {{130, 0}}},
      {"hangul_digits.ink", pad, {{0, 0xC}, {136, 0}}},
      {"hangul_digits.ink", pad, {{101, 0x110}, {130, 0}}},
      {"hangul_line.ink", pad, {{101, 0x110}}},
      {"hangul_line.ink", pad, {{101, 0x1510}}},
      {"hangul_line.ink", pad, {{132, 0}}},
      {"hangul_line.ink", pad, {{131, 0}, {132, 0}}},
  };
  for (const auto& row : rows) {
    const Strokes ink = Sample(row.sample);
    const Answer most = Read(ink, row.modes, 1, 20, row.area);
    ASSERT_EQ(most.code, QHWR_OK) << row.sample << ", " << Named(row.modes, 1, 20);
    for (const i32 wanted : {1, 2, 3, 5, 10}) {
      const std::string at = std::string(row.sample) + ", " + Named(row.modes, 1, wanted);
      const Answer a = Read(ink, row.modes, 1, wanted, row.area);
      ASSERT_EQ(a.code, QHWR_OK) << at;
      EXPECT_EQ(a.count, std::min(wanted, most.count)) << at;
      for (size_t k = 0; k < a.cands.size() && k < most.cands.size(); ++k) {
        EXPECT_TRUE(a.cands[k] == most.cands[k]) << at << ": candidate " << k;
      }
    }
  }
}

// One character on the stroke-model engine answers the first candidates of
// 20 whatever the count: a plain upright bar, read by the symbol and digit
// lists that once answered an apostrophe or an Arabic alef, which no list
// holds, where one candidate was asked.
TEST(AnswerCount, OneCharacterAnswersTheFirstCandidatesOfTwenty) {
  const Strokes bar = {{{50, 20}, {50, 50}, {50, 80}}};
  const Strokes longBar = {Bar(50, 10, 50, 90)};
  const struct {
    const char* what;
    const Strokes& ink;
    std::vector<QHWRMode> modes;
    char16_t first;
  } rows[] = {
      {"a bar", bar, {{132, 0}}, u'|'},
      {"a bar", bar, {{130, 0}, {132, 0}}, u'1'},
      {"a bar", bar, {{136, 0}}, u'1'},
      {"a bar", bar, {{132, 0}, {118, 0}}, u'|'},
      {"a bar", bar, {{132, 0}, {116, 0}}, u'|'},
      {"a bar", bar, {{132, 0}, {117, 0}}, u'|'},
      {"a bar", bar, {{130, 0}}, u'1'},
      {"a bar", bar, {{0, 0xC}}, u'I'},
      {"a bar", bar, {{0, 0xC}, {136, 0}}, u'1'},
      {"a bar", bar, {{38, 0xC}}, u'\u0421'},
      {"a long bar", longBar, {{132, 0}}, u'|'},
      {"a long bar", longBar, {{136, 0}}, u'1'},
      {"a long bar", longBar, {{132, 0}, {118, 0}}, u'|'},
  };
  for (const auto& row : rows) {
    const Answer most = Read(row.ink, row.modes, 0, 20);
    ASSERT_EQ(most.code, QHWR_OK) << row.what << ", " << Named(row.modes, 0, 20);
    for (i32 wanted = 1; wanted <= 20; ++wanted) {
      const std::string at = std::string(row.what) + ", " + Named(row.modes, 0, wanted);
      const Answer a = Read(row.ink, row.modes, 0, wanted);
      ASSERT_EQ(a.code, QHWR_OK) << at;
      ASSERT_FALSE(a.cands.empty()) << at;
      EXPECT_TRUE(a.cands[0] == std::u16string(1, row.first))
          << at << ": first U+" << std::hex << static_cast<u32>(a.cands[0][0]);
      EXPECT_EQ(a.count, std::min(wanted, most.count)) << at;
      for (size_t k = 0; k < a.cands.size() && k < most.cands.size(); ++k) {
        EXPECT_TRUE(a.cands[k] == most.cands[k]) << at << ": candidate " << k;
      }
    }
  }
}

}  // namespace
