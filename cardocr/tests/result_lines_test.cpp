// Whole result lines and the text operations on one line.
#include <gtest/gtest.h>

#include "fields/line_text.h"
#include "fields/result_lines.h"
#include "support/field_card.h"
#include "support/result_lines.h"

namespace {

// A line text of 240 units holding s.
struct Line {
  explicit Line(const std::u16string& s) {
    // Text beyond 240 units is cut off. A text that fills all 240 leaves no 0 at the end, which
    // the full-row check below makes use of.
    for (size_t k = 0; k < s.size() && k < 240; k++) units[k] = s[k];
  }
  // Zeroed before the constructor body copies the text, so a shorter text is followed by its
  // terminating 0.
  u16 units[KRD_RESULT_LINE_UNITS] = {};
  std::string Text() const { return Utf8(units); }
};

// Covers the live lines only; slots from lineNum on do not appear.
std::vector<i32> Types(const ResultText& r) { return std::vector<i32>(r.itemType, r.itemType + r.lineNum); }

// Meaningful units are weighed against the length: "--12" has 2 of 4 and counts as text, "---1"
// has 1 of 4 and counts as empty. A lone "-" is still text, whereas no text at all is empty.
TEST(ResultLines, EmptinessCountsMeaningfulUnits) {
  struct Case {
    std::u16string text;
    i32 empty;
  } cases[] = {{u"--12", 0}, {u"---1", 1}, {u"-", 0}, {u"", 1}, {u"北京", 0}, {u"@@@a", 1}};
  for (const Case& c : cases) {
    auto r = MakeResult({{13, c.text}});
    EXPECT_EQ(IsEmptyResultTextLine(r.get(), 0), c.empty) << Utf8(c.text);
  }
  // A missing result or a slot past 31 answers 0, so 0 does not prove that the line exists.
  EXPECT_EQ(IsEmptyResultTextLine(nullptr, 0), 0);
  EXPECT_EQ(IsEmptyResultTextLine(MakeResult({{13, u""}}).get(), 32), 0);
}

TEST(ResultLines, SameLineNeedsTheSameTypeAndText) {
  auto r = MakeResult({{3, u"123"}, {3, u"123"}, {5, u"123"}, {3, u"1234"}});
  EXPECT_EQ(IsSameResultTextLine(r.get(), 0, 1), 1);
  EXPECT_EQ(IsSameResultTextLine(r.get(), 0, 2), 0);
  EXPECT_EQ(IsSameResultTextLine(r.get(), 0, 3), 0);
  // A slot equals itself, so a search for repeats has to skip comparing a line with itself.
  EXPECT_EQ(IsSameResultTextLine(r.get(), 2, 2), 1);
  EXPECT_EQ(IsSameResultTextLine(r.get(), 0, 32), 0);
}

TEST(ResultLines, DeleteMovesLaterLinesUpAndEmptiesTheFreedSlot) {
  auto r = MakeResult({{3, u"a"}, {5, u"b"}, {7, u"c"}});
  DeleteResultTextLine(r.get(), 0);
  EXPECT_EQ(r->lineNum, 2);
  EXPECT_EQ(LineText(*r, 0), u"b");
  // The position travels with the text: 10 belonged to slot 1 before the deletion.
  EXPECT_EQ(r->itemPos[0][0], 10);
  EXPECT_EQ(LineText(*r, 2), u"");
  DeleteResultTextLine(r.get(), 1);
  EXPECT_EQ(r->lineNum, 1);
  EXPECT_EQ(LineText(*r, 1), u"");
  // Slot 1 is no longer live now that one line is left, so the call changes nothing.
  DeleteResultTextLine(r.get(), 1);
  EXPECT_EQ(r->lineNum, 1);
  DeleteResultTextLine(nullptr, 0);
}

TEST(ResultLines, CopyAndSwapRefuseBadSlots) {
  auto r = MakeResult({{3, u"a"}, {5, u"b"}});
  // The last argument is a spare slot that holds one line during the exchange. It must be a valid
  // slot other than the two being swapped, or a line would be overwritten; the calls with 1 and 32
  // are therefore refused.
  SwapResultTextLine(r.get(), 0, 1, 2);
  EXPECT_EQ(Types(*r), (std::vector<i32>{5, 3}));
  EXPECT_EQ(LineText(*r, 0), u"b");
  SwapResultTextLine(r.get(), 0, 1, 1);
  SwapResultTextLine(r.get(), 0, 1, 32);
  CopyResultTextLine(r.get(), 0, 0);
  CopyResultTextLine(r.get(), 0, -1);
  EXPECT_EQ(Types(*r), (std::vector<i32>{5, 3}));
  // A target beyond lineNum is allowed as long as it is one of the 32 slots, which is what makes
  // spare slots usable.
  CopyResultTextLine(r.get(), 0, 31);
  EXPECT_EQ(LineText(*r, 31), u"b");
  // A line count above 32 marks the result as damaged, and even a copy between valid slots is
  // refused.
  r->lineNum = 33;
  CopyResultTextLine(r.get(), 1, 30);
  EXPECT_EQ(LineText(*r, 30), u"");
}

TEST(ResultLines, SortByTypePutsNamesThenMobileFirst) {
  auto r = MakeResult({{13, u"o"}, {6, u"m"}, {0, u"n"}, {3, u"t"}, {20, u"x"}, {6, u"m2"}});
  SortResultTextLineByType(r.get());
  // Type 6 comes before 3 in spite of its number, and the two lines of type 6 keep their order,
  // "m" before "m2".
  EXPECT_EQ(Types(*r), (std::vector<i32>{0, 6, 6, 3, 13, 20}));
  EXPECT_EQ(LineText(*r, 1), u"m");
  auto three = MakeResult({{13, u"o"}, {6, u"m"}, {0, u"n"}});
  SortResultTextLineByType(three.get());
  // A result of three lines is left as it is, even when its types are out of order.
  EXPECT_EQ(Types(*three), (std::vector<i32>{13, 6, 0}));
}

TEST(ResultLines, SortByPositionReadsFromTheTopThenLeftToRight) {
  auto r = MakeResult({{1, u"a"}, {2, u"b"}, {3, u"c"}, {4, u"d"}});
  // The first number runs to the right and the second upward, so 300 is read first and 100 next.
  // The two lines at height 0 follow by their first number, 0 before 50.
  const i32 pos[4][4] = {{50, 0, 10, 10}, {10, 100, 10, 10}, {0, 0, 10, 10}, {0, 300, 10, 10}};
  for (i32 i = 0; i < 4; i++) {
    for (i32 k = 0; k < 4; k++) r->itemPos[i][k] = pos[i][k];
  }
  SortResultTextLineByPosition(r.get());
  EXPECT_EQ(Types(*r), (std::vector<i32>{4, 2, 3, 1}));
}

TEST(ResultLines, TrimmingRemovesBlanksAtBothEnds) {
  auto r = MakeResult({{3, u"  a b  "}, {3, u"   "}, {3, u"x"}});
  DeleteSpaceAtBGNandENDofLine(r.get());
  EXPECT_EQ(LineText(*r, 0), u"a b");
  EXPECT_EQ(LineText(*r, 1), u"");
  EXPECT_EQ(LineText(*r, 2), u"x");
}

// Some filters do nothing when their condition fails: without a closing bracket the blanks stay,
// and a telephone text with no usable character is kept whole instead of becoming empty.
TEST(LineText, BlankAndCharacterFilters) {
  struct Case {
    const char* what;
    void (*op)(u16*);
    std::u16string before;
    const char* after;
  } cases[] = {
      {"address blanks collapse", DeleteSpaceInAddress, u"a   b", "a b"},
      {"msn blanks go", DeleteSpaceInMSN, u"  a b ", "ab"},
      {"blanks inside brackets go", DeleteSpaceInBracket, u"( 010 ) 1", "(010) 1"},
      {"two blanks after a bracket", DeleteSpaceInBracket, u"(  1)", "(1)"},
      {"an unclosed bracket stays", DeleteSpaceInBracket, u"( 1 2", "( 1 2"},
      {"phone characters only", DeleteIllegalCharInPhoneNumber, u"Tel: 123-4567", "1234567"},
      {"plus, digits and p", DeleteIllegalCharInPhoneNumber, u"+86 (10) 1234p5", "+86101234p5"},
      {"no phone character", DeleteIllegalCharInPhoneNumber, u"abc", "abc"},
  };
  for (const Case& c : cases) {
    Line line(c.before);
    c.op(line.units);
    EXPECT_EQ(line.Text(), c.after) << c.what;
  }
  // A full row without its 0 loses a blank and keeps a 0 inside the row.
  Line full(std::u16string(239, u'a') + u" ");
  full.units[239] = u' ';
  // The row is now a blank, 238 letters and a blank with no 0 after them. Dropping both blanks
  // leaves 240 - 2 = 238 units, and the scan has to stop at the row's end by itself.
  full.units[0] = u' ';
  DeleteSpaceInMSN(full.units);
  EXPECT_EQ(GetCharNumInTextLine(full.units), 238);
  EXPECT_EQ(GetCharNumInTextLine(nullptr), 0);
  EXPECT_EQ(GetNumericNum(Line(u"a1b22").units), 3);
}

TEST(LineText, Searches) {
  const Line upper(u"AB CD");
  // The pattern is given in small letters and matches capitals; the result is an index into the
  // text. The end is exclusive, so the range 0 to 1 is too short for "ab".
  EXPECT_EQ(SearchStringInText_C(upper.units, 0, 5, "cd"), 3);
  EXPECT_EQ(SearchStringInText_C(upper.units, 0, 5, "x"), -1);
  EXPECT_EQ(SearchStringInText_C(upper.units, 0, 1, "ab"), -1);
  EXPECT_EQ(SearchStringInText_C(upper.units, -1, 5, "ab"), -1);
  EXPECT_EQ(SearchStringInText_C(nullptr, 0, 5, "ab"), -1);
  const Line spaced(u"a b");
  const Line leading(u" ab");
  const u16 ab[3] = {u'a', u'b', 0};
  // This search passes over blanks in the text, so "ab" is found in "a b", but the match needs all
  // three units and fails with end 2. For " ab" the result is 1, the first matched letter, not the
  // blank before it.
  EXPECT_EQ(SearchStringInText_S(spaced.units, 0, 3, ab), 0);
  EXPECT_EQ(SearchStringInText_S(leading.units, 0, 3, ab), 1);
  EXPECT_EQ(SearchStringInText_S(spaced.units, 0, 2, ab), -1);
  EXPECT_EQ(SearchStringInText_S(spaced.units, 0, 3, u"有限"), -1);
}

TEST(LineText, EmailPlausibility) {
  struct Case {
    std::u16string text;
    i32 invalid;
  } cases[] = {
      {u"a@b.com", 0},    {u"a@bc.d", 0}, {u"a@b.c", 1},      {u"ab@cde", 1},   {u"@abc.com", 1},
      {u"abcdef@c.d", 1}, {u"abc", 1},    {u"李@abc.com", 1}, {u"a@@b.com", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInvalidEmail(Line(c.text).units), c.invalid) << Utf8(c.text);
}

}  // namespace
