/*
 * Tests the layout steps that turn character boxes into words, words into lines and lines into
 * text blocks, each on a small card built by hand. Three builders feed different steps: GroupLine
 * lists bare boxes for word grouping, HandLine makes an already grouped line for line division,
 * and Lines makes finished lines for OrganizeLine and CombineLines. The last tests draw ink into
 * blocks and run LayoutAnalysis over it, with OrganizeLine after it where text blocks are wanted.
 * Many cases come in pairs just either side of a limit, so a changed threshold shows up as one
 * failing row.
 */
#include <gtest/gtest.h>

#include "layout/layout.h"
#include "layout/layout_box.h"
#include "layout/layout_steps.h"
#include "support/layout_card.h"

namespace {

// A line of character boxes: each entry is a left edge and a width; all
// share rows [top, top + h).
struct Glyph {
  int x;
  int w;
  int top = 10;
  int h = 30;
};

i32 GroupLine(LayoutCard& card, const std::vector<Glyph>& glyphs) {
  for (size_t i = 0; i < glyphs.size(); i++) {
    const Glyph& g = glyphs[i];
    // The box edges lie one pixel outside the ink, so the gap between two boxes is one less than
    // between the glyphs: glyphs at 100 and 125, each 20 wide, give boxes 99 to 120 and 124 to
    // 145, which are 4 apart.
    card.list.boxList[i] = Box(g.x - 1, g.x + g.w, g.top - 1, g.top + g.h);
  }
  card.list.boxTotal = static_cast<i32>(glyphs.size());
  return GetWordInLine(&card.list, 0, card.list.boxTotal);
}

std::vector<int> WordSizes(const LayoutNode& line) {
  std::vector<int> sizes;
  for (i32 i = 0; i < line.count; i++) sizes.push_back(line.child[i]->count);
  return sizes;
}

// Glyphs 20 wide at the given gaps, starting at x = 100.
std::vector<Glyph> Spaced(const std::vector<int>& gaps) {
  // There is one glyph more than there are gaps, so an empty list still gives one. Gaps of 5 and
  // 14 put the glyphs at 100, 125 and 159.
  std::vector<Glyph> g{{100, 20}};
  for (int gap : gaps) g.push_back({g.back().x + 20 + gap, 20});
  return g;
}

TEST(WordGrouping, CharactersGroupIntoWordsByTheGapThreshold) {
  struct Case {
    const char* what;
    std::vector<Glyph> glyphs;
    i32 rc;
    std::vector<int> words;
  };
  std::vector<Glyph> comma = Spaced({5, 5, 14, 14, 5, 5});
  // The narrow mark keeps its left edge at 184, which leaves 14 before it and widens the gap after
  // it to 28, as the next glyph stays at 218.
  comma[3] = {comma[3].x, 6, 32, 8};  // a low mark between two words
  std::vector<Glyph> wide = Spaced({5, 5, 5});
  // This glyph runs from 125 to 625 and the later ones move along by 500. The expected words of 1
  // and 2 characters add up to three of the four glyphs: the wide box is left out and parts its
  // neighbours.
  wide[1] = {wide[1].x, 500, 10, 30};
  for (size_t i = 2; i < wide.size(); i++) wide[i].x += 500;
  // "Co., Ltd": a point and a comma side by side, low on the line.
  std::vector<Glyph> marks = Spaced({4, 14, 4, 14, 4, 4});
  // The marks start at 148 and 156, which leaves 4 after the second letter and 3 between the
  // marks. Letters 4 apart join into a word, so the gap alone would not keep these two separate.
  marks[2] = {marks[1].x + 24, 5, 12, 5};
  marks[3] = {marks[2].x + 8, 5, 7, 10};
  const Case cases[] = {
      {"a word gap of 20 among gaps of 4 divides the line", Spaced({4, 4, 4, 20, 4, 4}), 1, {4, 3}},
      {"a point and a comma stay two marks", marks, 1, {2, 1, 1, 3}},
      {"a single character is no line", Spaced({}), -1, {}},
      {"a comma between two words is a word of its own", comma, 1, {3, 1, 3}},
      {"a box 500 wide is not a character", wide, 1, {1, 2}},
      {"41 one-character words are too many", Spaced(std::vector<int>(40, 40)), -1, {}},
  };
  for (const Case& c : cases) {
    LayoutCard card;
    card.list.charStart[0] = 0;
    EXPECT_EQ(GroupLine(card, c.glyphs), c.rc) << c.what;
    // A refused line has no words to compare.
    if (c.rc < 0) continue;
    EXPECT_EQ(WordSizes(card.list.lineNodes[0]), c.words) << c.what;
    EXPECT_EQ(card.list.nextWord - card.wordNodes.data(), static_cast<long>(c.words.size())) << c.what;
  }
}

TEST(WordGrouping, TheCardsWordNodesRunOutAt180) {
  LayoutCard card;
  card.list.charStart[0] = 0;
  // The line makes three words of one character each, and 179 + 3 goes past 180.
  card.list.wordTotal = 179;
  EXPECT_EQ(GroupLine(card, Spaced({40, 40})), -1);
  EXPECT_EQ(card.list.nextWord, card.wordNodes.data()) << "a failed line takes no nodes";
}

TEST(HasLowConf1, LatinLettersNeedMoreConfidenceThanOthers) {
  // The limit for 'm' lies exactly at 55, while that for 'n' lies somewhere from 26 to 30. A code
  // of 0 counts as low even at confidence 90.
  EXPECT_EQ(HasLowConf1(54, 'm'), 1);
  EXPECT_EQ(HasLowConf1(55, 'm'), 0);
  EXPECT_EQ(HasLowConf1(30, 'n'), 0);
  EXPECT_EQ(HasLowConf1(25, 'n'), 1);
  EXPECT_EQ(HasLowConf1(20, 0x4E00), 0);
  EXPECT_EQ(HasLowConf1(90, 0), 1);
}

// A grouped line built by hand: words of characters at the given boxes.
struct HandLine {
  LayoutCard card;
  // Adds a word at the right end of the line still being built, which is the node at index
  // lineTotal. lineTotal itself is not raised here, because DivideAdhereLine counts the line when
  // it finishes it.
  void Word(std::vector<BoundBox> chars) {
    LayoutNode& line = card.list.lineNodes[card.list.lineTotal];
    LayoutNode* w = card.list.nextWord++;
    w->count = 0;
    for (const BoundBox& c : chars) {
      BoundBox* slot = &card.charList[used++];
      *slot = c;
      SetCharOf(w, w->count++, slot);
      // The first character sets the box outright, since a union with whatever the node held
      // before could make it too large. The line's box below is started in the same way.
      w->box = w->count == 1 ? c : UnionBox(w->box, c);
    }
    line.box = line.count == 0 ? w->box : UnionBox(line.box, w->box);
    line.child[line.count++] = w;
    // The end of the line's characters is moved on after each word, so the line is complete
    // whichever word comes last.
    card.list.charStart[card.list.lineTotal + 1] = used;
  }
  // Characters of width w and height h at the given left edges, bottom at 380.
  void Word(std::vector<int> xs, int w, int h) {
    std::vector<BoundBox> chars;
    for (int x : xs) chars.push_back(Box(x, x + w, 380 - h, 380));
    Word(chars);
  }
  int used = 0;
};

TEST(LineDivision, ATitleBesideALargerNameIsDivided) {
  HandLine l;
  l.Word({100, 135}, 30, 40);
  l.Word({200, 235}, 30, 40);
  l.Word({300, 335}, 30, 40);
  l.Word({420, 500, 580}, 70, 80);
  // The answer is the number of words ahead of the division. The gaps between the words are 35, 35
  // and 55, and the characters grow from 40 to 80 high at the last one.
  EXPECT_EQ(BreakTextLineOfTITLEandNAME(&l.card.list), 3);
  ASSERT_EQ(DivideAdhereLine(&l.card.list, l.card.ctx->textArea), 1);
  EXPECT_EQ(l.card.list.lineTotal, 2);
  EXPECT_EQ(l.card.list.lineNodes[0].count, 3);
  EXPECT_EQ(l.card.list.lineNodes[1].count, 1);
  EXPECT_EQ(l.card.list.lineNodes[1].box.left, 420);
}

TEST(LineDivision, TheGapRuleMovesByOneWordWhereTheHeightsAgree) {
  // The widening gaps put the division before the last word; the third
  // word's height decides which part it belongs to.
  const struct {
    const char* what;
    int thirdHeight;
    i32 division;
  } cases[] = {
      {"a third word as high as the name goes with it", 62, 2},
      {"a third word as high as the title stays with it", 50, 3},
  };
  for (const auto& c : cases) {
    HandLine l;
    // The words span 100 to 165, 177 to 242, 267 to 332 and 372 to 472, so the gaps widen from 12
    // to 25 to 40.
    l.Word({100, 135}, 30, 50);
    l.Word({177, 212}, 30, 50);
    l.Word({267, 302}, 30, c.thirdHeight);
    l.Word({372, 407, 442}, 30, 62);
    EXPECT_EQ(BreakTextLineOfTITLEandNAME(&l.card.list), c.division) << c.what;
  }
}

TEST(LineDivision, TwoShortWordsFarApartAreTwoLines) {
  HandLine l;
  // The words are 40 apart, against 5 between the characters inside them.
  l.Word({100, 155}, 50, 60);
  l.Word({245, 300}, 50, 60);
  EXPECT_EQ(BreakTextLineOfTITLEandNAME(&l.card.list), 1);
}

TEST(LineDivision, ALineOfSmallCharactersDividesAtABigGapOnlyWhenLong) {
  for (int words : {10, 8}) {
    HandLine l;
    int x = 100;
    for (int i = 0; i < words; i++) {
      l.Word({x, x + 22}, 20, 30);
      // A word is 42 wide, so the usual gap is 10 and the one in the middle is 90. Ten words make
      // 20 characters and divide there; eight make 16 and stay whole.
      x += 42 + 10 + (i + 1 == words / 2 ? 80 : 0);
    }
    ASSERT_EQ(DivideAdhereLine(&l.card.list, l.card.ctx->textArea), 1);
    EXPECT_EQ(l.card.list.lineTotal, words == 10 ? 2 : 1) << words * 2 << " characters";
  }
}

TEST(LineDivision, ADivisionPastTheLastLineNodeFailsTheLayout) {
  HandLine l;
  l.card.list.lineTotal = 98;
  l.card.list.charStart[98] = 0;
  l.Word({100, 135}, 30, 40);
  l.Word({200, 235}, 30, 40);
  l.Word({300, 335}, 30, 40);
  l.Word({420, 500, 580}, 70, 80);
  EXPECT_EQ(DivideAdhereLine(&l.card.list, l.card.ctx->textArea), -6) << "the name would need node 99";
  // The title part was still stored in node 98 and counted before the division failed.
  EXPECT_EQ(l.card.list.lineTotal, 99);
}

// Lines for organisation: one word each of the given box, one character.
struct Lines {
  LayoutCard card;
  std::vector<LayoutNode*> words;
  void Add(BoundBox box, int chars = 3) {
    LayoutNode& line = card.lineNodes[n++];
    line = LayoutNode{};
    LayoutNode* w = &card.wordNodes[nw++];
    w->box = box;
    // Only the count is set; no character boxes stand behind it. Tests that use Lines therefore
    // rest on the boxes of words and lines.
    w->count = chars;
    line.child[0] = w;
    line.count = 1;
    line.box = box;
    line.tag = 13;
  }
  void AddWords(std::vector<BoundBox> boxes) {
    LayoutNode& line = card.lineNodes[n++];
    line = LayoutNode{};
    for (const BoundBox& b : boxes) {
      LayoutNode* w = &card.wordNodes[nw++];
      w->box = b;
      w->count = 2;
      line.child[line.count++] = w;
      line.box = line.count == 1 ? b : UnionBox(line.box, b);
    }
  }
  i32 Organize() { return OrganizeLine(card.ctx.get(), card.lineNodes.data(), n); }
  int TotalLines() const {
    int t = 0;
    for (int i = 0; i < card.ctx->textBlockCount; i++) t += card.ctx->textBlocks[i]->lineCount;
    return t;
  }
  int n = 0;
  int nw = 0;
};

TEST(OrganizeLine, LowLinesAndLeadingMarksAreDropped) {
  Lines l;
  l.Add(Box(100, 400, 100, 121));  // 21 high
  l.AddWords({Box(100, 115, 210, 225), Box(130, 400, 200, 240)});
  ASSERT_EQ(l.Organize(), 1);
  EXPECT_EQ(l.TotalLines(), 1);
  const LayoutNode* line = l.card.ctx->textBlocks[0]->line[0];
  EXPECT_EQ(line->count, 1) << "the 15-high bullet is gone";
  // The line's box has to shrink with the dropped mark, from a left edge of 100 to that of the
  // remaining word.
  EXPECT_EQ(line->box.left, 130);
}

TEST(OrganizeLine, ALowRunOfSmallLettersLeadingALineIsAWordNotABullet) {
  struct Case {
    const char* what;
    BoundBox first;
    bool kept;
  };
  // Neither height nor shape decides alone. The 12-high word is kept though the square bullet is
  // higher, and the dash is dropped though it is five times as wide as high, about as long in
  // shape as the 80 by 17 "www".
  const Case cases[] = {
      {"a 15-high square bullet", Box(100, 115, 205, 220), false},
      {"a 17-high www", Box(100, 180, 205, 222), true},
      {"a 12-high word of small letters", Box(100, 170, 208, 220), true},
      {"a 17-high mark twice as wide as high", Box(100, 134, 205, 222), false},
      {"a 6-high dash", Box(100, 130, 210, 216), false},
  };
  for (const Case& c : cases) {
    Lines l;
    l.AddWords({c.first, Box(190, 400, 200, 228)});
    ASSERT_EQ(l.Organize(), 1) << c.what;
    const LayoutNode* line = l.card.ctx->textBlocks[0]->line[0];
    EXPECT_EQ(line->count, c.kept ? 2 : 1) << c.what;
    EXPECT_EQ(line->box.left, c.kept ? 100 : 190) << c.what;
  }
}

TEST(OrganizeLine, NoLinesOrThirtyLinesInABlockRefuseTheCard) {
  Lines none;
  EXPECT_EQ(none.Organize(), -6);
  Lines many;
  for (int i = 0; i < 30; i++) many.Add(Box(100, 400, 10 + 40 * i, 40 + 40 * i));
  EXPECT_EQ(many.Organize(), -6);
}

TEST(OrganizeLine, AVerticalLineAmongHorizontalOnesGetsABlockOfItsOwn) {
  Lines l;
  l.Add(Box(100, 400, 400, 440));
  l.Add(Box(100, 400, 340, 380));
  l.Add(Box(800, 840, 100, 500));
  ASSERT_EQ(l.Organize(), 1);
  ASSERT_EQ(l.card.ctx->textBlockCount, 2);
  // The order of the two blocks is left open, so both are searched for the one that holds just the
  // vertical line.
  int alone = 0;
  for (int i = 0; i < 2; i++) {
    const TextBlock* b = l.card.ctx->textBlocks[i];
    if (b->lineCount == 1 && b->line[0]->box.left == 800) alone++;
  }
  EXPECT_EQ(alone, 1);
  EXPECT_EQ(l.TotalLines(), 3);
}

TEST(CombineLines, LinesOnOneRowJoinWhenTheirGapIsLikeAWordGap) {
  struct Case {
    const char* what;
    int innerGap;
    int joined;
  };
  // The first line ends at 200 and the second starts at 220. That gap of 20 is twice an inner gap
  // of 10 but less than twice 12.
  const Case cases[] = {
      {"a largest inner gap of 12 joins lines 20 apart", 12, 1},
      {"a largest inner gap of 10 keeps them apart", 10, 2},
  };
  for (const Case& c : cases) {
    Lines l;
    l.AddWords({Box(100, 140, 100, 130), Box(140 + c.innerGap, 200, 100, 130)});
    l.AddWords({Box(220, 260, 100, 130), Box(260 + c.innerGap, 320, 100, 130)});
    // CombineLines writes the new count through the pointer, so it gets a copy and the builder's
    // own count stays as it was.
    i32 n = l.n;
    CombineLines(l.card.lineNodes.data(), &n);
    EXPECT_EQ(n, c.joined) << c.what;
  }
}

// A block holding one text line of glyphs 20 x 30, 6 apart.
void TextLine(LayoutCard& card, BoundBox box) {
  const int b = card.AddBlock(box);
  const int w = box.right - box.left - 1;
  // A box from 20 to 321 has 300 columns inside, and the glyphs start at 10, 36 and so on up to
  // 244; the next, at 270, would break the margin. That makes the 10 characters a line expected
  // below.
  for (int x = 10; x + 20 < w - 10; x += 26) card.Ink(b, x, 10, 20, 30);
}

void Blob(LayoutCard& card, BoundBox box) {
  const int b = card.AddBlock(box);
  // One solid rectangle with a margin of 10: a box 121 by 61 holds ink 100 by 40.
  card.Ink(b, 10, 10, box.right - box.left - 21, box.bottom - box.top - 21);
}

TEST(LayoutAnalysis, GoodLinesMustBeMoreThanHalfTheRegions) {
  struct Case {
    const char* what;
    int lines;
    int blobs;
    i32 rc;
  };
  // Of five regions, two good lines are less than half and three are more. A single block is
  // refused even though its one line is good.
  const Case cases[] = {
      {"a single block box refuses the card", 1, 0, -6},
      {"three text lines lay out", 3, 0, 1},
      {"2 good lines of 5 regions are not enough", 2, 3, -6},
      {"3 good lines of 5 regions are", 3, 2, 1},
  };
  for (const Case& c : cases) {
    LayoutCard card;
    int y = 10;
    for (int i = 0; i < c.lines; i++, y += 80) TextLine(card, Box(20, 321, y, y + 51));
    for (int i = 0; i < c.blobs; i++, y += 80) Blob(card, Box(20, 141, y, y + 61));
    EXPECT_EQ(LayoutAnalysis(card.ctx.get(), &card.list), c.rc) << c.what;
    if (c.rc < 0) continue;
    ASSERT_EQ(card.list.lineTotal, c.lines) << c.what;
    for (int i = 0; i < c.lines; i++) {
      const LayoutNode& line = card.list.lineNodes[i];
      EXPECT_EQ(line.count, 1) << c.what;
      EXPECT_EQ(card.list.charStart[i + 1] - card.list.charStart[i], 10) << c.what;
    }
  }
}

TEST(LayoutAnalysis, ALineOfManySmallMarksIsATextureNotText) {
  for (int small : {4, 5}) {
    LayoutCard card;
    TextLine(card, Box(20, 321, 10, 61));
    TextLine(card, Box(20, 321, 90, 141));
    const int b = card.AddBlock(Box(20, 361, 170, 221));
    // The odd places hold the small marks, 11 high instead of 30 and ending on the same row 40.
    // The second condition stops them after `small` of the six odd places.
    for (int i = 0; i < 12; i++) {
      const bool low = i % 2 == 1 && i / 2 < small;
      card.Ink(b, 10 + 26 * i, low ? 29 : 10, 20, low ? 11 : 30);
    }
    // Dropping the third line still leaves two good lines of three regions, more than half, so the
    // analysis succeeds in both rounds and only the line count differs.
    ASSERT_EQ(LayoutAnalysis(card.ctx.get(), &card.list), 1);
    EXPECT_EQ(card.list.lineTotal, small == 5 ? 2 : 3) << small << " small marks of 12";
  }
}

TEST(LayoutAnalysis, LinesBecomeTextBlocks) {
  LayoutCard card;
  // The boxes are 51 high at a pitch of 45, so neighbours overlap by 6 rows, while 15 rows stay
  // free between their glyphs.
  for (int i = 0; i < 3; i++) TextLine(card, Box(20, 321, 10 + 45 * i, 61 + 45 * i));
  ASSERT_EQ(LayoutAnalysis(card.ctx.get(), &card.list), 1);
  ASSERT_EQ(OrganizeLine(card.ctx.get(), card.list.lineNodes, card.list.lineTotal), 1);
  ASSERT_EQ(card.ctx->textBlockCount, 1);
  const TextBlock* b = card.ctx->textBlocks[0];
  ASSERT_EQ(b->lineCount, 3);
  EXPECT_GT(b->line[0]->box.top, b->line[1]->box.top) << "the card's first line has the largest y";
}

}  // namespace
