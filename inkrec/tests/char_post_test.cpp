/*
 * Feeds hand-made candidate lists and drawn strokes to the steps that reorder, recase or drop
 * candidates after recognition, and compares the resulting codes. The fixture sets a writing area
 * of 100 and a size rate of 40, so heights in the cases read nearly as percentages. Size and
 * position decide between lookalikes, while the requested mode and languages decide which letters
 * may stand. The area, the rate, the original mode and the user set are globals shared by the
 * tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/char_post.h"
#include "core/engine_state.h"
#include "core/user_sets.h"
#include "driver/zel_entry.h"
#include "support/ink_fixture.h"
#include "support/list_fixture.h"

namespace {

// Language id n is bit n - 1 of nEuroLang1: id 29 is 1 << 28, and id 1 further down is the plain
// value 1.
constexpr u32 kTurkish = 1u << 28;

class CharPost : public ::testing::Test {
 protected:
  void SetUp() override {
    _rtWritingArea = {0, 0, 100, 100};
    _sizeRate = 40;
    ctx_ = RCCONTEXT{};
    ctx_.nCand = 10;
  }
  // Keeps the context's mode and the global original mode equal. A test that writes ctx_.nRecMode
  // directly leaves the global as it was.
  void Mode(u32 m) {
    ctx_.nRecMode = m;
    _nOrgRecMode = m;
  }
  RCCONTEXT ctx_;
};

TEST_F(CharPost, UpperSizeIsAShareOfTheAreaHeight) {
  const InkRect area{0, 0, 100, 100};
  struct Case {
    const char* what;
    u16 code;
    i16 boxH;
    i32 up;
  };
  const std::vector<Case> cases = {
      {"41 high is a capital", 'o', 41, 1},
      {"40 high is not", 'o', 40, 0},
      {"the thorn reads the other way", 0xFE, 41, 0},
      {"a short thorn is the capital", 0xDE, 40, 1},
  };
  for (const Case& c : cases) {
    // InkRect is written top, left, right, bottom, and the bottom row belongs to the box: a boxH
    // of 41 covers rows 10 to 50.
    const InkRect box{10, 0, 10, static_cast<i16>(10 + c.boxH - 1)};
    EXPECT_EQ(zelIsUpperSize(c.code, area, box, 40), c.up) << c.what;
  }
  // Tall boxes are compared in tenths so that nothing overflows.
  EXPECT_EQ(zelIsUpperSize('o', InkRect{0, 0, 10, 999}, InkRect{0, 0, 10, 399}, 40), 1);
}

TEST_F(CharPost, PunctuationByLocation) {
  struct Case {
    const char* what;
    u32 mode;
    u16 code;
    InkRect box;
    // 0 leaves the code as it is, 5 is no character but asks for the second candidate, and the
    // other values are the replacement code.
    u16 want;
    i16 areaBottom = 100;
  };
  const std::vector<Case> cases = {
      {"a low dash is an underscore", RM_SYMBOL, '-', {70, 10, 60, 72}, '_'},
      {"a dash at 67 stays", RM_SYMBOL, '-', {67, 10, 60, 69}, 0},
      {"a high comma is an apostrophe", RM_SYMBOL, ',', {10, 40, 44, 20}, '\''},
      {"a low apostrophe is a comma", RM_SYMBOL, '\'', {80, 40, 44, 90}, ','},
      {"without symbols the comma stays", RM_LOWER, ',', {10, 40, 44, 20}, 0},
      {"a tall apostrophe takes the second candidate", RM_SYMBOL, '\'', {10, 40, 44, 60}, 5},
      {"a short high bracket is an apostrophe", RM_SYMBOL, '(', {5, 40, 44, 15}, '\''},
      {"a tiny area decides nothing", RM_SYMBOL, '-', {10, 10, 60, 12}, 0, 13},
  };
  for (const Case& c : cases) {
    ctx_.nRecMode = c.mode;
    const InkRect area{0, 0, 100, c.areaBottom};
    EXPECT_EQ(zelSymbolOfLocation(&ctx_, c.code, &c.box, &area), c.want) << c.what;
  }
}

TEST_F(CharPost, ConfirmSymbolByLocationReordersTheList) {
  Mode(RM_SYMBOL);
  // A short stroke high in the area read as a comma.
  ZelInk ink = MakeZelInk({Line(40, 10, 42, 20, 4)});
  RCRESULT r = ListOf({{',', 40}, {'1', 50}});
  ConfirmSymbolByLocation(&ctx_, &r, &ink);
  // The replacement is inserted ahead of the comma and takes the comma's distance, so two
  // candidates become three.
  EXPECT_EQ(Codes(r), (std::vector<u16>{'\'', ',', '1'}));
  EXPECT_EQ(r.cand[0].distance, 40);
  // A tall apostrophe: the second candidate comes first.
  ZelInk tall = MakeZelInk({Line(40, 10, 42, 60, 6)});
  r = ListOf({{'\'', 40}, {'1', 50}});
  ConfirmSymbolByLocation(&ctx_, &r, &tall);
  EXPECT_EQ(Codes(r), (std::vector<u16>{'1', '\''}));
}

TEST_F(CharPost, SuperscriptDigitsByHeight) {
  Mode(RM_DIGIT | RM_SYMBOL);
  struct Case {
    const char* what;
    int bottom;
    std::vector<u16> want;
  };
  const std::vector<Case> cases = {
      {"ending at 40 is a superscript", 40, {0xB2, '2'}},
      {"ending at 50 stays a digit", 50, {'2', 0xB2}},
  };
  for (const Case& c : cases) {
    InkC ink = MakeInkC({Line(30, 10, 40, c.bottom, 5)});
    RCRESULT r = ListOf({{'2', 40}, {0xB2, 60}});
    ZelInk z = MakeZelInk({Line(30, 10, 40, c.bottom, 5)});
    CHAR_NumPostProcessing(&ctx_, &ink, &z, &r);
    EXPECT_EQ(Codes(r), c.want) << c.what;
  }
  // A superscript written low becomes the digit again.
  InkC low = MakeInkC({Line(30, 60, 40, 90, 5)});
  // Swapping whole entries moves the distances too, so the list is no longer in ascending order:
  // 60 ends up before 40.
  RCRESULT r = ListOf({{0xB3, 40}, {'3', 60}});
  VerifySquareNumber(&low, &r);
  EXPECT_EQ(Codes(r), (std::vector<u16>{'3', 0xB3}));
  EXPECT_EQ(r.cand[0].distance, 60) << "whole entries change places";
}

TEST_F(CharPost, CaseBySizeAndByRequest) {
  struct Case {
    const char* what;
    u32 mode;
    u32 lang1;
    int height;
    std::vector<std::pair<u16, u16>> in;
    std::vector<u16> want;
  };
  // With one case requested, size no longer picks the case: 'a' and 'b' at height 20 still become
  // capitals. Size still separates l from the dotless i, which are different letters of the same
  // case.
  const std::vector<Case> cases = {
      {"both cases, small o offers O beside it",
       RM_LETTERS | RM_DIGIT,
       0,
       20,
       {{'o', 100}, {'0', 150}},
       {'o', 'O', '0'}},
      {"both cases, a tall o is O", RM_LETTERS, 0, 60, {{'o', 100}, {'a', 150}}, {'O', 'o', 'a'}},
      {"a short C is c", RM_LETTERS, 0, 20, {{'C', 100}}, {'c', 'C'}},
      {"upper case asked turns every letter", RM_UPPER, 0, 20, {{'a', 100}, {'b', 120}, {'7', 130}}, {'A', 'B', '7'}},
      {"lower case asked, duplicates go", RM_LOWER, 0, 60, {{'A', 100}, {'a', 120}}, {'a'}},
      {"id 29, upper case: i is the dotted capital", RM_UPPER, kTurkish, 60, {{'i', 100}}, {0x130}},
      {"id 29, lower case: a tall dotless i is l", RM_LOWER, kTurkish, 60, {{0x131, 100}, {'l', 110}}, {'l', 0x131}},
      {"id 29, lower case: a short l is the dotless i",
       RM_LOWER,
       kTurkish,
       20,
       {{'l', 100}, {0x131, 110}},
       {0x131, 'l'}},
  };
  for (const Case& c : cases) {
    Mode(c.mode);
    ctx_.nEuroLang1 = c.lang1;
    // Against the area of 100 and the rate of 40, a height of 20 reads as small and one of 60 as
    // tall.
    InkC ink = MakeInkC({Line(30, 10, 40, 10 + c.height, 5)});
    RCRESULT r{};
    for (auto [code, dist] : c.in) r.cand[r.nCand++] = CandEntry{code, dist, 0, {}};
    u16 flag = 1;
    ConfirmUpperLowerCode(&ctx_, &ink, &r, &flag);
    EXPECT_EQ(Codes(r), c.want) << c.what;
  }
}

TEST_F(CharPost, TheLanguageFilterAfterACaseChange) {
  Mode(RM_LOWER);
  ctx_.nEuroLang1 = 1;  // id 1 writes ä but not å
  InkC ink = MakeInkC({Line(30, 10, 40, 30, 5)});
  // 0xE5 ranks first and is dropped all the same, because the language does not write it. The call
  // also shows that a null flag pointer is accepted.
  RCRESULT r = ListOf({{0xE5, 100}, {0xE4, 110}, {'a', 120}});
  ConfirmUpperLowerCode(&ctx_, &ink, &r, nullptr);
  EXPECT_EQ(Codes(r), (std::vector<u16>{0xE4, 'a'}));
  r = RCRESULT{};
  u16 flag = 1;
  ConfirmUpperLowerCode(&ctx_, &ink, &r, &flag);
  EXPECT_EQ(flag, 0) << "an empty list clears the flag";
}

TEST_F(CharPost, WideDashWithLoneVowelsIsTheVowelEu) {
  Mode(RM_JASO_VOWEL | RM_SYMBOL);
  struct Case {
    int width;
    u16 top;
  };
  // The limit lies somewhere between 33 and 40 wide. Only the codes trade places, so the top keeps
  // distance 40 whichever code it carries.
  for (const Case c : {Case{40, 0x3161}, Case{33, '-'}}) {
    ZelInk ink = MakeZelInk({Line(10, 50, 10 + c.width, 50, 6)});
    RCRESULT r = ListOf({{'-', 40}, {0x3161, 60}});
    CHAR_HanPostProcessing(&ctx_, &ink, &r, nullptr);
    EXPECT_EQ(r.cand[0].code, c.top) << c.width;
    EXPECT_EQ(r.cand[0].distance, 40) << "distances stay";
  }
}

TEST_F(CharPost, StringResults) {
  u16 set[] = {'A', 'B'};
  _pwUserCharSet = set;
  _nUserCharSet = 2;
  // The middle position has no candidate in the set, so it is removed, 'B' moves down into its
  // place and the vacated last position is cleared.
  RCRESULT pos[3] = {ListOf({{'A', 10}}), ListOf({{'x', 10}}), ListOf({{'B', 10}})};
  EXPECT_EQ(RemoveMismatchCandidateInUserSet(&ctx_, pos, 3), 2);
  EXPECT_EQ(pos[1].cand[0].code, 'B');
  EXPECT_EQ(pos[2].nCand, 0);
  EXPECT_EQ(pos[2].cand[0].code, 0);
  EXPECT_EQ(RemoveMismatchCandidateInUserSet(nullptr, pos, 2), 2);
  _pwUserCharSet = nullptr;
  _nUserCharSet = 0;

  RCRESULT word[2] = {ListOf({{'a', 10}, {'B', 20}}), ListOf({{0xE9, 10}})};
  ctx_.nRecMode = RM_UPPER;
  RUNON_ChangeCodeByRecMode(&ctx_, word, 2);
  EXPECT_EQ(Codes(word[0]), (std::vector<u16>{'A', 'B'}));
  EXPECT_EQ(word[1].cand[0].code, 0xC9);
  // The first word position already holds capitals here, so this shows that a mode with both cases
  // does not lower them again.
  ctx_.nRecMode = RM_LETTERS;
  RUNON_ChangeCodeByRecMode(&ctx_, word, 2);
  EXPECT_EQ(word[0].cand[0].code, 'A') << "both cases change nothing";
}

}  // namespace
