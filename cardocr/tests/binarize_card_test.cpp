// Binarization inside the pipeline: the blocks the front end cuts out of a
// drawn card come out as ink on paper.
#include <gtest/gtest.h>

#include <vector>

#include "krd/krd_api.h"
#include "support/card_fixtures.h"
#include "synthetic_card.h"

namespace {

struct CardCase {
  const char* what;
  u8 paper;
  u8 ink;
  bool blur;
  i32 noise;
};

TEST(BinarizeCard, BlocksOfADrawnCardAreInkOnPaper) {
  const CardCase cases[] = {
      {"dark text on a light card", 225, 30, false, 0},
      {"blurred, noisy text", 210, 50, true, 12},
  };
  const std::vector<u8> file = WriteCardFile(PlaceholderInputs());
  for (const CardCase& c : cases) {
    CardPlan plan;
    plan.angleDeg = 1.5;
    plan.paper = c.paper;
    plan.ink = c.ink;
    plan.blur = c.blur;
    plan.noise = c.noise;
    plan.lines = BusinessLines(30, false);
    const SyntheticCard card = DrawCard(plan);

    HostBlocks host;
    ASSERT_TRUE(host.Prepare(file));
    host.Recognize(card.gray);

    const LayoutContext& ctx = host.Para()->layout;
    // The binarization left its current block behind.
    ASSERT_NE(ctx.blockPixels, nullptr) << c.what;
    for (i32 b = 0; b < ctx.blockCount; b++) {
      const BlockRect* block = ctx.blocks[b];
      const i32 w = block->box.right - block->box.left - 1;
      const i32 h = block->box.bottom - block->box.top - 1;
      i64 ink = 0;
      i64 other = 0;
      for (i64 p = 0; p < static_cast<i64>(w) * h; p++) {
        if (block->pixels[p] == 0)
          ink++;
        else if (block->pixels[p] != 255)
          other++;
      }
      EXPECT_EQ(other, 0) << c.what << ", block " << b;
      // Text covers some of a block, never most of it.
      EXPECT_GT(ink * 100, static_cast<i64>(w) * h) << c.what << ", block " << b;
      EXPECT_LT(ink * 100, static_cast<i64>(w) * h * 45) << c.what << ", block " << b;
    }
  }
}

}  // namespace
