// Line statistics and the Chinese-line tests of the first pass.
#include <gtest/gtest.h>

#include "linerec/line_stats.h"
#include "support/cell_card.h"

namespace {

// One word of boxes spanning a line 40 high, of the given inner widths.
LayoutNode* WidthsLine(CellCard& card, std::vector<i32> widths) {
  std::vector<BoundBox> boxes;
  i32 x = 0;
  for (i32 d : widths) {
    // Both edges are exclusive: the right one is x + d + 1 so that d columns lie inside, and 0 to
    // 40 leaves the height of 39 that the tests expect.
    boxes.push_back(CellBox(x, x + d + 1, 0, 40));
    x += d + 20;
  }
  return card.AddBoxes(0, boxes, u'中', 80);
}

// Twice the height is 78, so 90 is left out and 30, 32, 34 average 32. Without a full-size box the
// width falls back to 39 / 2 = 19. In the last case 75 passes the first limit and pulls the mean
// to 41. The expected 35 is the mean of 34 and 36, whereas dropping just the 75 would give 33, so
// the band cuts off narrow boxes too.
TEST(LineInfo, HeightAndWidthOfFullSizeCharacters) {
  const struct {
    const char* what;
    std::vector<i32> widths;
    i32 width;
  } cases[] = {
      {"a box twice the height is not full-size", {30, 32, 34, 90}, 32},
      {"no full-size box gives half the height", {5, 6, 7}, 19},
      {"widths far apart are narrowed to a band around their mean", {30, 32, 34, 36, 75}, 35},
  };
  for (const auto& c : cases) {
    CellCard card;
    LayoutNode* line = WidthsLine(card, c.widths);
    GetLineInfo(&card.ctx(), line);
    EXPECT_EQ(card.ctx().lineHeight[0], 39) << c.what;
    EXPECT_EQ(card.ctx().lineCharWidth[0], c.width) << c.what;
  }
}

// The results go to slot 0 for a range of cells as well. A cell 30 high and 25 wide counts as 29
// and 24 because the edges are exclusive, and the two Latin cells give 29 / 2 = 14.
TEST(LineInfo, RangeOfCellsMeasuresOnlyItsChineseCells) {
  CellCard card;
  CellCard::Look look;
  look.height = 30;
  look.width = 25;
  look.pitch = 28;
  card.AddLine(0, u"ab", look);
  GetLineInfoPos(&card.ctx(), 0, 2);
  EXPECT_EQ(card.ctx().lineHeight[0], 29);
  EXPECT_EQ(card.ctx().lineCharWidth[0], 14);  // no Chinese cell: half the height

  CellCard chinese;
  chinese.AddLine(0, u"中文字", look);
  GetLineInfoPos(&chinese.ctx(), 0, 3);
  EXPECT_EQ(chinese.ctx().lineCharWidth[0], 24);
}

// The height must exceed 72. Spacing has to be uniform: three characters with both gaps pass, but
// one gap among three fails at any height tried here. One character or four are refused too.
TEST(PossibleName, TallLinesOfTwoOrThreeSpacedCharacters) {
  const struct {
    std::u16string_view text;
    i32 height;
    i32 name;
  } cases[] = {
      {u"张伟", 73, 1},     {u"张伟", 72, 0},    {u"张 伟", 73, 1}, {u"张 伟 明", 80, 1},
      {u"张伟明华", 90, 0}, {u"张 伟明", 90, 0}, {u"张", 90, 0},
  };
  for (const auto& c : cases) {
    CellCard card;
    LayoutNode* line = card.AddLine(0, c.text, {});
    EXPECT_EQ(IsPossibleName(line, c.height), c.name) << c.text.size() << " cells at " << c.height;
  }
}

// The result is inverted: 0 means the line reads as Chinese text and 1 means it does not.
TEST(LegalChineseLine, AllChineseAndMostlySureReadsAsText) {
  const struct {
    const char* what;
    std::u16string_view text;
    u16 conf;
    i32 result;
    i32 chinese;
  } cases[] = {
      {"four sure Chinese cells", u"中文名字", 40, 0, 4},
      {"a Latin letter among them, no known pair", u"中文a名字", 40, 1, 4},
      {"weak Chinese cells", u"中文名字", 20, 1, 4},
      {"no Chinese at all", u"abcd", 90, 1, 0},
  };
  for (const auto& c : cases) {
    CellCard card;
    CellCard::Look look;
    look.conf = c.conf;
    card.AddLine(0, c.text, look);
    // Starting from -1 shows that the count is written in every case, even when the line is
    // refused or holds no Chinese cell.
    i32 chinese = -1;
    EXPECT_EQ(NotLegalChineseLine(card.para(), 0, card.ctx().cellCount, &chinese), c.result) << c.what;
    EXPECT_EQ(chinese, c.chinese) << c.what;
  }
}

// Confidence 49 is weak enough by itself, while 50 needs a colon nearby. With index 0, a colon at
// cell 4 still counts and one at cell 5 does not. The Latin case has confidence 10 and is refused
// all the same, so the kind of cell is decided before its confidence.
TEST(ChangeToEnglish, WeakOrLabelledChineseReadingsAreReadAgain) {
  const struct {
    const char* what;
    std::u16string_view text;
    u16 conf;
    i32 index;
    i32 result;
  } cases[] = {
      {"a weak Chinese reading", u"中ab", 49, 0, 1},
      {"a colon within four cells", u"中abc:", 50, 0, 1},
      {"a colon five cells on", u"中文abc:", 50, 0, 0},
      {"a Latin cell is never re-read", u"a中", 10, 0, 0},
  };
  for (const auto& c : cases) {
    CellCard card;
    CellCard::Look look;
    look.conf = c.conf;
    LayoutNode* line = card.AddLine(0, c.text, look);
    EXPECT_EQ(ShouldChangeToEng(card.para(), line, c.index), c.result) << c.what;
  }
  // A null argument gives 0, the same answer as "leave the cell alone".
  EXPECT_EQ(ShouldChangeToEng(nullptr, nullptr, 0), 0);
}

}  // namespace
