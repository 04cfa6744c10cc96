/*
 * Checks how doubtful character boxes are cut, trusted or joined, on small lines set up by hand.
 * Each test lays down cells, bends a few boxes, confidences or patches of ink until one condition
 * is met or just missed, then calls a single routine and reads the cells back. Cutting puts a new
 * cell into the list and moves the counts, while joining keeps the swallowed cell in place,
 * emptied, so the indexes behind a cut shift and those behind a join do not.
 */
#include <gtest/gtest.h>

#include "classify/char_recog.h"
#include "linerec/linerec.h"
#include "linerec/recut.h"
#include "support/ink_card.h"

namespace {

// One unread box over two solid blobs that a run of paper columns parts.
struct TwoBlobs : InkCard {
  explicit TwoBlobs(i32 top = 9, i32 bottom = 40) {
    AddLine(u"?", FIELD_OTHER, top, 9);
    // Box sides lie just outside the ink: the ink starts at column 10 for a left side of 9, and
    // rows 9 to 40 leave 30 inside.
    cells[0].box = BoundBox{9, 50, static_cast<i16>(top), static_cast<i16>(bottom)};
    cells[0].conf = 0;
    // The line's box has to follow the cell's, which was changed after the line was added.
    Line(0)->box = cells[0].box;
    Fill(10, 25, top + 1, bottom);
    Fill(30, 50, top + 1, bottom);
  }
};

TEST(InlineSeg, APaperGapPartsTheBoxAndBelongsToNeitherPiece) {
  TwoBlobs card;
  SegCharInLine(card.para.get(), card.Line(0), 0);
  ASSERT_EQ(card.Ctx()->cellCount, 2);
  EXPECT_EQ(card.Line(0)->child[0]->count, 2);
  EXPECT_EQ(card.cells[0].box.left, 9);
  // The first piece ends where the paper begins and the second starts on the last paper column, so
  // the gap between 25 and 29 falls to neither.
  EXPECT_EQ(card.cells[0].box.right, 25);
  EXPECT_EQ(card.cells[1].box.left, 29);
  EXPECT_EQ(card.cells[1].box.right, 50);
}

TEST(InlineSeg, ShortBoxesAndFullCardsAreNotCut) {
  TwoBlobs shortBox(9, 27);  // 17 rows inside
  SegCharInLine(shortBox.para.get(), shortBox.Line(0), 0);
  EXPECT_EQ(shortBox.Ctx()->cellCount, 1);

  TwoBlobs full;
  // Just the count is raised, with no cells behind it. A cut would need one cell more, so the
  // routine must turn back although this box has a clear gap.
  full.Ctx()->cellCount = kCellLimit;
  SegCharInLine(full.para.get(), full.Line(0), 0);
  EXPECT_EQ(full.Ctx()->cellCount, kCellLimit);
  EXPECT_EQ(full.Line(0)->child[0]->count, 1);
}

TEST(InlineSeg, AWeakPlusAsWideAsTallIsTrusted) {
  TextLines card;
  card.AddLine(u"+");
  card.cells[0].conf = 20;
  SegCharInLine(card.para.get(), card.Line(0), 0);
  EXPECT_EQ(card.cells[0].conf, 26);
}

TEST(LowConfRecut, DictionaryWordsAreTrusted) {
  const struct {
    std::u16string_view text;
    u16 conf;
    u16 after;
  } cases[] = {
      {u"home", 30, 75},
      {u"hOme", 30, 75},  // the dictionary reads letters without case
      {u"homz", 30, 30},
      {u"home", 0, 0},  // an unreadable letter: no look-up
  };
  for (const auto& c : cases) {
    InkCard card;
    card.AddLine(c.text);
    card.AddLine(u"abcd");
    for (i32 i = 0; i < 4; i++) {
      // Only the second letter varies. In "home" at 30 all four letters are weak but readable and
      // it rises to 75; with the second at 0 the word is not looked up and the 0 stays.
      card.cells[i].conf = i == 1 ? c.conf : 30;
      card.Fill(card.cells[i].box.left + 1, card.cells[i].box.right, 1, 20);  // solid: no cut
    }
    SegLowConfChar(card.para.get());
    EXPECT_EQ(card.cells[1].conf, c.after) << Ascii(c.text);
  }
}

TEST(BrokenLetters, LinesWithoutGapsInsideWordsStayAsTheyAre) {
  for (const char16_t* text : {u"a", u"a b c", u"abc"}) {
    InkCard card;
    card.AddLine(text);
    for (i32 i = 0; i < card.Ctx()->cellCount; i++) {
      card.cells[i].conf = 0;
      card.cells[i].box.right = static_cast<i16>(card.cells[i].box.left + 9);  // gaps of 1
    }
    // The routine changes cells in place, so the comparison needs a copy taken beforehand.
    const std::vector<CharCell> before(card.cells.begin(), card.cells.begin() + card.Ctx()->cellCount);
    CombineCharacter(card.para.get(), card.Line(0), 0);
    for (size_t i = 0; i < before.size(); i++) {
      EXPECT_EQ(card.cells[i].code[0], before[i].code[0]);
      EXPECT_EQ(card.cells[i].box.left, before[i].box.left);
    }
  }
}

TEST(BrokenLetters, ADroppedPieceJoinsItsNeighbourWhenThePairReadsAsIt) {
  InkCard card;
  card.AddLine(u"abc");
  card.cells[0].conf = 10;
  card.cells[1].box.top = 6;  // dropped below its neighbours
  card.cells[1].box.bottom = 26;
  // Kept in step with the lowered cell, which would otherwise hang out of its line.
  card.Line(0)->box.bottom = 26;
  card.Fill(1, 18, 1, 26);
  card.Fill(21, 28, 1, 20);
  CharCell pair = card.cells[0];
  pair.box.right = card.cells[1].box.right;
  // Reads the two boxes as one first, and then gives cell 0 whatever code came out. The join
  // depends on the pair reading as that code, so the test holds whichever letter the classifier
  // sees in this ink, as long as it sees one.
  EngCharRecog(card.para.get(), &pair, 0);
  ASSERT_NE(pair.code[0], 0);
  card.cells[0].code[0] = pair.code[0];

  CombineCharacter(card.para.get(), card.Line(0), 0);

  EXPECT_EQ(card.cells[0].code[0], pair.code[0]);
  EXPECT_EQ(card.cells[0].conf, 80);
  EXPECT_EQ(card.cells[0].box.right, pair.box.right);
  EXPECT_EQ(card.cells[1].code[0], 0);
  // The swallowed cell stays in the list with no code and no width, which is why 'c' is still
  // found at index 2.
  EXPECT_EQ(card.cells[1].box.left, card.cells[1].box.right);
  EXPECT_EQ(card.cells[2].code[0], 'c');
}

TEST(BrokenLetters, AnUnreadablePairIsNeverTaken) {
  InkCard card;
  card.AddLine(u"abc");
  // Code 0 in cell 0 equals what an unreadable pair gives, so a bare comparison of codes would
  // call this a match. The join must also ask for a real code, or 'b' would be lost.
  card.cells[0].code[0] = 0;
  card.cells[0].conf = 0;
  card.cells[1].box.top = 6;
  card.cells[1].box.bottom = 26;
  CombineCharacter(card.para.get(), card.Line(0), 0);
  EXPECT_EQ(card.cells[1].code[0], 'b');
  EXPECT_EQ(card.cells[1].box.left, 10);
}

}  // namespace
