// The first recognition pass on a drawn business card, through the engine.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "krd/krd_api.h"
#include "linerec/linerec.h"
#include "support/card_fixtures.h"
#include "support/cell_card.h"
#include "synthetic_card.h"

namespace {

// If the file cannot be opened the iterators meet at once and the vector is empty, so the failure
// shows up in the caller's check of Prepare.
std::vector<u8> ClassifierFile() {
  std::ifstream f(CARDDATA_FILE, std::ios::binary);
  return std::vector<u8>(std::istreambuf_iterator<char>(f), {});
}

// The card's text as far as it is plain ASCII; other units show as "?".
std::string CardText(const LayoutContext& ctx) {
  std::string text;
  // Bounded by the text's capacity as well as its stated length, so a wrong length cannot carry
  // the loop past kCardTextUnits.
  for (i32 i = 0; i < ctx.cardTextLength && i < kCardTextUnits; i++) {
    text += ctx.cardText[i] < 128 ? static_cast<char>(ctx.cardText[i]) : '?';
  }
  return text;
}

TEST(FirstRound, TheLinesOfADrawnEnglishCardAreRead) {
  CardPlan plan;
  plan.angleDeg = 1.0;
  plan.lines = BusinessLines(30, false);
  const SyntheticCard card = DrawCard(plan);
  HostBlocks host;
  const std::vector<u8> file = ClassifierFile();
  ASSERT_TRUE(host.Prepare(file));
  host.Recognize(card.gray);

  const LayoutContext& ctx = host.Para()->layout;
  EXPECT_EQ(ctx.chineseCard, 0);
  EXPECT_GE(ctx.lineCount, 6);
  const std::string text = CardText(ctx);
  // Words are split at punctuation once the lines are read.
  for (const char* expected : {"Halcyon Instruments Ltd", "Harbour Road", "Tel : +852 2345 6789", "Fax : +852 2345"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  }
  // The telephone and fax are two lines, typed by their labels.
  EXPECT_NE(text.find("6789 \nFax :"), std::string::npos) << text;
  // Counted over all blocks by the type numbers of telephone and fax. Exactly one each means that
  // neither line was broken in two with both parts typed, nor joined with the other.
  i32 telephone = 0;
  i32 fax = 0;
  for (i32 b = 0; b < ctx.textBlockCount; b++) {
    for (i32 l = 0; l < ctx.textBlocks[b]->lineCount; l++) {
      telephone += ctx.textBlocks[b]->line[l]->tag == 3 ? 1 : 0;
      fax += ctx.textBlocks[b]->line[l]->tag == 5 ? 1 : 0;
    }
  }
  EXPECT_EQ(telephone, 1);
  EXPECT_EQ(fax, 1);
}

TEST(FirstRound, ATallLineIsEmptiedButKeepsItsIndex) {
  CellCard card;
  card.AddBoxes(0, {CellBox(0, 20, 0, 30), CellBox(25, 45, 0, 30)}, 'a', 90);
  // A box 200 rows high between two lines of 30 rows.
  card.AddBoxes(0, {CellBox(0, 250, 40, 240)}, 'a', 90);
  card.AddBoxes(0, {CellBox(0, 20, 250, 280), CellBox(25, 45, 250, 280)}, 'a', 90);
  ASSERT_EQ(FirstRoundRecog(card.para(), nullptr), 1);
  const LayoutContext& ctx = card.ctx();
  EXPECT_EQ(ctx.lineCount, 3);
  EXPECT_EQ(ctx.textBlocks[0]->lineCount, 3);
  EXPECT_EQ(ctx.textBlocks[0]->line[1]->count, 0);
  EXPECT_EQ(ctx.lineStart[1], ctx.lineStart[2]);
  EXPECT_EQ(ctx.lineStart[3], ctx.cellCount);
  EXPECT_EQ(ctx.cellCount, 4);
}

// Odd layouts of random boxes, codes and line shapes run through the pass
// and the merge after it without a fault.
TEST(FirstRound, OddLayoutsAreReadWithoutFault) {
  u32 seed = 12345;
  auto next = [&seed](i32 n) {
    // Unsigned arithmetic wraps around without undefined behaviour. The lowest 8 bits are shifted
    // out because in this kind of generator they repeat after short cycles. The result lies from 0
    // to n - 1, so n must be above zero.
    seed = seed * 1103515245u + 12345u;
    return static_cast<i32>((seed >> 8) % static_cast<u32>(n));
  };
  for (i32 round = 0; round < 40; round++) {
    CellCard card;
    const i32 lines = 1 + next(40);
    for (i32 k = 0; k < lines; k++) {
      std::vector<BoundBox> boxes;
      // Tops and left sides start from -100, so some boxes lie partly or wholly outside the
      // picture.
      const i32 top = next(1200) - 100;
      i32 x = next(1500) - 100;
      const i32 n = next(12);
      for (i32 b = 0; b < n; b++) {
        // One box in four gets a box with sides of -1 and no extent put in front of it.
        if (next(4) == 0) boxes.push_back(CellBox(-1, -1, 0, 0));
        const i32 w = next(300);
        boxes.push_back(CellBox(x, x + w, top, top + next(260)));
        // The step between boxes runs from -5 to 24, giving overlaps as well as gaps.
        x += w + next(30) - 5;
      }
      card.AddBoxes(next(3), boxes, static_cast<u16>(next(2) ? ':' : 0x4E00 + next(200)), static_cast<u16>(next(101)));
    }
    const i32 rc = FirstRoundRecog(card.para(), nullptr);
    EXPECT_TRUE(rc == 1 || rc == -1);
    // A refused card is a valid outcome here, but there are then no lines for the merge to work
    // on.
    if (rc < 0) continue;
    CombineCloseLine(card.para());
    const LayoutContext& ctx = card.ctx();
    EXPECT_LE(ctx.cellCount, kMaxCells);
    EXPECT_LT(ctx.lineCount, kMaxLines);
    i32 inBlocks = 0;
    for (i32 b = 0; b < ctx.textBlockCount; b++) inBlocks += ctx.textBlocks[b]->lineCount;
    // The merge takes lines out of blocks, so the card's count and the blocks' counts have to be
    // brought down together.
    EXPECT_EQ(inBlocks, ctx.lineCount) << round;
  }
}

TEST(FirstRound, ACardOfMoreThan96LinesHasNoText) {
  for (const i32 lines : {96, 97}) {
    CellCard card;
    for (i32 k = 0; k < lines; k++) {
      // Thirty lines to a block, 40 rows apart. Both card sizes need four blocks, so the one line
      // more is all that differs between them.
      const i32 top = 40 * (k % 30);
      card.AddBoxes(k / 30, {CellBox(0, 20, top, top + 30), CellBox(25, 45, top, top + 30)}, 'a', 90);
    }
    EXPECT_EQ(FirstRoundRecog(card.para(), nullptr), lines == 96 ? 1 : -1) << lines;
    // The accepted card keeps its 192 cells; the refused one must report none, not the part
    // gathered before the limit was met.
    EXPECT_EQ(card.ctx().cellCount, lines == 96 ? 2 * lines : 0) << lines;
  }
  EXPECT_EQ(FirstRoundRecog(nullptr, nullptr), -1);
}

}  // namespace
