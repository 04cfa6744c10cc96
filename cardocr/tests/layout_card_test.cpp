// Layout inside the pipeline: a drawn business card comes out as text
// lines of words in text blocks.
#include <gtest/gtest.h>

#include <vector>

#include "krd/krd_api.h"
#include "support/card_fixtures.h"
#include "synthetic_card.h"

namespace {

TEST(CardLayout, ADrawnBusinessCardIsLaidOutIntoLinesOfWords) {
  const std::vector<u8> file = WriteCardFile(PlaceholderInputs());
  for (bool chinese : {false, true}) {
    CardPlan plan;
    plan.angleDeg = 1.0;
    plan.lines = BusinessLines(30, chinese);
    if (chinese) plan.font = kWqyMicroHei;
    const SyntheticCard card = DrawCard(plan);

    HostBlocks host;
    ASSERT_TRUE(host.Prepare(file));
    host.Recognize(card.gray);

    const LayoutContext& ctx = host.Para()->layout;
    const LayoutList& list = ctx.lists;
    EXPECT_GE(list.lineTotal, static_cast<i32>(card.lines.size()) - 1) << chinese;
    EXPECT_LE(list.lineTotal, static_cast<i32>(card.lines.size()) * 2) << chinese;
    i32 inBlocks = 0;
    for (i32 b = 0; b < ctx.textBlockCount; b++) {
      const TextBlock* block = ctx.textBlocks[b];
      inBlocks += block->lineCount;
      for (i32 l = 0; l < block->lineCount; l++) {
        const LayoutNode* line = block->line[l];
        // The recognition after layout drops one-box words it cannot
        // read (their count becomes 0); every line keeps a word.
        i32 kept = 0;
        for (i32 w = 0; w < line->count; w++) kept += line->child[w]->count >= 1 ? 1 : 0;
        EXPECT_GE(kept, 1);
      }
    }
    EXPECT_GE(inBlocks, static_cast<i32>(card.lines.size()) - 1) << chinese;
  }
}

}  // namespace
