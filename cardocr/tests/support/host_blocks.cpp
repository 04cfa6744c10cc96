/*
 * Owns the aligned memory for one engine and one card, loads a classifier file into it and runs
 * recognition on a gray picture.
 */
#include "support/host_blocks.h"

#include <cstring>

#include "krd/krd_api.h"

HostBlocks::HostBlocks()
    : para(static_cast<u8*>(std::aligned_alloc(16, KRD_ENGINE_PARA_SIZE))),
      work(static_cast<u8*>(std::aligned_alloc(16, kWorkBufferBytes))),
      color(static_cast<u8*>(std::aligned_alloc(16, KRD_IMAGE_WIDTH * KRD_IMAGE_HEIGHT * 3))) {
  // Mid-gray fill gives the blocks defined contents before a picture is placed.
  std::memset(work.get(), 128, kWorkBufferBytes);
  std::memset(color.get(), 128, KRD_IMAGE_WIDTH * KRD_IMAGE_HEIGHT * 3);
}

bool HostBlocks::Prepare(const std::vector<u8>& file) {
  // The engine keeps pointers into the file, so the caller must keep it alive and unchanged while
  // this host is used.
  ClassifierInfo info{Para(), file.data(), static_cast<i32>(file.size())};
  return PrepareClassifier(&info) == 1;
}

i32 HostBlocks::Recognize(const std::vector<u8>& gray) {
  // The bridge hands the engine the picture's rows in reverse order.
  u8* picture = work.get() + KRD_WORK_GRAY_OFFSET;
  for (i32 y = 0; y < KRD_IMAGE_HEIGHT; y++) {
    std::memcpy(picture + static_cast<size_t>(KRD_IMAGE_HEIGHT - 1 - y) * KRD_IMAGE_WIDTH,
                gray.data() + static_cast<size_t>(y) * KRD_IMAGE_WIDTH, KRD_IMAGE_WIDTH);
  }
  CardInfo input = Card();
  return RecognizeOneImage(&input, text.get(), image.get());
}
