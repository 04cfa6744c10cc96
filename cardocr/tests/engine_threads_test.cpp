// Hosts recognising one card after another on the same blocks, and hosts on
// several threads, each with its own blocks: every call ends, and each card
// reads as it does alone on fresh blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "krd/krd_api.h"
#include "support/host_blocks.h"
#include "support/picture_files.h"

namespace {

constexpr int kThreads = 4;

// What a recognition hands back that a caller may read, pointers aside: on
// a failure the code alone, since the records then hold the presets, partial
// results or the last card's values.
struct Answer {
  i32 rc = 0;
  std::vector<u8> text;
  std::vector<i32> blocks;
  std::vector<u8> pixels;
  bool operator==(const Answer&) const = default;
};

// One card on a prepared host's blocks.
Answer Read(HostBlocks& host, const std::vector<u8>& gray) {
  Answer a;
  a.rc = host.Recognize(gray);
  if (a.rc != 1) return a;
  const ResultText& t = *host.text;
  const auto add = [&a](const auto& field) {
    const auto* bytes = reinterpret_cast<const u8*>(&field);
    a.text.insert(a.text.end(), bytes, bytes + sizeof field);
  };
  for (i32 i = 0; i < std::min<i32>(t.lineNum, KRD_RESULT_LINES); i++) {
    add(t.itemType[i]), add(t.itemPos[i]), add(t.blockOfLine[i]);
    for (i32 k = 0; k < KRD_RESULT_LINE_UNITS && t.itemText[i][k] != 0; k++) add(t.itemText[i][k]);
    // The count of other types, then that many.
    const i32 alt = std::clamp<i32>(t.itemAltTypes[i][0], 0, KRD_RESULT_ALT_TYPES - 1);
    for (i32 k = 0; k <= alt; k++) add(t.itemAltTypes[i][k]);
  }
  add(t.lineNum), add(t.imageRoiWidth), add(t.imageRoiHeight), add(t.roiCornerX), add(t.roiCornerY), add(t.flgROI);
  const ResultImage& image = *host.image;
  a.blocks = {image.width, image.maxBottom, image.count};
  for (i32 b = 0; b < std::min<i32>(image.count, KRD_RESULT_BLOCKS); b++) {
    const ResultImageBlock& block = image.blocks[b];
    a.blocks.insert(a.blocks.end(), {block.x, block.y, block.w, block.h});
    a.pixels.insert(a.pixels.end(), block.pixels, block.pixels + static_cast<size_t>(block.w) * block.h);
  }
  return a;
}

// Fresh blocks for every card.
Answer Recognize(const std::vector<u8>& data, const std::vector<u8>& gray) {
  HostBlocks host;
  if (!host.Prepare(data)) return {};
  return Read(host, gray);
}

std::vector<std::vector<u8>> Cards() {
  std::vector<std::vector<u8>> cards = {PpmLuma(LOOP_CARD_FILE), PpmLuma(CARDSAMPLE_FILE)};
  // The sample card upside down: a third card that takes the turning road.
  cards.push_back(cards[1]);
  std::reverse(cards.back().begin(), cards.back().end());
  return cards;
}

// A host keeps its blocks from card to card, as the bridge does: each card
// reads as it does on fresh blocks, whatever came before it.
TEST(EngineReuse, ACardReadsAsOnFreshBlocksAfterAnyOther) {
  const std::vector<u8> data = ReadBytes(CARDDATA_FILE);
  const std::vector<std::vector<u8>> cards = Cards();
  ASSERT_FALSE(cards[0].empty());
  ASSERT_FALSE(cards[1].empty());
  std::vector<Answer> fresh;
  for (const std::vector<u8>& card : cards) fresh.push_back(Recognize(data, card));
  HostBlocks host;
  ASSERT_TRUE(host.Prepare(data));
  for (size_t before = 0; before < cards.size(); before++) {
    Read(host, cards[before]);
    for (size_t c = 0; c < cards.size(); c++) {
      if (c == before) continue;
      EXPECT_TRUE(Read(host, cards[c]) == fresh[c]) << "card " << c << " after card " << before;
      Read(host, cards[before]);
    }
  }
}

TEST(EngineThreads, HostsOnSeveralThreadsGetTheAnswersTheyGetAlone) {
  const std::vector<u8> data = ReadBytes(CARDDATA_FILE);
  const std::vector<std::vector<u8>> cards = Cards();
  ASSERT_FALSE(cards[0].empty());
  ASSERT_FALSE(cards[1].empty());

  std::vector<Answer> alone;
  for (const std::vector<u8>& card : cards) alone.push_back(Recognize(data, card));
  EXPECT_EQ(alone[1].rc, 1);

  // Every thread its own engines over the one classifier data block, each
  // thread starting at another card.
  std::vector<std::vector<Answer>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([&, t] {
      got[t].resize(cards.size());
      for (size_t k = 0; k < cards.size(); k++) {
        const size_t c = (t + k) % cards.size();
        got[t][c] = Recognize(data, cards[c]);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; t++) {
    ASSERT_EQ(got[t].size(), cards.size()) << "thread " << t;
    for (size_t c = 0; c < cards.size(); c++) EXPECT_TRUE(got[t][c] == alone[c]) << "thread " << t << " card " << c;
  }
}

}  // namespace
