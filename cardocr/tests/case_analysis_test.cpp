// Letter case from the height classes of lines and words.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "linerec/case_analysis.h"

namespace {

// The height counts the rows strictly between the two box edges: height 20 at lift 10 gives a box
// from 10 to 31. Glyphs that keep the default lift share one lower edge, so only a letter with a
// descender has to set its own.
struct Glyph {
  char code;
  i32 height;
  i32 lift = 10;  // top: the lower edge on the card
  u16 conf = 90;
  const char* others = "";  // further candidates
};
using Word = std::vector<Glyph>;
struct Line {
  std::vector<Word> words;
  i32 type = 13;
  bool chinese = false;
  // A shift of 1 leaves one zeroed cell in front of the line, so the tag of its first word is one
  // more than the number of cells the earlier lines filled.
  i32 tagShift = 0;  // moves the line's tags off the running index
};

// A card of one text block built from lines of words of cells.
struct Card {
  std::unique_ptr<LayoutContext> ctx = std::make_unique<LayoutContext>();
  std::vector<CharCell> cells = std::vector<CharCell>(kMaxCells);
  std::vector<LayoutNode> words = std::vector<LayoutNode>(60);
  std::vector<LayoutNode> lines = std::vector<LayoutNode>(10);
  TextBlock block{};

  // The context and the nodes keep raw pointers into the vectors and to the block member, so a
  // Card must stay where it was built and its vectors must not grow afterwards. A case has to fit
  // into 60 words and 10 lines.
  explicit Card(const std::vector<Line>& text) {
    ctx->cells = cells.data();
    ctx->textBlocks[0] = &block;
    ctx->textBlockCount = 1;
    i32 n = 0, w = 0, x = 0;
    for (const Line& l : text) {
      LayoutNode& line = lines[static_cast<size_t>(block.lineCount)];
      line.tag = l.type;
      ctx->isChineseLine[block.lineCount] = l.chinese;
      block.line[block.lineCount++] = &line;
      n += l.tagShift;
      for (const Word& word : l.words) {
        LayoutNode& node = words[static_cast<size_t>(w++)];
        node.tag = n;
        node.count = static_cast<i32>(word.size());
        // The vertical edges start inverted, top at 1000 and bottom at 0, so that the min and max
        // over the glyphs below settle on the real extent of the word.
        node.box = {static_cast<i16>(x), 0, 1000, 0};
        for (const Glyph& g : word) {
          CharCell& c = cells[static_cast<size_t>(n++)];
          c.code[0] = static_cast<u8>(g.code);
          c.nCand = 1;
          for (const char* o = g.others; *o != 0; o++) c.code[c.nCand++] = static_cast<u8>(*o);
          c.conf = g.conf;
          c.box = {static_cast<i16>(x), static_cast<i16>(x + 20), static_cast<i16>(g.lift),
                   static_cast<i16>(g.lift + g.height + 1)};
          // Boxes are 20 wide, which leaves a gap of 2. The position runs on through words and
          // lines alike, so a word boundary exists only in the nodes and not in the spacing.
          x += 22;
          node.box.right = c.box.right;
          node.box.top = std::min(node.box.top, c.box.top);
          node.box.bottom = std::max(node.box.bottom, c.box.bottom);
        }
        line.child[line.count++] = &node;
      }
    }
    // Cells skipped by a tag shift are included in the count, which is why Text() shows them as a
    // NUL character.
    ctx->cellCount = n;
  }
  std::string Text() const {
    std::string s;
    for (i32 i = 0; i < ctx->cellCount; i++) s += static_cast<char>(cells[static_cast<size_t>(i)].code[0]);
    return s;
  }
};

Word Same(const char* codes, i32 height) {
  Word w;
  for (const char* c = codes; *c != 0; c++) w.push_back({*c, height});
  return w;
}

// The cases sit on the edges of each rule: heights count from 16 to 143, and codes from '0' to
// 'z', with '/' just below that range and '{' just above it. The colon and t lie inside the range
// and need an exclusion of their own. Sizes are reported in ascending order.
TEST(GetNumSizeInWord, FindsUpToThreeHeightClasses) {
  struct Case {
    const char* what;
    Word word;
    i32 classes;
    std::vector<i32> sizes;
  };
  const Case cases[] = {
      {"one height", Same("ab", 20), 1, {20}},
      {"a single cell has none", Same("a", 20), 0, {}},
      {"heights of 15 are not counted", Same("ab", 15), 0, {}},
      {"16 is", Same("ab", 16), 1, {16}},
      {"143 is", Same("ab", 143), 1, {143}},
      {"144 is not", Same("ab", 144), 0, {}},
      {"codes below the digit 0 are not", Same("//", 20), 0, {}},
      {"nor above z", Same("{{", 20), 0, {}},
      {"nor punctuation and t", Same(":t", 20), 0, {}},
      {"small and tall letters", {{'a', 20}, {'c', 20}, {'k', 40}}, 2, {20, 40}},
      {"small, tall and a height between", {{'a', 20}, {'c', 20}, {'k', 30}, {'T', 40}}, 3, {20, 30, 40}},
  };
  for (const Case& c : cases) {
    Card card({{{c.word}}});
    SizeClasses sc{};
    GetNumSizeInWord(card.ctx.get(), &card.words[0], &sc);
    // A wrong class count ends the test here, because the sizes compared next have a meaning only
    // for the expected number of classes.
    ASSERT_EQ(sc.wordClassCount, c.classes) << c.what;
    for (size_t i = 0; i < c.sizes.size(); i++) EXPECT_EQ(sc.wordSize[i], c.sizes[i]) << c.what;
  }
}

TEST(BaseLineAnalysis, SettlesCaseBySize) {
  // Two capitals of height 40 give each line that holds them a second, taller class, against which
  // a word of height 20 can be judged small.
  const Word tall = Same("HK", 40);
  struct Case {
    const char* what;
    std::vector<Line> lines;
    std::string after;
  };
  // In the descender case the boxes of a and e run from 10 to 31 and that of P from 2 to 31: the
  // upper ends are level and P reaches 8 rows lower, which makes it a p. In the out-of-step case
  // the second line starts at tag 5 while the running cell is 4, so its C stays although the first
  // line was already settled.
  const Case cases[] = {
      {"a short word in a line of two heights is small: S becomes s", {{{tall, Same("Sa", 20)}}}, "HKsa"},
      {"the digit 0 becomes o there, the capital O stays", {{{tall, Same("O0a", 20)}}}, "HKOoa"},
      {"a word of digits and O is taken as a number", {{{tall, Same("O0", 20)}}}, "HKO0"},
      {"digits-only words are left", {{{tall, Same("S0", 20), Same("50", 20)}}}, "HKso50"},
      {"telephone lines are left", {{{tall, Same("Sa", 20)}, 3}}, "HKSa"},
      {"Chinese lines are left", {{{tall, Same("Sa", 20)}, 13, true}}, "HKSa"},
      {"a later line goes on from the running cell", {{{tall, Same("Sa", 20)}}, {{tall, Same("Ca", 20)}}}, "HKsaHKca"},
      {"cells out of step with the words stop the analysis",
       {{{tall, Same("Sa", 20)}}, {{tall, Same("Ca", 20)}, 13, false, 1}},
       "HKsa" + std::string(1, '\0') + "HKCa"},
      {"a capital P reaching below its neighbours is the small p",
       {{{{{'a', 20, 10}, {'P', 28, 2}, {'e', 20, 10}}}}},
       "ape"},
      {"a small-letter reading at ascender height takes its tall candidate",
       {{{{{'k', 30}, {'n', 30, 10, 60, "h"}}}}},
       "kh"},
  };
  for (const Case& c : cases) {
    Card card(c.lines);
    BaseLineAnalysis(card.ctx.get());
    EXPECT_EQ(card.Text(), c.after) << c.what;
  }
}

TEST(ChangeCharOrder, MovesOneCandidateToTheFront) {
  Card card({{{Word{{'a', 20, 10, 50, "bcd"}}}}});
  // Index 2 is the 'c'. It moves to the front, 'a' and 'b' each slip back one place, 'd' stays,
  // and the return value is the code that stood in front before. The confidence belongs to the
  // cell and does not move with a candidate.
  EXPECT_EQ(ChangeCharOrder(card.ctx.get(), 0, 2), 'a');
  const CharCell& c = card.cells[0];
  EXPECT_EQ(std::string({char(c.code[0]), char(c.code[1]), char(c.code[2]), char(c.code[3])}), "cabd");
  EXPECT_EQ(c.conf, 50);
}

}  // namespace
