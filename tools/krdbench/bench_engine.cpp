/*
 * Owns the memory the card engine works in and runs pictures through it. Prepare must succeed
 * before Recognize is called, because it loads the classifier and sets up the parameter block that
 * Recognize passes on again. Lines then reads the result text of the latest picture.
 */
#include "bench_engine.h"

#include <algorithm>
#include <cstring>

#include "input_file.h"

namespace {

// std::aligned_alloc wants a size that is a multiple of the alignment, so 17 bytes become 32.
Block Allocate(size_t bytes) { return Block(static_cast<uint8_t*>(std::aligned_alloc(16, (bytes + 15) / 16 * 16))); }

}  // namespace

std::string BenchEngine::Prepare(const std::string& path) {
  std::string bytes;
  if (std::string failed = ReadInputFile(path, KRD_CLASSIFIER_DATA_SIZE, &bytes); !failed.empty()) return failed;
  data.assign(bytes.begin(), bytes.end());
  dataBlock = Allocate(data.size());
  para = Allocate(KRD_ENGINE_PARA_SIZE);
  work = Allocate(static_cast<size_t>(KRD_IMAGE_WIDTH) * KRD_IMAGE_HEIGHT + KRD_WORK_GRAY_OFFSET);
  color = Allocate(static_cast<size_t>(KRD_IMAGE_WIDTH) * KRD_IMAGE_HEIGHT * 3);
  if (data.empty()) return path + ": empty, not a classifier file";
  std::memcpy(dataBlock.get(), data.data(), data.size());
  ClassifierInfo info{reinterpret_cast<EnginePara*>(para.get()), dataBlock.get(), static_cast<int32_t>(data.size())};
  found.Watch();
  return PrepareClassifier(&info) == 1 ? "" : path + ": not a classifier file";
}

int32_t BenchEngine::Recognize(const std::vector<uint8_t>& gray) {
  const int32_t w = KRD_IMAGE_WIDTH;
  const int32_t h = KRD_IMAGE_HEIGHT;
  for (int32_t r = 0; r < h; ++r) {
    const uint8_t* row = &gray[static_cast<size_t>(r) * w];
    // Rows are written in reverse: row 0 lands at h - 1, the last row at 0. The colour picture
    // gets the same order, with the grey value in all three channels.
    std::memcpy(work.get() + KRD_WORK_GRAY_OFFSET + static_cast<size_t>(h - 1 - r) * w, row, w);
    uint8_t* out = color.get() + static_cast<size_t>(h - 1 - r) * w * 3;
    for (int32_t x = 0; x < w; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = row[x];
  }
  CardInfo card{reinterpret_cast<EnginePara*>(para.get()), work.get(), color.get(), w, h};
  // Without this the boxes of the previous picture would still be in the list.
  found.boxes.clear();
  ResetProcessRate();
  return RecognizeOneImage(&card, text.get(), image.get());
}

std::vector<Reading> BenchEngine::Lines() const {
  std::vector<Reading> out;
  // The engine's line count is clamped to the array's bounds before it is used as a limit.
  for (int32_t i = 0; i < std::clamp(text->lineNum, 0, static_cast<int32_t>(KRD_RESULT_LINES)); ++i) {
    std::u32string t;
    // A line that fills its row has no closing zero, so the length is a limit too.
    for (int32_t k = 0; k < KRD_RESULT_LINE_UNITS && text->itemText[i][k] != 0; ++k) t.push_back(text->itemText[i][k]);
    out.push_back({text->itemType[i], t});
  }
  return out;
}
