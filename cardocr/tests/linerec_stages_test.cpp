// The line stages one after another over random cards, some with word
// counts that disagree with the cells: every write stays inside the arrays.
#include <gtest/gtest.h>

#include <random>

#include "linerec/linerec.h"
#include "support/ink_card.h"

namespace {

const char16_t kCodes[] = u"wWmMnNil1I|/\\()@:.,-_+0123456789abcosxCOSX\u4E2D\u56FD\u4E00\u8F6C";

// Every other card is nearly full, of long words.
void RandomCard(InkCard& card, std::mt19937& rng, bool full) {
  // Draws from 0 to n - 1; n must be positive because it is the divisor.
  auto pick = [&rng](i32 n) { return static_cast<i32>(rng() % static_cast<u32>(n)); };
  const i32 lines = full ? 60 : 1 + pick(40);
  for (i32 k = 0; k < lines; k++) {
    const i32 n = 1 + pick(60);
    // Stops before the card itself overflows. Every character is counted as if it needed its own
    // word node, the worst case, so a later overflow would come from the stages and not from this
    // setup.
    if (card.Ctx()->cellCount + n > (full ? kMaxCells - 1 : 700) || card.usedWords + n > kWordNodeCount - 1) break;
    // A block is closed after 30 lines, the limit checked after the stages. Testing k > 0 first
    // avoids reading the last block before a line has been added.
    if (k > 0 && (pick(3) == 0 || card.blocks[card.Ctx()->textBlockCount - 1].lineCount == 30)) card.NewBlock();
    std::u16string text;
    // A blank comes once in 14 draws on a full card and once in 5 otherwise, which is what makes
    // the words long. The size is halved because char16_t takes two bytes, and the - 1 leaves out
    // the closing zero.
    for (i32 i = 0; i < n; i++) text += pick(full ? 14 : 5) == 0 ? u' ' : kCodes[pick(sizeof(kCodes) / 2 - 1)];
    card.AddLine(text, pick(2) == 0 ? FIELD_OTHER : pick(16), pick(70), pick(20));
  }
  for (i32 i = 0; i < card.Ctx()->cellCount; i++) {
    card.cells[i].conf = static_cast<u16>(pick(101));
    if (pick(4) == 0) card.cells[i].box.bottom = static_cast<i16>(card.cells[i].box.top + 10 + pick(30));
    // The flags are set inside the cell loop, so a line may be drawn several times and its last
    // draw counts.
    card.Ctx()->isChineseLine[pick(lines)] = pick(4) == 0;
  }
  if (pick(3) == 0) {
    LayoutNode* line = card.Line(pick(lines));
    // Fewer lines than planned may exist because the loop above can stop early, hence the null
    // check.
    if (line != nullptr) line->box.bottom = static_cast<i16>(line->box.top + 100 + pick(100));
  }
  if (pick(4) == 0) {
    LayoutNode* line = card.Line(pick(lines));
    // The count becomes 0 to 44 whatever the word really holds, so a stage that trusted it could
    // step past the word's cells.
    if (line != nullptr && line->count > 0) line->child[pick(line->count)]->count = pick(45);
  }
  for (i32 i = 0; i < 400; i++) {
    // Keeping 8 pixels clear of the edge leaves room for the largest mark, which reaches at most x
    // + 6.
    const i32 x = pick(InkCard::kWidth - 8);
    const i32 y = pick(InkCard::kHeight - 8);
    card.Fill(x, x + 1 + pick(6), y, y + 1 + pick(6));
  }
}

// Blocks, lines and words still fit their arrays.
void ExpectStructureFits(InkCard& card) {
  // The array limits are asserted before the loops use the counts as bounds. A failure ends this
  // helper alone.
  LayoutContext* ctx = card.Ctx();
  ASSERT_LE(ctx->cellCount, kMaxCells);
  ASSERT_LE(ctx->textBlockCount, kMaxBlocks);
  for (i32 b = 0; b < ctx->textBlockCount; b++) {
    ASSERT_LE(ctx->textBlocks[b]->lineCount, 30);
    for (i32 j = 0; j < ctx->textBlocks[b]->lineCount; j++) ASSERT_LE(ctx->textBlocks[b]->line[j]->count, 40);
  }
}

TEST(LineStages, RandomCardsKeepEveryWriteInside) {
  // Sixteen seeds are used, and odd rounds take the nearly full card. The stages run in sequence
  // on the same card, so each one also has to cope with whatever the stage before it left.
  for (i32 round = 0; round < 16; round++) {
    std::mt19937 rng(static_cast<u32>(round + 1000));
    InkCard card;
    RandomCard(card, rng, round % 2 == 1);
    EnginePara* para = card.para.get();
    SegLowConfChar(para);
    ExpectStructureFits(card);
    CheckChnCharSegResults(para);
    ReArrangeWords(card.Ctx());
    ExpectStructureFits(card);
    CardPostRecog(para);
    ExpectStructureFits(card);
  }
}

}  // namespace
