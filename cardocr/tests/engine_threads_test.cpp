// Hosts on several threads, each with its own blocks, recognising at once:
// every call ends, and each host gets the answers it gets alone.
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

// Everything a recognition hands back, pointers aside.
struct Answer {
  i32 rc = 0;
  std::vector<u8> text;
  std::vector<i32> blocks;
  std::vector<u8> pixels;
  bool operator==(const Answer&) const = default;
};

// Fresh blocks for every card: what a host's blocks keep from an earlier
// card is not this test's matter.
Answer Recognize(const std::vector<u8>& data, const std::vector<u8>& gray) {
  HostBlocks host;
  Answer a;
  if (!host.Prepare(data)) return a;
  a.rc = host.Recognize(gray);
  const auto* text = reinterpret_cast<const u8*>(host.text.get());
  a.text.assign(text, text + sizeof(ResultText));
  const ResultImage& image = *host.image;
  a.blocks = {image.width, image.maxBottom, image.count};
  for (i32 b = 0; b < std::min<i32>(image.count, KRD_RESULT_BLOCKS); b++) {
    const ResultImageBlock& block = image.blocks[b];
    a.blocks.insert(a.blocks.end(), {block.x, block.y, block.w, block.h});
    a.pixels.insert(a.pixels.end(), block.pixels, block.pixels + static_cast<size_t>(block.w) * block.h);
  }
  return a;
}

TEST(EngineThreads, HostsOnSeveralThreadsGetTheAnswersTheyGetAlone) {
  const std::vector<u8> data = ReadBytes(CARDDATA_FILE);
  std::vector<std::vector<u8>> cards = {PpmLuma(LOOP_CARD_FILE), PpmLuma(CARDSAMPLE_FILE)};
  ASSERT_FALSE(cards[0].empty());
  ASSERT_FALSE(cards[1].empty());
  // The sample card upside down: a third card that takes the turning road.
  cards.push_back(cards[1]);
  std::reverse(cards.back().begin(), cards.back().end());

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
