#include <gtest/gtest.h>

#include <vector>

#include "linerec/linerec.h"
#include "linerec/words.h"
#include "support/text_lines.h"

namespace {

// Moves word w of line k and every word after it by dx columns.
void Shift(TextLines& card, i32 k, i32 w, i32 dx) {
  LayoutNode* line = card.Line(k);
  for (i32 v = w; v < line->count; v++) {
    LayoutNode* word = line->child[v];
    word->box.left = static_cast<i16>(word->box.left + dx);
    word->box.right = static_cast<i16>(word->box.right + dx);
    for (i32 i = word->tag; i < word->tag + word->count; i++) {
      card.cells[i].box.left = static_cast<i16>(card.cells[i].box.left + dx);
      card.cells[i].box.right = static_cast<i16>(card.cells[i].box.right + dx);
    }
  }
}

TEST(WordResplit, SplitsAtSeparatorsBracketsAndTrailingMarks) {
  const struct {
    std::u16string_view text;
    std::u16string_view words;
  } cases[] = {
      {u"mail abc@xyz.com", u"mail|abc|@|xyz.com"},  // the rest is not split again
      {u"Tel: 123", u"Tel|:|123"},
      {u"(1234)", u"(|1234|)"},
      {u"a(b)cd", u"a|(|b)cd"},  // "(" with its ")" further on
      {u"ab.", u"ab|."},
      {u"x", u"x"},
  };
  for (const auto& c : cases) {
    TextLines card;
    card.AddLine(c.text);
    ReArrangeWords(card.Ctx());
    EXPECT_EQ(Ascii(card.Words(0)), Ascii(c.words)) << Ascii(c.text);
  }
}

TEST(WordResplit, HighCommasAndPeriodsAreCleared) {
  TextLines card;
  card.AddLine(u"a,b.c");
  card.cells[1].box.bottom = 19;  // low in the word: a mark to drop
  card.cells[3].box.top = 0;
  card.cells[3].box.bottom = 5;  // above the middle: kept
  card.Line(0)->child[0]->box.bottom = 20;
  ReArrangeWords(card.Ctx());
  EXPECT_EQ(Ascii(card.Codes(0, 5)), "a#b.c");
}

// A hyphen that the shape rule read as a period lies across the middle of
// the word; it must not vanish from an address like "bluestone-group".
TEST(WordResplit, AFlatMarkAcrossTheMiddleBetweenLettersIsAHyphen) {
  const struct {
    const char* what;
    std::u16string_view text;
    i32 mark;
    i32 bottom, top, width;  // rows above the baseline, columns
    const char* codes;
  } cases[] = {
      {"flat, across the middle, between letters", u"ab.cd", 2, 7, 12, 8, "ab-cd"},
      {"a comma of the same shape", u"ab,cd", 2, 7, 12, 8, "ab-cd"},
      {"flat but wholly above the middle", u"ab.cd", 2, 12, 16, 8, "ab#cd"},
      {"across the middle but not flat", u"ab.cd", 2, 7, 12, 5, "ab#cd"},
      {"small and blurred, a quarter wider than high", u"ab.cd", 2, 7, 12, 7, "ab-cd"},
      {"across the middle at the word's end", u"abc.", 3, 7, 12, 8, "abc#"},
      {"on the baseline: a period", u"ab.cd", 2, 0, 5, 8, "ab.cd"},
  };
  for (const auto& c : cases) {
    TextLines card;
    card.AddLine(c.text);
    const i32 base = card.Line(0)->box.top;
    CharCell& mark = card.cells[c.mark];
    mark.box.top = static_cast<i16>(base + c.bottom);
    mark.box.bottom = static_cast<i16>(base + c.top);
    mark.box.right = static_cast<i16>(mark.box.left + c.width);
    ReArrangeWords(card.Ctx());
    EXPECT_EQ(Ascii(card.Codes(0, static_cast<i32>(c.text.size()))), c.codes) << c.what;
  }
}

TEST(WordResplit, RemovesEmptiedCellsWithoutABox) {
  TextLines card;
  card.AddLine(u"ab c de");
  card.cells[1] = CharCell{};  // merged away: no width
  card.cells[1].box = BoundBox{18, 18, 0, 20};
  card.cells[2].code[0] = 0;  // the whole word "c"
  card.cells[2].box.right = card.cells[2].box.left;
  card.cells[3].code[0] = 0;  // blanked noise with a real box stays
  card.cells[3].conf = 0;

  ReArrangeWords(card.Ctx());

  EXPECT_EQ(card.Ctx()->cellCount, 3);
  EXPECT_EQ(Ascii(card.Words(0)), "a|#e");
}

TEST(WordResplit, MergesWordsCloserThanTheLinesSpacing) {
  const struct {
    const char16_t* text;
    i32 firstGap;  // the other gaps stay 14
    const char* words;
  } cases[] = {
      {u"ab cd ef gh", 2, "abcd|ef|gh"},
      {u"ab cd ef gh", 14, "ab|cd|ef|gh"},  // even spacing
      {u"a- cd ef gh", 2, "a|-|cd|ef|gh"},  // never across punctuation
  };
  for (const auto& c : cases) {
    TextLines card;
    card.AddLine(c.text);
    card.AddLine(u"x");
    Shift(card, 0, 1, c.firstGap - 14);
    ReArrangeWords(card.Ctx());
    EXPECT_EQ(Ascii(card.Words(0)), c.words) << c.firstGap;
  }
}

TEST(WordResplit, CombineWordRefusesLongAndBackwardWords) {
  TextLines card;
  card.AddLine(u"aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb c");
  LayoutNode* line = card.Line(0);
  EXPECT_EQ(CombineWord(line, 0), 0);  // 40 cells
  EXPECT_EQ(line->count, 3);
  EXPECT_EQ(CombineWord(line, 1), 1);
  EXPECT_EQ(line->child[1]->count, 21);
  EXPECT_EQ(CombineWord(line, 1), 0);  // no word after it
  EXPECT_EQ(CombineWord(nullptr, 0), 0);
}

TEST(WordResplit, StopsWhereAWordDisagreesWithTheCells) {
  TextLines card;
  card.AddLine(u"ab: cd:");
  card.Line(0)->child[1]->tag = 5;
  SplitWord(card.Ctx());
  EXPECT_EQ(card.Line(0)->count, 3);  // the first word split, the second left
}

TEST(WordResplit, NewWordsComeAfterTheHighestNodeInUseUntilTheAreaEnds) {
  TextLines card;
  card.AddLine(u"ab: cd:");
  LayoutNode* line = card.Line(0);
  card.wordNodes[kWordNodeCount - 2] = *line->child[1];
  line->child[1] = &card.wordNodes[kWordNodeCount - 2];

  SplitWord(card.Ctx());

  EXPECT_EQ(Ascii(card.Words(0)), "ab|:|cd:");  // one node was left
  EXPECT_EQ(line->child[1], &card.wordNodes[kWordNodeCount - 1]);
}

}  // namespace

// A point whose box was left as tall as the letters, over a blank block
// with ink drawn in it, is judged by its lowest ink: where the first blank
// row above that ink lies (rows run upside down).
TEST(WordResplit, ATallMarkBoxIsJudgedByItsLowestInk) {
  const struct {
    const char* what;
    i32 low1, high1, low2, high2;  // two runs of ink rows, the second may be empty
    const char* codes;
  } cases[] = {
      {"a point on the baseline", 1, 4, 0, -1, "ab.cd"},
      {"a neighbour's stroke high above the point", 1, 3, 15, 18, "ab.cd"},
      {"ink high up only", 14, 18, 0, -1, "ab#cd"},
      {"one stroke from the baseline up", 1, 18, 0, -1, "ab#cd"},
  };
  for (const auto& c : cases) {
    TextLines card;
    card.AddLine(u"ab.cd");
    std::vector<u8> pixels(100 * 30, 255);
    BlockRect block{pixels.data(), BoundBox{-1, 100, -1, 30}, 0};
    card.Ctx()->blocks[0] = &block;
    card.Ctx()->blockCount = 1;
    card.cells[2].box.top = 0;
    card.cells[2].box.bottom = 20;
    card.Line(0)->child[0]->box.bottom = 20;
    for (i32 y = 1; y <= 18; y++) {
      if ((y < c.low1 || y > c.high1) && (y < c.low2 || y > c.high2)) continue;
      for (i32 x = 23; x <= 25; x++) {
        pixels[static_cast<size_t>(y + 1) * 100 + static_cast<size_t>(x + 1)] = 0;
      }
    }
    ReArrangeWords(card.Ctx());
    EXPECT_EQ(Ascii(card.Codes(0, 5)), c.codes) << c.what;
  }
}
