// Blocks a host owns for one engine and one card.
#pragma once
#include <cstdlib>
#include <memory>
#include <vector>

#include "records/card_records.h"

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// The host's blocks for one engine and one card, 16-aligned as malloc gives.
struct HostBlocks {
  std::unique_ptr<u8[], FreeDeleter> para;
  std::unique_ptr<u8[], FreeDeleter> work;
  std::unique_ptr<u8[], FreeDeleter> color;
  std::unique_ptr<ResultText> text = std::make_unique<ResultText>();
  std::unique_ptr<ResultImage> image = std::make_unique<ResultImage>();

  HostBlocks();
  EnginePara* Para() { return reinterpret_cast<EnginePara*>(para.get()); }
  CardInfo Card() { return CardInfo{Para(), work.get(), color.get(), KRD_IMAGE_WIDTH, KRD_IMAGE_HEIGHT}; }
  // PrepareClassifier on a classifier file; true when it accepts it.
  bool Prepare(const std::vector<u8>& file);
  // Puts a 1600 x 1200 gray picture, top row first, where the engine reads
  // it, bottom row first as the bridge passes it, and runs
  // RecognizeOneImage on this host's blocks.
  i32 Recognize(const std::vector<u8>& gray);
};

inline constexpr size_t kWorkBufferBytes = KRD_IMAGE_WIDTH * KRD_IMAGE_HEIGHT + KRD_WORK_GRAY_OFFSET;
