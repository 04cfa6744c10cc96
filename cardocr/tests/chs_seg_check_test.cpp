/*
 * Tests the search for a postcode in plain text and the checks made on lines already split into
 * cells. The line tests build cells from a string, run a check over the whole card or a range of
 * cells, and look at the line tags, the measured character size or the counts per class. Spaces in
 * the string make no cell, which matters for cell ranges and line starts.
 */
#include <gtest/gtest.h>

#include "classify/postcode_search.h"
#include "linerec/chs_seg_check.h"
#include "linerec/linerec.h"
#include "support/text_lines.h"

namespace {

TEST(PostcodeSearch, FindsTheFirstRunOfExactlySixDigits) {
  const struct {
    std::u16string_view text;
    i32 found;
    i32 start;
    i32 end;
  } cases[] = {
      {u"ab518000", 1, 2, 8},  {u"9123456x", 1, 1, 7},                       // a 9 never starts the run
      {u"1234567", 0, 0, 7},                                                 // seven digits are no postcode
      {u"12 518000", 1, 3, 9}, {u"ab12345", 0, 0, 7},  {u"51800", 0, 0, 5},  // too short to hold one
  };
  for (const auto& c : cases) {
    std::u16string text(c.text);
    // Both positions go in as the range to search and come out as the run found, with the end
    // exclusive: 0 to 8 in "ab518000" becomes 2 to 8. When nothing is found they stay as they
    // were.
    i32 s = 0;
    i32 e = static_cast<i32>(text.size());
    EXPECT_EQ(SearchPostCodeInText(reinterpret_cast<const u16*>(text.c_str()), &s, &e), c.found) << Ascii(c.text);
    EXPECT_EQ(s, c.start) << Ascii(c.text);
    EXPECT_EQ(e, c.end) << Ascii(c.text);
  }
  // A start below zero is refused before the six digits can match.
  i32 s = -1;
  i32 e = 6;
  const u16 text[8] = {'5', '1', '8', '0', '0', '0', 0, 0};
  EXPECT_EQ(SearchPostCodeInText(text, &s, &e), 0);
  EXPECT_EQ(SearchPostCodeInText(nullptr, &s, &e), 0);
}

TEST(ChsSegCheck, ShortLinesWithAPostcodeArePostcodeLines) {
  TextLines card;
  const i32 a = card.AddLine(u"P 518000");
  const i32 b = card.AddLine(u"Tel 518000 xy");  // eleven cells: not tested
  const i32 c = card.AddLine(u"\u90AE518000");
  // A line marked Chinese is passed over, so it keeps its tag although it is short and holds a
  // postcode.
  card.Ctx()->isChineseLine[c] = 1;
  CheckChnCharSegResults(card.para.get());
  EXPECT_EQ(card.Line(a)->tag, FIELD_POSTCODE);
  EXPECT_EQ(card.Line(b)->tag, FIELD_OTHER);
  EXPECT_EQ(card.Line(c)->tag, FIELD_OTHER);
  // The three lines have 7, 11 and 7 cells, 25 together, and the start behind the last line must
  // still say so after the check.
  EXPECT_EQ(card.Ctx()->lineStart[3], 25);
}

TEST(ChsSegCheck, SureGeometryNeedsADominantGroup) {
  const struct {
    std::u16string_view text;
    i32 secondHeight;  // of the second cell; the others are 20 high
    i32 found;
  } cases[] = {
      {u"\u4E2D\u6587\u5B57\u4F53", 20, 1},
      {u"\u4E2D\u6587\u5B57x", 30, 0},  // two sizes, three candidates
      {u"\u4E2Dxyz", 20, 0},            // one candidate
  };
  for (const auto& c : cases) {
    TextLines card;
    card.AddLine(c.text);
    // Gives the cells one width, so that the height of the second cell is the one difference in
    // size within a case.
    for (auto& cell : card.cells) cell.box.right = static_cast<i16>(cell.box.left + 18);
    card.cells[1].box.bottom = static_cast<i16>(card.cells[1].box.top + c.secondHeight);
    CharGeometry g{};
    EXPECT_EQ(GetSureCharInfobyClustering(card.cells.data(), 0, 4, &g, 1), c.found) << Ascii(c.text);
    if (c.found) {
      EXPECT_EQ(g.width, 18);
      EXPECT_EQ(g.height, 20);
      EXPECT_EQ(SimiliarCharInGeometry(card.cells[0], g), 1);
    }
  }
  TextLines card;
  CharGeometry g{};
  // No line has been added here. A span of 241 cells is refused, and two cells without content
  // give no character size.
  EXPECT_EQ(GetSureCharInfobyClustering(card.cells.data(), 0, 241, &g, 1), 0);
  EXPECT_EQ(GetHighConfCharInfo(card.cells.data(), 0, 2, &g, 1, 50), 0);
}

TEST(ChsSegCheck, DistributionCountsEachClass) {
  TextLines card;
  card.AddLine(u"\u4E2Da1-");
  CharDistribution d{};
  GetCharDistribution(card.cells.data(), 0, 4, &d);
  EXPECT_EQ(d.chinese, 1);
  EXPECT_EQ(d.letters, 1);
  EXPECT_EQ(d.digits, 1);
  EXPECT_EQ(d.others, 1);
}

// The arguments are cell positions: 0 to 2 is the first line and 2 to 4 the second. An empty first
// range and an end of 900 must be turned down as well, with the codes left untouched.
TEST(ChsSegCheck, UnreadableJoinsChangeNothing) {
  TextLines card;
  card.AddLine(u"\u4E2D   \u6587", FIELD_OTHER, 0);
  card.AddLine(u"\u4E2D   \u6587", FIELD_OTHER, 21);
  EXPECT_EQ(Combine2ChnLines(card.para.get(), 0, 2, 4), 0);
  EXPECT_EQ(Combine2ChnLines(card.para.get(), 2, 2, 4), 0);
  EXPECT_EQ(Combine2ChnLines(card.para.get(), 0, 2, 900), 0);
  EXPECT_EQ(card.cells[0].code[0], 0x4E2D);
}

}  // namespace
