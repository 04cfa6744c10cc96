/*
 * Checks how a text line is judged by its label and its digits, from the plain digit counters up
 * to the rules that set the line's field tag. A Line turns a string into cells, one context line
 * and one node. The digit counters take a bare range of cells, while the label rules go through
 * the context and the keyword table, and the typing rules also set the node's tag. Those rules
 * rewrite the cells in place, so the tables build a fresh Line for each row and compare both the
 * tag and the text read back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "linerec/keyword_line_type.h"
#include "linerec/keyword_words.h"
#include "support/text_lines.h"

namespace {

// One line of cells read with confidence 90, 8 wide at a pitch of 10; a
// space is no cell but a wider gap, and ends the first word.
struct Line {
  std::unique_ptr<LayoutContext> ctx = std::make_unique<LayoutContext>();
  std::vector<CharCell> cells = std::vector<CharCell>(kMaxCells);
  KeywordTable table{};
  LayoutNode node{};
  LayoutNode word{};
  i32 length = 0;

  // `first` is the index of the line's first cell, so that a line can be laid against the very end
  // of the cell array.
  explicit Line(std::u16string_view text, i32 first = 0) {
    SetKeyWord(&table);
    i32 x = 0;
    bool firstWord = true;
    for (const char16_t ch : text) {
      if (ch == u' ') {
        // This comes on top of the pitch of 10: a cell ending at x + 8 is followed by one starting
        // at x + 22, a gap of 14 where neighbours within a word have 2.
        x += 12;
        firstWord = false;
        continue;
      }
      // Spaces use up no cell, so indices count only the other characters: in "Tel. 12345678" the
      // first digit is cell 4, not 5.
      CharCell& cell = cells[first + length];
      cell.code[0] = static_cast<u16>(ch);
      cell.conf = 90;
      cell.box = {static_cast<i16>(x), static_cast<i16>(x + 8), 0, 20};
      x += 10;
      length++;
      if (firstWord) word.count++;
    }
    ctx->cells = cells.data();
    ctx->lineStart[0] = first;
    ctx->lineStart[1] = first + length;
    ctx->lineHeight[0] = 30;
    // The node points into this same object, so a Line must stay where it was built; a moved one
    // would still point at the word of the old object.
    node.child[0] = &word;
    // A row that expects FIELD_OTHER therefore shows that the line ended without a type, not that
    // the rules wrote the tag.
    node.tag = FIELD_OTHER;
  }

  // The codes of the line; a cleared cell shows as "#".
  std::u16string Text() const {
    std::u16string text;
    for (i32 i = ctx->lineStart[0]; i < ctx->lineStart[1]; i++) {
      text += cells[i].code[0] == 0 ? u'#' : static_cast<char16_t>(cells[i].code[0]);
    }
    return text;
  }
};

TEST(NumberLine, CountsDigitsAgainstOtherCharacters) {
  // The bracket rows mark the edge between three and four digits: "(0755)1234" has four after the
  // area code and passes, "(0755)123" has three and fails, and "(123" passes because its bracket
  // makes the fourth.
  const struct {
    std::u16string_view text;
    i32 number;
    i32 possible;
  } cases[] = {
      {u"138-1234-5678", 1, 1}, {u"12345IS067890", 0, 0},  // "I", "S", "0" in a row well inside
      {u"1234567@8901", 0, 0},                             // a confident "@" is an address
      {u"(0755)1234", 1, 1},                               // the bracketed area code is passed over
      {u"(0755)123", 0, 0},                                // ... and so adds no digits
      {u"(123", 1, 1},                                     // an unclosed bracket counts as a digit
      {u"1SB-lg0l", 0, 1},                                 // digits misread as letters
      {u"电话12345678", 1, 1},                             // Chinese characters are not counted as others
      {u"Tel", 0, 0},           {u"", 0, 0},
  };
  for (const auto& c : cases) {
    const Line line(c.text);
    EXPECT_EQ(IsNumLine(line.cells.data(), 0, line.length), c.number) << Ascii(c.text);
    EXPECT_EQ(PossibleNumLine(line.cells.data(), 0, line.length), c.possible) << Ascii(c.text);
  }
}

TEST(NumberLine, UnsureCellsAndBadRangesAreHarmless) {
  Line line(u"1234567@8901");
  line.cells[7].conf = 30;  // an unsure "@" may be a misread digit
  EXPECT_EQ(IsNumLine(line.cells.data(), 0, line.length), 1);
  // A range that ends before it starts counts as no number, and a start of -10 gives the same
  // answer as a start of 0.
  EXPECT_EQ(IsNumLine(line.cells.data(), 5, 2), 0);
  EXPECT_EQ(IsNumLine(line.cells.data(), -10, line.length), 1);
  EXPECT_EQ(IsNumLine(line.cells.data(), 0, 4000), 0);  // clipped; the empty cells dilute it
  EXPECT_EQ(IsNumLine(nullptr, 0, 5), 0);
}

TEST(FirstWord, RecognisesLabelsByWordOrByTheirFirstLetters) {
  const struct {
    std::u16string_view text;
    i32 answer;
  } cases[] = {
      {u"Telefono 123", 1}, {u"Adress Main St", 1}, {u"Cellu1ar 139", 1}, {u"Fax 123", 1},
      {u"web site", 1},     {u"URL x", 1},          {u"HxP 123", 1},      {u"Tél 123", 1},
      {u"Manager", 0},      {u"Company Ltd", 0},    {u"Ta 123", 0},
  };
  for (const auto& c : cases) {
    Line line(c.text);
    // Only the cells of the first word are handed over: 8 for "Telefono 123", so the digits after
    // the gap play no part in the answer.
    EXPECT_EQ(FirstWordIsKeyWord(line.ctx.get(), &line.table, 0, line.word.count), c.answer) << Ascii(c.text);
  }
}

// Labels ahead of the split cell, as the post-recognition passes hand them.
TEST(LabelTyping, TypesTheLineAndRewritesTheLabel) {
  const struct {
    std::u16string_view text;
    i32 split;
    i32 type;
    std::u16string_view after;
  } cases[] = {
      {u"Tel.12345678", 4, FIELD_TELEPHONE, u"Tel.12345678"},
      {u"Tél12345678", 3, FIELD_TELEPHONE, u"Tel12345678"},
      {u"tEL12345678", 3, FIELD_TELEPHONE, u"TeL12345678"},  // a capital L stays
      {u"Fone12345678", 4, FIELD_TELEPHONE, u"Fone12345678"},
      {u"Fqcs12345678", 4, FIELD_FAX, u"Fax#12345678"},
      {u"Fax12345678", 3, FIELD_FAX, u"Fax12345678"},
      {u"FaxJohnSmith", 3, FIELD_OTHER, u"FaxJohnSmith"},  // no number after the label
      {u"Jelephone12345678", 9, FIELD_TELEPHONE, u"telephone12345678"},
      {u"Moblle13912345678", 6, FIELD_MOBILE, u"Moblle13912345678"},
      {u"Mob85291234567", 3, FIELD_MOBILE, u"Mob85291234567"},
      {u"M0b85291234567", 3, FIELD_MOBILE, u"M0b85291234567"},
      {u"MobJohnSmith", 3, FIELD_OTHER, u"MobJohnSmith"},  // no number after the label
      {u"Rob85291234567", 3, FIELD_OTHER, u"Rob85291234567"},
      {u"Msn:x@y.com", 3, FIELD_MSN, u"Msn:x@y.com"},
      {u"mSN:x@y.com", 3, FIELD_MSN, u"mSN:x@y.com"},
      {u"E-mail:x@y.com", 6, FIELD_EMAIL, u"E-mail:x@y.com"},
      {u"Websitewww.y.com", 7, FIELD_WEB, u"Websitewww.y.com"},
      {u"P.O12345", 3, FIELD_ADDRESS, u"p.O12345"},
      {u"Zip12345", 3, FIELD_POSTCODE, u"Zip12345"},
      {u"0Q12345678", 2, FIELD_QQ, u"QQ12345678"},
      {u"Line12345678", 4, FIELD_TELEPHONE, u"Line12345678"},
      {u"Line", 4, FIELD_OTHER, u"Line"},  // a label that ends the line
      {u"Company12345678", 7, FIELD_OTHER, u"Company12345678"},
      {u"P,C123456", 3, FIELD_POSTCODE, u"p.c123456"},
      {u"M.P13912345678", 3, FIELD_MOBILE, u"M.p13912345678"},
      {u"D1r12345678", 3, FIELD_TELEPHONE, u"Dir12345678"},
      {u"H1P13912345678", 3, FIELD_MOBILE, u"H1P13912345678"},
      {u"home12345678", 4, FIELD_HOME_TELEPHONE, u"home12345678"},
      {u"T12345678", 1, FIELD_TELEPHONE, u"T12345678"},
      {u"Postcode12345", 8, FIELD_POSTCODE, u"postcode12345"},
      {u"Customer Phone12345678", 13, FIELD_TELEPHONE, u"Customerphone12345678"},  // cut at the wide gap
      {u"Customer:Phone12345678", 14, FIELD_OTHER, u"Customer:Phone12345678"},     // a colon comes first
  };
  for (const auto& c : cases) {
    Line line(c.text);
    GetLineTypeBasedOnKeyWord(line.ctx.get(), &line.table, &line.node, 0, line.length, c.split);
    EXPECT_EQ(line.node.tag, c.type) << Ascii(c.text);
    // The label is rewritten without moving the number, so the line keeps its length: "Fqcs"
    // becomes "Fax" and a cleared fourth cell, shown as "#".
    EXPECT_EQ(line.Text(), c.after) << Ascii(c.text);
  }
}

TEST(ColonHandling, FindsTheLabelTypesTheLineAndPlacesTheColon) {
  // The colon never gets a cell of its own. It replaces the point in "Tel." and, where the word
  // has no mark at its end, the last letter: "Mobile" becomes "Mobil:", and "Jelephone" is first
  // corrected and then cut to "telephon:".
  const struct {
    std::u16string_view text;
    i32 firstRound;
    i32 type;
    std::u16string_view after;
  } cases[] = {
      {u"T:12345678", 1, FIELD_TELEPHONE, u"T:12345678"},
      {u"F:12345678", 1, FIELD_FAX, u"F:12345678"},
      {u"Q:12345678", 1, FIELD_QQ, u"Q:12345678"},
      {u"X:12345678", 1, FIELD_OTHER, u"X:12345678"},  // no later rule is tried
      {u":Tel 12345678", 1, FIELD_OTHER, u"#Tel12345678"},
      {u"Tel. 12345678", 1, FIELD_TELEPHONE, u"Tel:12345678"},
      {u"Fone: 12345678", 1, FIELD_TELEPHONE, u"Fone:12345678"},
      {u"Mobile 13912345678", 1, FIELD_MOBILE, u"Mobil:13912345678"},
      {u"Jelephone 12345678", 1, FIELD_TELEPHONE, u"telephon:12345678"},
      {u"E-mail: jo@x.com", 1, FIELD_EMAIL, u"E-mail:jo@x.com"},
      {u"Office: 12345678", 1, FIELD_OTHER, u"Office:12345678"},
      {u"Office: 12345678", 0, FIELD_TELEPHONE, u"Office:12345678"},  // the later pass takes it as a number
      {u"Design Studio", 1, FIELD_OTHER, u"DesignStudio"},
  };
  for (const auto& c : cases) {
    Line line(c.text);
    ProcessByColon(line.ctx.get(), &line.table, &line.node, 0, c.firstRound);
    EXPECT_EQ(line.node.tag, c.type) << Ascii(c.text) << " round " << c.firstRound;
    EXPECT_EQ(line.Text(), c.after) << Ascii(c.text) << " round " << c.firstRound;
  }
}

TEST(ColonHandling, RefusesBadLinesAndStaysInsideTheCells) {
  // The five letters fill the cells from kMaxCells - 5 to kMaxCells - 1, so a rule that looks one
  // cell beyond this line would read outside the vector.
  Line end(u"PO Box", kMaxCells - 5);  // the rules look past the last cell
  ProcessByColon(end.ctx.get(), &end.table, &end.node, 0, 0);
  EXPECT_EQ(end.node.tag, FIELD_ADDRESS);
  EXPECT_EQ(end.Text(), u"POBox");

  // With proper arguments this text becomes a telephone line with a colon, as the table above
  // shows, so a call that got past its checks would change the tag or the text tested at the end.
  Line line(u"Tel. 12345678");
  ProcessByColon(nullptr, &line.table, &line.node, 0, 1);
  ProcessByColon(line.ctx.get(), nullptr, &line.node, 0, 1);
  ProcessByColon(line.ctx.get(), &line.table, &line.node, -1, 1);
  ProcessByColon(line.ctx.get(), &line.table, &line.node, kMaxLines - 1, 1);
  // Here the line would end at cell 2, before its start at 4; in the next call the split lies
  // beyond the cell array.
  GetLineTypeBasedOnKeyWord(line.ctx.get(), &line.table, &line.node, 4, 2, 3);
  GetLineTypeBasedOnKeyWord(line.ctx.get(), &line.table, &line.node, 0, line.length, kMaxCells + 1);
  line.ctx->lineStart[1] = kMaxCells + 5;
  ProcessByColon(line.ctx.get(), &line.table, &line.node, 0, 1);
  // The true end has to be back before Text() runs, since it walks the cells up to lineStart[1].
  line.ctx->lineStart[1] = line.length;
  EXPECT_EQ(line.node.tag, FIELD_OTHER);
  EXPECT_EQ(line.Text(), u"Tel.12345678");
}

}  // namespace
