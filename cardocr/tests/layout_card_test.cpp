// Layout inside the pipeline: a drawn business card comes out as text
// lines of words in text blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "krd/krd_api.h"
#include "pipeline/stage_drivers.h"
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

// The benchmark follows lost fields through this look at the layout: it
// must come once a recognition, with the lines before line recognition
// touches them, and never for a card refused before layout.
TEST(CardLayout, TheLayoutWatcherSeesTheLastLayoutOnce) {
  struct Seen {
    i32 calls = 0;
    i32 lines = 0;
  } seen;
  auto watch = [](const LayoutContext& ctx, void* user) {
    auto* s = static_cast<Seen*>(user);
    ++s->calls;
    s->lines = 0;
    for (i32 b = 0; b < ctx.textBlockCount; b++) s->lines += ctx.textBlocks[b]->lineCount;
  };
  struct Unwatch {
    ~Unwatch() { SetLayoutWatcher(nullptr, nullptr); }
  } unwatch;
  SetLayoutWatcher(watch, &seen);

  CardPlan plan;
  plan.angleDeg = 1.0;
  plan.lines = BusinessLines(30, false);
  const SyntheticCard card = DrawCard(plan);
  const std::vector<u8> file = WriteCardFile(PlaceholderInputs());  // the engine reads it in place
  HostBlocks host;
  ASSERT_TRUE(host.Prepare(file));
  host.Recognize(card.gray);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_GE(seen.lines, static_cast<i32>(card.lines.size()) - 1);

  seen = Seen{};
  // A light card with nothing written on it: no text area.
  std::vector<u8> blank(static_cast<size_t>(KRD_IMAGE_WIDTH) * KRD_IMAGE_HEIGHT, 0);
  for (i32 y = 200; y < 1000; ++y)
    std::fill_n(blank.begin() + static_cast<std::ptrdiff_t>(y) * KRD_IMAGE_WIDTH + 200, 1200, u8{220});
  EXPECT_EQ(host.Recognize(blank), -6);
  EXPECT_EQ(seen.calls, 0);
}

}  // namespace
