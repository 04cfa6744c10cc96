// Lines split at label ends, and postcodes forced to digits.
#include <gtest/gtest.h>

#include <string>

#include "linerec/colon_split.h"
#include "support/cell_card.h"
#include "support/text_lines.h"

namespace {

// Every accepted text must give the same number of lines in the context and in its text block, or
// the two records would disagree about the card.
TEST(SeparateLineByColon, SplitsAtTheWidestGapBetweenLabelEnds) {
  const struct {
    const char* what;
    std::u16string_view text;
    i32 result;
    std::vector<const char*> lines;
  } cases[] = {
      {"telephone and fax on one row", u"Tel : 12345678\tFax : 12345678", 2, {"Tel:12345678", "Fax:12345678"}},
      {"one early colon, no wide gap", u"Tel : 12345678 123", 1, {"Tel:12345678123"}},
      {"two e-mail addresses", u"ab@cd.com\tef@gh.com", 2, {"ab@cd.com", "ef@gh.com"}},
      {"six colons", u"a: b: c: d: e: f: ghij", -1, {}},
  };
  for (const auto& c : cases) {
    CellCard card;
    card.AddLine(0, c.text, {});
    EXPECT_EQ(SeparateLineByColon(card.para()), c.result) << c.what;
    if (c.result < 0) continue;
    ASSERT_EQ(card.ctx().lineCount, static_cast<i32>(c.lines.size())) << c.what;
    // This check is fatal because the loop below indexes line[i] up to the expected count.
    ASSERT_EQ(card.ctx().textBlocks[0]->lineCount, static_cast<i32>(c.lines.size())) << c.what;
    for (size_t i = 0; i < c.lines.size(); i++) {
      EXPECT_EQ(Ascii(card.LineText(static_cast<i32>(i))), c.lines[i]) << c.what;
      // The block's line i holds exactly the cells of range i.
      const LayoutNode* line = card.ctx().textBlocks[0]->line[i];
      // The first piece "Tel:12345678" fills cells 0 to 11, so the second line and its first child
      // must both start at cell 12.
      EXPECT_EQ(line->child[0]->tag, card.ctx().lineStart[i]) << c.what;
      EXPECT_EQ(line->tag, 13) << c.what;
    }
  }
}

// Each text has a single colon, at cell 2, so a count of 2 means that a second label end was found
// where no colon stands.
TEST(FindColonInLine, ADomainEndIsNoLabelEnd) {
  const struct {
    std::u16string_view text;
    const char* after;
    i32 count;
  } cases[] = {
      {u"ab: cdefgh\tijxcom", "ab:cdefghij.com", 1},
      {u"ab: cdefgh\tijxcn", "ab:cdefghij.cn", 1},
      {u"ab: cdefgh\tijkxcn", "ab:cdefghijkxcn", 1},
      {u"ab: cdefgh\tijklmnop", "ab:cdefghijklmnop", 2},
  };
  for (const auto& c : cases) {
    CellCard card;
    card.AddLine(0, c.text, {});
    i32 positions[6] = {};
    i32 count = -1;
    FindColonInLine(&card.ctx(), 0, positions, &count);
    EXPECT_EQ(count, c.count) << c.after;
    EXPECT_EQ(positions[0], 2) << c.after;
    EXPECT_EQ(Ascii(card.LineText(0)), c.after);
  }
  // Starting from -1 shows that the 0 is really written when there is no context.
  i32 count = -1;
  FindColonInLine(nullptr, 0, nullptr, &count);
  EXPECT_EQ(count, 0);
}

TEST(FindColonInLine, AnExtensionLabelBecomesOneMark) {
  CellCard card;
  card.AddLine(0, u"12345分机: 88", {});
  i32 positions[6];
  i32 count = -1;
  FindColonInLine(&card.ctx(), 0, positions, &count);
  EXPECT_EQ(count, 0);
  // 分, 机 and the colon were cells 5, 6 and 7. The colon's cell now carries the p, and cell 5 has
  // no width left.
  EXPECT_EQ(Ascii(card.LineText(0)), "12345##p88");
  EXPECT_EQ(card.cell(5).box.left, card.cell(5).box.right);
}

TEST(GetPostCode, FiveOrSixDigitLikeCellsAreAPostcode) {
  const struct {
    const char* what;
    std::u16string_view text;
    const char* after;
    u16 conf;
  } cases[] = {
      {"six digits in brackets", u"(123456)", "(123456)", 80},
      {"slim letters among digits", u"5l80I3", "518013", 80},
      {"a word of letters", u"abcdef", "abcdef", 90},
      {"a word of four", u"1234", "1234", 90},
  };
  for (const auto& c : cases) {
    CellCard card;
    LayoutNode* line = card.AddLine(0, c.text, {});
    GetPostCode(card.para(), line->child[0]);
    EXPECT_EQ(Ascii(card.LineText(0)), c.after) << c.what;
    const i32 inner = c.text.front() == u'(' ? 1 : 0;
    // Untouched words keep 90, so 80 shows that the postcode rule rewrote the cell, even one that
    // already held a digit.
    EXPECT_EQ(card.cell(inner).conf, c.conf) << c.what;
  }
  GetPostCode(nullptr, nullptr);
}

}  // namespace
