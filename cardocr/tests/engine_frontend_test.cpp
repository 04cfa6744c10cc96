/*
 * Runs whole recognitions on pictures that must fail and checks the negative code that comes back.
 * Recognize prepares the host, paints the colour picture an even 128 and hands over the gray
 * bytes, so only the gray picture differs between cases. Each case gets its own HostBlocks, so
 * nothing carries over.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "krd/krd_api.h"
#include "support/card_fixtures.h"
#include "synthetic_card.h"

namespace {

constexpr size_t kPixels = static_cast<size_t>(KRD_IMAGE_WIDTH) * KRD_IMAGE_HEIGHT;

i32 Recognize(HostBlocks& host, const std::vector<u8>& gray) {
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
  EXPECT_TRUE(host.Prepare(WriteCardFile(PlaceholderInputs())));
  std::memset(host.color.get(), 128, kPixels * 3);
  return host.Recognize(gray);
}

struct RefusedCase {
  const char* what;
  std::vector<u8> gray;
  i32 code;
};

std::vector<u8> TinyTextCard() {
  CardPlan plan;
  plan.angleDeg = 2;
  plan.cardWidth = 1400;
  plan.cardHeight = 900;
  plan.lines = BusinessLines(7, false);
  return DrawCard(plan).gray;
}

TEST(RecognizeFrontEnd, RefusesPicturesTheFrontEndCannotUse) {
  const RefusedCase cases[] = {
      {"a black picture is too dark", std::vector<u8>(kPixels, 0), -4},
      {"a dim picture with no bright pixel is too dark", std::vector<u8>(kPixels, 70), -4},
      {"a flat gray picture has no usable edges", std::vector<u8>(kPixels, 128), -3},
      {"a card with tiny text has no usable layout", TinyTextCard(), -6},
  };
  for (const RefusedCase& c : cases) {
    HostBlocks host;
    EXPECT_EQ(Recognize(host, c.gray), c.code) << c.what;
  }
}

TEST(RecognizeFrontEnd, NoisePicturesEndWithACode) {
  // Speckle of every grain: the front end may find edges everywhere but
  // ends with a result code, never past its buffers.
  std::mt19937 rng(3);
  for (const i32 grain : {1, 3, 9}) {
    std::vector<u8> gray(kPixels);
    std::uniform_int_distribution<i32> v(0, 255);
    for (i32 y = 0; y < KRD_IMAGE_HEIGHT; y += grain)
      for (i32 x = 0; x < KRD_IMAGE_WIDTH; x += grain) {
        const u8 value = static_cast<u8>(v(rng));
        // Squares are cut at the picture's edges: with grain 9 the last one in a row starts at x =
        // 1593 and is 7 pixels wide.
        for (i32 dy = 0; dy < grain && y + dy < KRD_IMAGE_HEIGHT; ++dy)
          for (i32 dx = 0; dx < grain && x + dx < KRD_IMAGE_WIDTH; ++dx)
            gray[static_cast<size_t>(y + dy) * KRD_IMAGE_WIDTH + x + dx] = value;
      }
    HostBlocks host;
    const i32 rc = Recognize(host, gray);
    // Only the sign is fixed; the cases may fail at different stages.
    EXPECT_LT(rc, 0) << "grain " << grain;
  }
}

}  // namespace
