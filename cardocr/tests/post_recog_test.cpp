/*
 * Builds small cards from text and runs the closing pass, CardPostRecog, over them, then checks
 * how lines were joined, retyped or rewritten. A join has to keep several records in step: the
 * block's line count, the card's line count, line heights, line starts and the line's box. The
 * keyword table inside para must be filled before the pass runs, which PostCard does on
 * construction. DropLine is also called directly to check that an emptied block goes away.
 */
#include <gtest/gtest.h>

#include "linerec/keyword_words.h"
#include "linerec/linerec.h"
#include "linerec/post_lines.h"
#include "support/text_lines.h"

namespace {

// Line0 finds the first line through lineStart rather than by the length of its input, because
// joins and merges change how many cells the line holds.
struct PostCard : TextLines {
  PostCard() { SetKeyWord(&para->keywords); }
  std::string Line0() { return Ascii(Codes(Ctx()->lineStart[0], Ctx()->lineStart[1])); }
};

TEST(PostRecog, ACardWithoutBlocksIsLeftAlone) {
  PostCard card;
  card.AddLine(u"abc");
  card.Ctx()->textBlockCount = 0;
  // The value 5 is a marker: it would change if the pass started on its lines.
  card.Ctx()->lineIndex = 5;
  CardPostRecog(card.para.get());
  EXPECT_EQ(card.Ctx()->lineIndex, 5);
  CardPostRecog(nullptr);
}

TEST(PostRecog, ALabelLineJoinsItsValueToTheRight) {
  PostCard card;
  card.AddLine(u"Tel:", FIELD_OTHER, 0, 0);
  card.AddLine(u"12345678", FIELD_OTHER, 0, 60);
  // Only the value line gets a height here. Finding 25 in slot 0 afterwards shows that the joined
  // line takes its height from the value and not from the label.
  card.Ctx()->lineHeight[1] = 25;

  CardPostRecog(card.para.get());

  const LayoutContext* ctx = card.Ctx();
  ASSERT_EQ(card.blocks[0].lineCount, 1);
  EXPECT_EQ(ctx->lineCount, 1);
  EXPECT_EQ(ctx->lineHeight[0], 25);
  const BoundBox box = card.Line(0)->box;
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 140);
  EXPECT_EQ(ctx->lineStart[1], 12);
}

// The label is one word, and with 39 more the line would hold 40. Both lines stay apart, and the
// 43 cells are the label's 4 plus the 39 digits.
TEST(PostRecog, NoLabelMergeBeyondThirtyNineWords) {
  PostCard card;
  card.AddLine(u"Tel:", FIELD_OTHER, 0, 0);
  std::u16string words;
  // Not a line of slim marks, which would be dropped as noise.
  for (i32 i = 0; i < 39; i++) words += i == 0 ? u"5" : u" 5";
  card.AddLine(words, FIELD_OTHER, 0, 60);
  CardPostRecog(card.para.get());
  EXPECT_EQ(card.blocks[0].lineCount, 2);
  EXPECT_EQ(card.Ctx()->cellCount, 43);
}

TEST(PostRecog, ChineseNumeralsBecomeDigits) {
  PostCard card;
  card.AddLine(u"\u4E00\u4E09\u516B");
  // The numerals are converted on a line flagged as Chinese, and the resulting digits then give it
  // the telephone tag.
  card.Ctx()->isChineseLine[0] = 1;
  CardPostRecog(card.para.get());
  EXPECT_EQ(card.Line0(), "138");
  EXPECT_EQ(card.Line(0)->tag, FIELD_TELEPHONE);
}

TEST(PostRecog, WordPassRepairs) {
  const struct {
    std::u16string_view text;
    const char* codes;
    i32 tag;
  } cases[] = {
      {u"www.abc.com", "www.abc.com", FIELD_WEB},  // the card's first line
      {u"Ab sam Cd Oil", "AbSamCdDil", FIELD_OTHER},
      {u"5x3 a/b", "5*3alb", FIELD_OTHER},
      {u"ab@cd.com", "ab@cd.com", FIELD_EMAIL},
  };
  for (const auto& c : cases) {
    PostCard card;
    card.AddLine(c.text);
    // Sets up the doubtful readings the repairs act on. The s of "sam" gets confidence 40 and S as
    // its second candidate, which is the reading chosen beside the capitalised words. The slash of
    // "a/b" gets 60 and comes out as l.
    for (i32 i = 0; i < card.Ctx()->cellCount; i++) {
      CharCell& cell = card.cells[i];
      if (cell.code[0] == 's') {
        cell.conf = 40;
        cell.code[1] = 'S';
        cell.nCand = 2;
      }
      if (cell.code[0] == '/') cell.conf = 60;
    }
    CardPostRecog(card.para.get());
    EXPECT_EQ(card.Line0(), c.codes) << Ascii(c.text);
    EXPECT_EQ(card.Line(0)->tag, c.tag) << Ascii(c.text);
  }
}

// The second line starts just right of the first and has no label of its own. Its digits are added
// as a third word rather than glued to 12345, and the line then ends at cell 8 + 4 = 12.
TEST(PostRecog, DigitsBesideATelephoneLineJoinIt) {
  PostCard card;
  card.AddLine(u"Tel 12345", FIELD_TELEPHONE, 0, 0);
  card.AddLine(u"6789", FIELD_OTHER, 0, 97);
  CardPostRecog(card.para.get());
  ASSERT_EQ(card.blocks[0].lineCount, 1);
  EXPECT_EQ(card.Line(0)->count, 3);
  EXPECT_EQ(card.Ctx()->lineCount, 1);
  EXPECT_EQ(card.Ctx()->lineStart[1], 12);
}

// The first line owns cells 0 and 1. Removing them moves "abc" down to cell 0, and since its block
// is now empty, the pointer to the second block moves into slot 0. The block record itself stays
// where it was.
TEST(PostRecog, DroppingTheOnlyLineOfABlockDropsTheBlock) {
  PostCard card;
  card.AddLine(u"..");
  card.NewBlock();
  card.AddLine(u"abc");
  EXPECT_TRUE(DropLine(card.Ctx(), 0, 0, 0, 0, 2));
  EXPECT_EQ(card.Ctx()->textBlockCount, 1);
  EXPECT_EQ(card.Ctx()->cellCount, 3);
  EXPECT_EQ(Ascii(card.Codes(0, 3)), "abc");
  EXPECT_EQ(card.Ctx()->textBlocks[0], &card.blocks[1]);
}

}  // namespace
