// Punctuation, split letters, digits against letters and noise lines.
#include <gtest/gtest.h>

#include <string>

#include "linerec/case_fixes.h"
#include "support/cell_card.h"
#include "support/text_lines.h"

namespace {

// A card of one line of the text, letters 8 wide, 20 high, at a pitch of 10.
struct OneLine {
  CellCard card;
  explicit OneLine(std::u16string_view text, CellCard::Look look = {}) { card.AddLine(0, text, look); }
  std::string Text() { return Ascii(card.Text(0, card.ctx().cellCount)); }
  // Returns a reference so that a test can move single edges after the line is laid out, before it
  // calls the function under test.
  BoundBox& Box(i32 i) { return card.cell(i).box; }
};

// Any pair made of points and commas ends as a point followed by a comma, whatever the order was.
// A dash as the second mark leaves the pair alone.
TEST(ChangePunc, TwoMarksInARowBecomeAPointAndAComma) {
  const struct {
    std::u16string_view text;
    const char* after;
  } cases[] = {{u"..", ".,"}, {u",.", ".,"}, {u",,", ".,"}, {u".,", ".,"}, {u".-", ".-"}};
  for (const auto& c : cases) {
    OneLine line(c.text);
    ChangePunc(line.card.para(), 0, 0);
    EXPECT_EQ(line.Text(), c.after) << Ascii(c.text);
  }
}

// Rows grow downward in these boxes: 15 to 20 is a low point, 8 to 12 one at mid height and 0 to 4
// a high one. Only the change to a dash lowers the confidence, from 90 to 50; an erased cell keeps
// its 90 and shows as '#'.
TEST(ChangePunc, APointIsJudgedByItsHeightInTheWord) {
  const struct {
    const char* what;
    i16 top;
    i16 bottom;
    i32 isLast;
    const char* after;
    u16 conf;
  } cases[] = {
      {"a low point inside a word is erased", 15, 20, 0, "a#b", 90},
      {"a low point that ends the line stays", 15, 20, 1, "a.b", 90},
      {"a point at mid height before a letter is a dash", 8, 12, 0, "a-b", 50},
      {"a high point is left alone", 0, 4, 0, "a.b", 90},
  };
  for (const auto& c : cases) {
    OneLine line(u"a.b");
    line.Box(1).top = c.top;
    line.Box(1).bottom = c.bottom;
    ChangePunc(line.card.para(), 1, c.isLast);
    EXPECT_EQ(line.Text(), c.after) << c.what;
    EXPECT_EQ(line.card.cell(1).conf, c.conf) << c.what;
  }
}

// Letters of the given confidence with no gap between them, or apart.
CellCard::Look Touching(u16 conf = 90) {
  CellCard::Look look;
  look.pitch = look.width;
  look.conf = conf;
  return look;
}

// Keeps the default pitch of 10 for letters 8 wide, a gap of 2, and changes the confidence alone.
CellCard::Look Apart(u16 conf = 90) {
  CellCard::Look look;
  look.conf = conf;
  return look;
}

struct LookCase {
  const char* what;
  std::u16string_view text;
  CellCard::Look look;
  const char* after;
};

// A join never shortens the line. The second cell stays as a blank, so the indexes of all later
// cells remain valid. The pair "rl" is listed with and without a gap because only touching strokes
// make an n.
TEST(CombineChar, PiecesOfOneLetterAreJoined) {
  const CellCard::Look touching = Touching();
  const LookCase cases[] = {
      {"v v is w and a blank", u"vv", {}, "w "}, {"backslash slash is v", u"\\/", {}, "v "},
      {"n slash is r v", u"n/", {}, "rv"},       {"touching r l is n", u"rl", touching, "n "},
      {"r l apart stay", u"rl", {}, "rl"},       {"i after a confident i is l", u"ii", {}, "il"},
      {"other pairs stay", u"ab", {}, "ab"},
  };
  for (const auto& c : cases) {
    OneLine line(c.text, c.look);
    CombineChar(line.card.para(), 0);
    EXPECT_EQ(line.Text(), c.after) << c.what;
  }
  OneLine vv(u"vv");
  CombineChar(vv.card.para(), 0);
  // The boxes were 0 to 8 and 10 to 18. The joined letter covers both, while the blank is left
  // with zero width and zero confidence.
  EXPECT_EQ(vv.Box(0).right, 18);
  EXPECT_EQ(vv.Box(1).left, vv.Box(1).right);
  EXPECT_EQ(vv.card.cell(1).conf, 0);
  // No expectation follows these two calls; they pass by returning. One index has no right
  // neighbour and the other lies far beyond the two cells of the line.
  CombineChar(vv.card.para(), 1);  // the last cell has no partner
  CombineChar(vv.card.para(), 900);
}

// Confidence is not the only ground for a change. The zeros in "30" and "a0b" both have 90, yet
// only the one between letters becomes O. The H takes two cells, so the second is erased and shows
// as '#'.
TEST(ChangeToCharacter, DoubtfulDigitsOfAWordBecomeLetters) {
  const LookCase cases[] = {
      {"1 touching l is H", u"1l", Touching(60), "H#"},
      {"a weak 7 is T", u"7a", Apart(40), "Ta"},
      {"a zero after a confident digit stays", u"30", {}, "30"},
      {"a zero among letters is O", u"a0b", {}, "aOb"},
      {"confident digits stay", u"12", {}, "12"},
  };
  for (const auto& c : cases) {
    OneLine line(c.text, c.look);
    ChangeToCharacter(line.card.para(), 0, 0, line.card.ctx().cellCount, 0);
    EXPECT_EQ(line.Text(), c.after) << c.what;
  }
}

// Letters shaped like a 1 are replaced directly, and a digit, a dash or an x stays as it is. The
// 'a' goes to the digit reader, which has no picture behind this card, so the cell ends up erased.
TEST(ChangeToNumeric, LettersBecomeDigitsOrAreReadAgain) {
  const struct {
    std::u16string_view text;
    const char* after;
  } cases[] = {
      {u"l", "1"}, {u"I", "1"}, {u"x", "x"},
      {u"7", "7"}, {u"-", "-"}, {u"a", "#"},  // the digit reader finds nothing to read here
  };
  for (const auto& c : cases) {
    OneLine line(c.text);
    ChangeToNumeric(line.card.para(), line.card.ctx().cells, 0);
    EXPECT_EQ(line.Text(), c.after) << c.after;
  }
  OneLine line(u"l");
  // The first index is one past the last possible cell and the second is negative. Both must be
  // turned away before the cell array is touched.
  ChangeToNumeric(line.card.para(), line.card.ctx().cells, kMaxCells);
  ChangeToNumeric(line.card.para(), line.card.ctx().cells, -1);
  EXPECT_EQ(line.Text(), "l");
}

// A line judged invalid also has every cell erased, so the call changes the card as well as
// returning 1. Two marks out of three cells are too many, one out of four is not, and a line
// without cells counts as valid.
TEST(InvalidLine, MostlyPunctuationOrSlimStrokesIsNoise) {
  const struct {
    std::u16string_view text;
    i32 invalid;
    const char* after;
  } cases[] = {
      {u"a.,", 1, "###"}, {u"abc", 0, "abc"}, {u"l1I", 1, "###"}, {u"a.bc", 0, "a.bc"}, {u"", 0, ""},
  };
  for (const auto& c : cases) {
    OneLine line(c.text);
    EXPECT_EQ(IsInvalidLine(&line.card.ctx(), 0, line.card.ctx().cellCount), c.invalid) << c.after;
    EXPECT_EQ(line.Text(), c.after);
  }
}

// All cells here are 20 high, so the zero in "w0rd" is as tall as its neighbours and becomes a
// small o. In "20" there is no letter to compare with, and the zero stays.
TEST(AdjustInsideWord, AZeroOfSmallLetterHeightIsO) {
  const struct {
    std::u16string_view text;
    const char* after;
  } cases[] = {{u"w0rd", "word"}, {u"20", "20"}};
  for (const auto& c : cases) {
    OneLine line(c.text);
    AdjustInsideWord(line.card.para(), 0, 0, line.card.ctx().cellCount);
    EXPECT_EQ(line.Text(), c.after);
  }
}

// Both neighbours decide. In "bob1975" the 1 follows a letter but precedes a digit, so it stays,
// while in "danie1.s1Iver" the 1 before the point changes. A cell at either end of the line lacks
// a neighbour and is left as read. Each changed cell becomes l even where the word would want an
// i, as in "sllver".
TEST(ReadAddressCapitalI, AnIAmongSmallLettersIsAnLWithoutItsDot) {
  const struct {
    std::u16string_view text;
    const char* after;
  } cases[] = {
      {u"sIIverIine.com", "sllverline.com"},
      {u"bIue-sky@x.com", "blue-sky@x.com"},
      {u"ga11agher@x.com", "gallagher@x.com"},
      {u"danie1.s1Iver@x.com", "daniel.sllver@x.com"},
      {u"bob1975@x.com", "bob1975@x.com"},  // digits stay digits
      {u"Ian@IBM.com", "Ian@IBM.com"},      // first cell, and among capitals
      {u"www.abcI", "www.abcI"},            // the last cell has one neighbour only
  };
  for (const auto& c : cases) {
    OneLine line(c.text);
    ReadAddressCapitalI(line.card.para(), 0, line.card.ctx().cellCount);
    EXPECT_EQ(line.Text(), c.after);
  }
}

}  // namespace
