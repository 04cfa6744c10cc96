/*
 * Checks how RecogVertLine cuts a line into pieces by rows of ink and how PossibleChineseName
 * turns names down. The line tests draw ink on an InkCard, or use a TextLines card without blocks,
 * then compare the cells left behind with those the text began with. The end index goes in by
 * pointer and comes back adjusted, so a test looks at it together with the cells.
 */
#include <gtest/gtest.h>

#include "linerec/vertical_chinese.h"
#include "support/ink_card.h"

namespace {

TEST(VerticalLine, CutsByRowsAndReadsNarrowPiecesAsMarks) {
  InkCard card;
  card.AddLine(u"ab");
  LayoutNode* line = card.Line(0);
  line->box = BoundBox{10, 50, 10, 95};
  card.Fill(28, 31, 80, 83);  // a dot, read first: the scan runs up
  card.Fill(28, 31, 40, 61);  // a dash along the line
  card.Fill(28, 31, 20, 23);
  i32 end = 2;

  RecogVertLine(card.para.get(), line, 0, &end);

  EXPECT_EQ(end, 3);
  EXPECT_EQ(card.Ctx()->cellCount, 3);
  EXPECT_EQ(Ascii(card.Codes(0, 3)), ".-.");
  // Box edges lie just outside the ink: the dash was filled from row 40, so its top is 39, while
  // 61 is already the end given to Fill.
  EXPECT_EQ(card.cells[1].box.top, 39);
  EXPECT_EQ(card.cells[1].box.bottom, 61);
  EXPECT_EQ(line->count, 1);
  EXPECT_EQ(line->child[0]->count, 3);
}

TEST(VerticalLine, FewerPiecesThanCellsChangeNothing) {
  InkCard card;
  card.AddLine(u"abc");
  LayoutNode* line = card.Line(0);
  line->box = BoundBox{10, 50, 10, 95};
  card.Fill(28, 31, 80, 83);
  i32 end = 3;
  RecogVertLine(card.para.get(), line, 0, &end);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(Ascii(card.Codes(0, 3)), "abc");
}

TEST(VerticalLine, ALineOutsideEveryBlockLosesItsCharacters) {
  TextLines card;
  card.AddLine(u"abc");
  i32 end = 3;
  RecogVertLine(card.para.get(), card.Line(0), 0, &end);
  EXPECT_EQ(Ascii(card.Codes(0, 3)), "###");
  EXPECT_EQ(card.cells[0].conf, 0);
}

TEST(ChineseName, RefusesWhatCannotBeAName) {
  const struct {
    std::u16string_view text;
    bool touching;
  } cases[] = {
      {u"\u738B", false},                          // one character
      {u"\u738B\u5C0F\u660E\u5C0F\u660E", false},  // five
      {u"\u738Bx\u660E", false},                   // not all Chinese
      {u"\u738B\u5C0F\u660E", true},               // one character cut in two
  };
  for (const auto& c : cases) {
    TextLines card;
    card.AddLine(c.text);
    for (auto& cell : card.cells) cell.box.bottom = static_cast<i16>(cell.box.top + 32);
    // The left edge moved onto its neighbour's right edge closes the gap that marks separate
    // characters.
    if (c.touching) card.cells[1].box.left = card.cells[0].box.right;
    i32 weak = 7;
    EXPECT_EQ(PossibleChineseName(card.para.get(), 0, &weak), 0) << Ascii(c.text);
  }
  TextLines card;
  i32 weak = 0;
  EXPECT_EQ(PossibleChineseName(card.para.get(), -1, &weak), 0);
  EXPECT_EQ(PossibleChineseName(card.para.get(), 0, nullptr), 0);
}

}  // namespace
