// The built-in template model with the HMM model behind it, changed where
// the input says, through the loaders' checks and, when they take it, one
// recognition.
//
// The input is a list of edits to the real model rather than the model
// itself: a 2.9 MB input would spread libFuzzer's mutations over table bytes
// that only move distances, while the edits land on the headers, offsets,
// counts and records the checks guard, and write whole words there.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "slowest.h"
#include "support/hw_ink_writer.h"
#include "template/hw_engine.h"
#include "template/hw_hmm.h"

namespace {

constexpr u32 kModes[] = {0x1, 0x2, 0x4, 0x100, 0x200, 0x400, 0x700, 0x8000, 0x40000, 0x80000, 0x400000};

// The template model's bytes and the HMM model's, as the library carries them.
struct Builtin {
  u32 templateBytes;
  u32 total;
};

Builtin BuiltinSizes() {
  HWTemplateModel m{};
  if (HWX_OpenModel(_HWModel, HWX_DeclaredModelSize(_HWModel), &m) != 0) std::abort();
  u32 hmm = 0;
  std::memcpy(&hmm, _HWModel + m.size, 4);
  return {m.size, m.size + hmm};
}

const std::vector<u16>& Ink(size_t which) {
  static const std::vector<u16> inks[] = {
      HWInkOf({HWLine(50, 180, 350, 180, 20), HWLine(200, 40, 200, 360, 20)}),
      HWInkOf({HWLine(200, 50, 80, 350, 20), HWLine(190, 150, 330, 350, 20)}),
      HWInkOf({HWPolyline({{80, 80}, {80, 320}, {320, 320}, {320, 80}, {80, 80}}, 12)}),
      HWInkOf({HWLine(20, 100, 60, 300, 10), HWLine(60, 100, 100, 300, 10), HWLine(150, 200, 250, 200, 10),
               HWLine(300, 100, 380, 300, 10)}),
  };
  return inks[which % std::size(inks)];
}

void Put(u8* at, u32 value, u32 width) {
  for (u32 k = 0; k < width; ++k) at[k] = static_cast<u8>(value >> (8 * k));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Builtin builtin = BuiltinSizes();
  static Slowest slowest("model recognition");
  FuzzedDataProvider in(data, size);
  const bool row = in.ConsumeBool();
  const std::vector<u16>& ink = Ink(in.ConsumeIntegral<u8>());
  const u32 mode = in.ConsumeBool() ? in.ConsumeIntegral<u32>() : in.PickValueInArray(kModes);
  const u32 nCand = in.ConsumeIntegralInRange<u32>(1, HW_MAX_CANDS);
  u32 bytes = builtin.total;
  if (in.ConsumeIntegralInRange(0, 15) == 0) bytes = in.ConsumeIntegralInRange<u32>(0, bytes);

  // Exactly as many bytes as the copy has, so a read past its end is caught.
  auto copy = std::make_unique<u8[]>(bytes == 0 ? 1 : bytes);
  std::memcpy(copy.get(), _HWModel, bytes);
  const u32 hmmStart = builtin.templateBytes;
  while (bytes > 0 && in.remaining_bytes() >= 6) {
    // Where: the template header, the HMM header, or anywhere in either.
    u32 from = 0, span = bytes;
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0: span = HW_MODEL_HEADER_BYTES; break;
      case 1: from = hmmStart, span = hwhmm::kHeaderBytes; break;
      case 2: span = hmmStart; break;
      case 3: from = hmmStart, span = builtin.total - hmmStart; break;
    }
    const u32 width = in.PickValueInArray({1u, 2u, 4u});
    const u32 at = from + in.ConsumeIntegral<u32>() % span;
    const u32 value = in.ConsumeIntegral<u32>();
    if (at < bytes && bytes - at >= width) Put(copy.get() + at, value, width);
  }

  HWTemplateModel model{};
  if (HWX_OpenModel(copy.get(), bytes, &model) != 0) return 0;
  // The request carries no length: the engine takes the blob to be as long
  // as its two models declare, so a caller hands over only a blob that holds
  // them.
  const u32 rest = bytes - model.size;
  u32 hmmBytes = 0;
  if (rest < 4) return 0;
  std::memcpy(&hmmBytes, copy.get() + model.size, 4);
  if (hmmBytes > rest) return 0;
  HWHmmTables tables{};
  HWX_LoadHmmModel(copy.get() + model.size, &tables);

  std::vector<u32> ram(HW_WORK_ROW / 4, 0);
  std::vector<u8> result(HW_RESULT_ROW_BYTES, 0);
  attrib request{nCand, row ? HW_KIND_ROW : HW_KIND_ONE_CHAR, mode, ram.data(), copy.get()};
  slowest([&] { return HWRecognize(ink.data(), &request, result.data()); });
  return 0;
}
