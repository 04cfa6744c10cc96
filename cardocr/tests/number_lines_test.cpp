/*
 * Runs single lines of text through the number-line pass and compares the codes and field tag that
 * come out. Process builds a one-line card, fills the keyword table and gives ProcessNumLine the
 * whole cell range. Labels and brackets are cleared in place instead of being removed, so the
 * number of cells stays the same and a cleared cell shows as '#' in the expected strings. The last
 * test covers the check for lines of Chinese numerals by itself.
 */
#include <gtest/gtest.h>

#include "linerec/keyword_words.h"
#include "linerec/number_lines.h"
#include "support/text_lines.h"

namespace {

struct Processed {
  std::string codes;
  i32 tag;
};

// The table starts zeroed and must be filled by SetKeyWord before the call, since labels are
// looked up in it. The end taken beforehand is still right for reading the codes, because cells
// are rewritten where they stand. The tag is read from the line afterwards, as that is where the
// pass leaves its verdict.
Processed Process(std::u16string_view text, i32 tag = FIELD_OTHER) {
  TextLines card;
  KeywordTable table{};
  SetKeyWord(&table);
  const i32 k = card.AddLine(text, tag);
  const i32 end = card.Ctx()->cellCount;
  ProcessNumLine(card.para.get(), &table, card.Line(k), 0, end);
  return Processed{Ascii(card.Codes(0, end)), card.Line(k)->tag};
}

// Blanks in the input take up no cell, so 12345678, one mark and 123 make twelve codes. In the Mob
// case the cleared label leaves ten digits, and turning the colon into 1 completes the eleven of
// 15812345678. A bracket is judged by place as well as content: (0) before the number is kept, but
// (0) after eight digits is cleared and the line becomes a telephone.
TEST(NumberLines, LabelsExtensionsAndBrackets) {
  const struct {
    std::u16string_view text;
    i32 tag;
    const char* codes;
    i32 tagAfter;
  } cases[] = {
      {u"Tel:", FIELD_OTHER, "Tel:", FIELD_OTHER},                           // ends with its colon
      {u"Tel:13812345678", FIELD_OTHER, "###:13812345678", FIELD_MOBILE},    // eleven digits from 13
      {u"Mob:5812345678", FIELD_OTHER, "###15812345678", FIELD_MOBILE},      // the colon was the 1
      {u"Mob:+85281234567", FIELD_OTHER, "Mob:+85281234567", FIELD_MOBILE},  // the label before the colon
      {u"Fax:+85281234567", FIELD_OTHER, "Fax:+85281234567", FIELD_FAX},
      {u"Fax:+85281234567", FIELD_TELEPHONE, "Fax:+85281234567", FIELD_TELEPHONE},  // typed lines keep theirs
      {u"12()34567", FIELD_OTHER, "120#34567", FIELD_OTHER},                        // "()" is one 0
      {u"(0)12345678", FIELD_OTHER, "(0)12345678", FIELD_OTHER},                    // a digit near the start
      {u"(H)12345678", FIELD_OTHER, "###12345678", FIELD_HOME_TELEPHONE},
      {u"12345678 \u8F6C 123", FIELD_TELEPHONE, "12345678p123", FIELD_TELEPHONE},
      {u"12345678 Ext.123", FIELD_TELEPHONE, "12345678p###123", FIELD_TELEPHONE},
      // The "0" of "or" is read again as a letter; without a picture it clears.
      {u"12345678 0r 99", FIELD_TELEPHONE, "12345678#r99", FIELD_TELEPHONE},
      {u"(ab)12345678", FIELD_OTHER, "####12345678", FIELD_OTHER},  // no digits inside
      {u"(\u5B85)12345678", FIELD_OTHER, "###12345678", FIELD_HOME_TELEPHONE},
      {u"12345678(0)", FIELD_OTHER, "12345678###", FIELD_TELEPHONE},  // far from the start
  };
  for (const auto& c : cases) {
    const Processed p = Process(c.text, c.tag);
    EXPECT_EQ(p.codes, c.codes) << Ascii(c.text);
    EXPECT_EQ(p.tag, c.tagAfter) << Ascii(c.text);
  }
}

// A label is also looked for behind the number. It decides the tag first and is then cleared,
// leaving three '#' after the eight digits.
TEST(NumberLines, ALatinLabelAfterTheNumberTypesTheLineAndGoes) {
  const Processed p = Process(u"12345678 Fax");
  EXPECT_EQ(p.codes, "12345678###");
  EXPECT_EQ(p.tag, FIELD_FAX);
}

// The two lines share one cell array: the first takes cells 0..4 and the second 5..8, and the end
// of a range is exclusive. A hyphen among the numerals is tolerated, Latin letters are not. An
// empty range and a null array both count as no numeral line.
TEST(NumberLines, ChineseNumeralLines) {
  TextLines card;
  card.AddLine(u"\u4E00\u4E09\u516B-\u4E00");
  card.AddLine(u"\u4E00\u4E09ab");
  EXPECT_EQ(IsChsNumLine(card.cells.data(), 0, 5), 1);
  EXPECT_EQ(IsChsNumLine(card.cells.data(), 5, 9), 0);
  EXPECT_EQ(IsChsNumLine(card.cells.data(), 3, 3), 0);
  EXPECT_EQ(IsChsNumLine(nullptr, 0, 3), 0);
}

}  // namespace
