// Layout on arbitrary ink: whatever the blocks hold, the stages stay inside
// their buffers and lists and end with a result code.
#include <gtest/gtest.h>

#include <random>

#include "layout/layout.h"
#include "support/layout_card.h"

namespace {

TEST(LayoutRobustness, RandomBlocksNeverLeaveTheirBuffers) {
  // The fixed seed makes the same forty cards on every run, so the round number in a failure
  // message is enough to find the card again.
  std::mt19937 rng(7);
  for (int round = 0; round < 40; round++) {
    LayoutCard card;
    const int blocks = 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < blocks; k++) {
      const int w = 30 + static_cast<int>(rng() % 700);
      const int h = 30 + static_cast<int>(rng() % 400);
      const int x = static_cast<int>(rng() % 200);
      const int y = static_cast<int>(rng() % 200);
      // The box is one larger than w and h, which leaves w by h pixels inside its edges for the
      // ink.
      const int b = card.AddBlock(Box(x, x + w + 1, y, y + h + 1));
      const int marks = static_cast<int>(rng() % 400);
      for (int m = 0; m < marks; m++) {
        // Glyph-sized marks, with a rule or a tall stroke every tenth.
        const bool rule = m % 10 == 0;
        const bool stroke = m % 10 == 1;
        const int mw = 1 + static_cast<int>(rng() % static_cast<unsigned>(rule ? w : 30));
        const int mh = 1 + static_cast<int>(rng() % static_cast<unsigned>(rule ? 3 : stroke ? h : 30));
        // Blocks are at least 30 each way and no mark is larger than its block, so the divisor is
        // at least 1 and the mark ends inside the block.
        const int mx = static_cast<int>(rng() % static_cast<unsigned>(w - mw + 1));
        const int my = static_cast<int>(rng() % static_cast<unsigned>(h - mh + 1));
        card.Ink(b, mx, my, mw, mh);
      }
    }
    const i32 rc = LayoutAnalysis(card.ctx.get(), &card.list);
    ASSERT_TRUE(rc == 1 || rc == -6) << round;
    ASSERT_LE(card.list.lineTotal, 99) << round;
    ASSERT_LE(card.list.boxTotal, kBoxListSize) << round;
    ASSERT_LE(card.list.wordTotal, 180) << round;
    // OrganizeLine works on the lines that the analysis leaves in the list, so it runs only after
    // a success that found some.
    if (rc == 1 && card.list.lineTotal > 0) {
      const i32 org = OrganizeLine(card.ctx.get(), card.list.lineNodes, card.list.lineTotal);
      ASSERT_TRUE(org == 1 || org == -6) << round;
      ASSERT_LE(card.ctx->textBlockCount, kMaxBlocks) << round;
    }
  }
}

}  // namespace
