// Which path a one-box word takes: flat strokes, dropped marks and the
// points and colons of vertical lines. No block image is present, so only
// the decisions made from the box alone show.
#include <gtest/gtest.h>

#include "linerec/word_recog.h"
#include "support/cell_card.h"
#include "support/char_drawing.h"

namespace {

// A line of the given boxes, one word each, with nothing read yet.
struct Words {
  CellCard card;
  LayoutNode* line;
  Words(std::vector<BoundBox> boxes, i32 lineHeight) {
    std::vector<BoundBox> list;
    for (const BoundBox& b : boxes) {
      // The box of -1 and 0 behind each real one ends the word, so child[w] holds box w alone.
      list.push_back(b);
      list.push_back(CellBox(-1, -1, 0, 0));
    }
    line = card.AddBoxes(0, list, 0, 0);
    // The cells count from 0 again, so what Read stores starts at cell(0), where the tests look.
    card.ctx().cellCount = 0;
    card.ctx().lineIndex = 0;
    card.ctx().lineHeight[0] = lineHeight;
    card.ctx().lineCharWidth[0] = lineHeight;
  }
  void Read(i32 w) { RecogWordOfSingleCha(card.para(), line, line->child[w], w); }
};

TEST(SingleBox, AFlatStrokeInAHorizontalLine) {
  const struct {
    const char* what;
    i32 lineHeight;
    i32 cells;
    u16 code;
    u16 conf;
  } cases[] = {
      {"well under half the line height: the numeral one", 20, 1, 0x4E00, 25},
      {"not under half: an empty cell", 14, 1, 0, 0},
      {"a small box as the line's first word is dropped", 40, 0, 0, 0},
  };
  // The box is about 9 rows high, under half of 20 and not under half of 14. At 40 it counts as
  // small, and being word 0 it is dropped.
  for (const auto& c : cases) {
    Words words({CellBox(0, 61, 0, 9)}, c.lineHeight);
    words.Read(0);
    EXPECT_EQ(words.card.ctx().cellCount, c.cells) << c.what;
    EXPECT_EQ(words.line->child[0]->count, c.cells) << c.what;
    // A dropped box leaves no cell whose code and confidence could be compared.
    if (c.cells == 0) continue;
    EXPECT_EQ(words.card.cell(0).code[0], c.code) << c.what;
    EXPECT_EQ(words.card.cell(0).conf, c.conf) << c.what;
  }
}

TEST(SingleBox, PointsAndColonsOfAVerticalLine) {
  const struct {
    const char* what;
    i32 word;
    BoundBox box;
    u16 code;
  } cases[] = {
      {"a narrow tall box at word 3 is a colon", 3, CellBox(2, 8, 100, 120), ':'},
      {"a narrow flat box at word 2 is a point", 2, CellBox(2, 8, 100, 104), '.'},
      {"the same box at word 1 is read", 1, CellBox(2, 8, 100, 120), 0},
  };
  for (const auto& c : cases) {
    std::vector<BoundBox> boxes;
    // Wide boxes in steps of 50 rows make the line run downwards, and only word c.word gets the
    // box under test, since its place in the line takes part in the decision.
    for (i32 k = 0; k < 5; k++) boxes.push_back(k == c.word ? c.box : CellBox(0, 40, 50 * k, 50 * k + 40));
    Words words(boxes, 40);
    words.Read(c.word);
    ASSERT_EQ(words.card.ctx().cellCount, 1) << c.what;
    EXPECT_EQ(words.card.cell(0).code[0], c.code) << c.what;
    // A mark decided from the box alone gets 100; a box sent on to be read gets 0, as there is no
    // image to read.
    EXPECT_EQ(words.card.cell(0).conf, c.code != 0 ? 100 : 0) << c.what;
  }
}

TEST(SeparableBox, ABlankColumnNearTheMiddleIsTheCut) {
  // Columns 0 to 11 of a block; the box spans them all (left -1, right 12).
  const struct {
    const char* what;
    std::vector<std::string> rows;
    u16 conf;
    i32 cut;
    i32 x;
  } cases[] = {
      {"blank at the middle", {"#####.######", "#####.######", "#####.######"}, 40, 1, 5},
      {"one ink pixel still counts as blank", {"######.#####", "#######.####", "######.#####"}, 40, 1, 6},
      {"blank one column right of the middle", {"######.#####", "######.#####", "######.#####"}, 40, 1, 6},
      {"no blank column near the middle", {"#.##########", "#.##########", "#.##########"}, 40, 0, 0},
      {"a weak box looks further out", {"##.#########", "##.#########", "##.#########"}, 10, 1, 2},
      {"a confident box does not", {"##.#########", "##.#########", "##.#########"}, 40, 0, 0},
  };
  for (const auto& c : cases) {
    CellCard card;
    Drawing d = Draw(c.rows);
    LayoutContext& ctx = card.ctx();
    // The context only borrows the pixels, so d has to live until IsBoxSeparable returns.
    ctx.blockPixels = d.pixels.data();
    ctx.blockWidth = d.width;
    ctx.blockHeight = d.height;
    CharCell cell{};
    // The edges lie one outside columns 0 to 11 and rows 0 to 2, so the middle is (-1 + 12) / 2 =
    // 5. A cut at 6 is one column off and is taken at confidence 40; column 2 is three off and is
    // taken at 10 but not at 40.
    cell.box = CellBox(-1, 12, -1, 3);
    cell.conf = c.conf;
    i32 x = -1;
    EXPECT_EQ(IsBoxSeparable(&ctx, &cell, &x), c.cut) << c.what;
    if (c.cut != 0) {
      EXPECT_EQ(x, c.x) << c.what;
    }
  }
  CellCard card;
  CharCell cell{};
  i32 x = 0;
  EXPECT_EQ(IsBoxSeparable(&card.ctx(), &cell, &x), 0);  // no block image
}

}  // namespace
