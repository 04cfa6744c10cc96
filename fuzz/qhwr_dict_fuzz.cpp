// Dictionaries and language models as an app hands them over: the block is
// the input's tail, held in a buffer of exactly its size; the words looked up
// come first.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "core/qdf_dictionary.h"
#include "engine/rel/source/wrapper/qhwr_main.h"

namespace {

std::vector<u16> Word(FuzzedDataProvider& in) {
  std::vector<u16> word(in.ConsumeIntegralInRange<size_t>(0, 14));
  for (u16& c : word) c = in.ConsumeBool() ? in.ConsumeIntegralInRange<u16>('a', 'z') : in.ConsumeIntegral<u16>();
  word.push_back(0);
  return word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<std::vector<u16>> words;
  for (int n = in.ConsumeIntegralInRange(1, 4); n > 0; --n) words.push_back(Word(in));
  const std::vector<u8> block = in.ConsumeRemainingBytes<u8>();
  const u8* start = block.empty() ? nullptr : block.data();
  const u32 bytes = static_cast<u32>(block.size());

  QHWRCreate();
  QHWRLoadDict(start, bytes, nullptr);
  for (const auto& w : words) QHWRCheckWordInDict(w.data());
  u32 slot = 0;
  QHWRCheckLangModel(start, bytes, &slot);
  QHWRLoadLangModel(start, bytes);
  QHWRClose();

  QDFDICT view{};
  if (QDF_ReadDict(&view, start, static_cast<i32>(bytes)) == 0 && QDF_IsValidDict(&view)) {
    for (i32 len = 0; len <= kQdfMaxWordLen + 1; ++len) QDF_GetWordCount(&view, len);
    u16 out[kQdfMaxWordLen + 2];
    for (const auto& w : words) {
      QDF_SearchData(&view, w.data());
      QDF_SearchDataApprox(&view, w.data(), out, static_cast<i32>(std::size(out)));
    }
  }
  return 0;
}
