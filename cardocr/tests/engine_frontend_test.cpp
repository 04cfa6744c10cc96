#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pipeline/krd_api.h"
#include "support/card_fixtures.h"
#include "support/synthetic_card.h"

namespace {

constexpr size_t kPixels = static_cast<size_t>(KRD_IMAGE_WIDTH) * KRD_IMAGE_HEIGHT;

i32 Recognize(HostBlocks& host, const std::vector<u8>& gray) {
  const std::vector<u8> file = WriteCardFile(PlaceholderInputs());
  ClassifierInfo info{host.Para(), file.data(), static_cast<i32>(file.size())};
  EXPECT_EQ(PrepareClassifier(&info), 1);
  std::memcpy(host.work.get() + KRD_WORK_GRAY_OFFSET, gray.data(), kPixels);
  std::memset(host.color.get(), 128, kPixels * 3);
  CardInfo card = host.Card();
  return RecognizeOneImage(&card, host.text.get(), host.image.get());
}

struct RefusedCase {
  const char* what;
  std::vector<u8> gray;
  i32 code;
};

std::vector<u8> TinyTextCard() {
  CardSpec spec;
  spec.angleDeg = 2;
  spec.cardWidth = 1400;
  spec.cardHeight = 900;
  spec.lines = BusinessLines(7, false);
  return DrawCard(spec).gray;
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

}  // namespace
