// Chinese label lines and the clean-up of Chinese lines.
#include <gtest/gtest.h>

#include "linerec/chs_line.h"
#include "support/cell_card.h"

namespace {

// Counts code units from 0x4E00 upwards, with no upper limit, which is enough for the texts of
// these tests.
i32 ChineseCells(std::u16string_view text) {
  i32 n = 0;
  for (char16_t c : text) n += c >= 0x4E00 ? 1 : 0;
  return n;
}

TEST(ChsLine, TelephoneLabelsTypeTheLineAndTurnNumeralsIntoDigits) {
  const struct {
    const char* what;
    std::u16string_view text;
    std::u16string_view after;
    i32 tag;
    i32 chsAfter;
  } cases[] = {
      {"label and colon", u"电话:12345678", u"电话:12345678", 3, 2},
      {"no colon: the cell before the number takes it", u"电话12345678", u"电:12345678", 3, 2},
      {"numerals after the label", u"电话:一三九12345", u"电话:13912345", 3, 2},
      {"a plain Chinese line", u"中华人民共和国", u"中华人民共和国", 13, 7},
  };
  for (const auto& c : cases) {
    CellCard card;
    LayoutNode* line = card.AddLine(0, c.text, {});
    // GetChsLine adjusts this count but does not set it up, so the test fills it in. In the third
    // case it starts at 5 and drops to 2, as three numerals become digits.
    card.ctx().chsCharNum = ChineseCells(c.text);
    // `end` goes in as one past the last cell and may come back changed; the text is compared up
    // to the returned value.
    i32 end = card.ctx().cellCount;
    GetChsLine(card.para(), line, 0, &end);
    EXPECT_EQ(card.Text(0, end), c.after) << c.what;
    EXPECT_EQ(line->tag, c.tag) << c.what;
    EXPECT_EQ(card.ctx().chsCharNum, c.chsAfter) << c.what;
  }
}

TEST(ChsLine, ChineseLinesGetDashesLabelsAndAddresses) {
  const struct {
    const char* what;
    std::u16string_view text;
    std::u16string_view after;
    i32 tag;
    i32 chinese;
  } cases[] = {
      {"a closing dash is the numeral one", u"中文字-", u"中文字一", 13, 1},
      {"a label colon and a street", u"地址 : 中山路", u"地址:中山路", 11, 1},
      {"a label colon and no address word", u"电话 : 中山大", u"电话:中山大", 3, 0},
      {"place and numbered building", u"中山路8号", u"中山路8号", 11, 1},
  };
  for (const auto& c : cases) {
    CellCard card;
    LayoutNode* line = card.AddLine(0, c.text, {});
    // The flag starts at 1 in each case, so an expected 0 shows that the clean-up itself took the
    // line out of the Chinese ones.
    card.ctx().isChineseLine[0] = 1;
    ProcessChineseLine(card.para(), line, 0);
    EXPECT_EQ(card.LineText(0), c.after) << c.what;
    EXPECT_EQ(line->tag, c.tag) << c.what;
    EXPECT_EQ(card.ctx().isChineseLine[0], c.chinese) << c.what;
  }
}

// Confidence 40 gives way to the address candidate and 50 does not, so the limit lies between
// them. A first choice that is already an address character stays even when weak.
TEST(ChsLine, WeakCellsPreferAnAddressCandidate) {
  const struct {
    const char* what;
    u16 first;
    u16 conf;
    u16 after;
  } cases[] = {
      {"weak", u'中', 40, u'区'},
      {"confident", u'中', 50, u'中'},
      {"already an address character", u'路', 40, u'路'},
  };
  for (const auto& c : cases) {
    CellCard card;
    card.AddLine(0, u"上中", {});
    CharCell& cell = card.cell(1);
    cell.code[0] = c.first;
    // 区 is the second candidate throughout, which leaves the first choice and its confidence to
    // decide the result.
    cell.code[1] = u'区';
    cell.conf = c.conf;
    cell.nCand = 2;
    CorrectFrequentCharacter(card.para(), 0, 2);
    EXPECT_EQ(cell.code[0], c.after) << c.what;
  }
}

// Letters shaped like a digit change without help from the candidates. Others, such as 'a', change
// only if the second candidate is a digit: 'a' with '4' behind it becomes '4', and alone it stays
// 'a'.
TEST(ChsLine, LettersThatStandForDigits) {
  const struct {
    u16 code;
    u16 second;
    u16 after;
  } cases[] = {{'l', 0, '1'}, {'o', 0, '0'},   {'Z', 0, '2'}, {'T', 0, '7'},
               {'B', 0, '8'}, {'a', '4', '4'}, {'a', 0, 'a'}};
  for (const auto& c : cases) {
    CellCard card;
    card.AddLine(0, u"a", {});
    card.cell(0).code[0] = c.code;
    card.cell(0).code[1] = c.second;
    // The candidate count has to agree with the codes, since a zero second code means that there
    // is no second candidate.
    card.cell(0).nCand = c.second != 0 ? 2 : 1;
    ChangeCharacterToNumeric(card.para(), 0);
    EXPECT_EQ(card.cell(0).code[0], c.after) << c.code;
  }
}

}  // namespace
