// PrepareClassifier on the generated classifier file, cut short and with
// bytes changed where the input says.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "classifier_data.h"
#include "krd/krd_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t>& original = ClassifierData();
  FuzzedDataProvider in(data, size);
  size_t bytes = original.size();
  if (in.ConsumeBool()) bytes = in.ConsumeIntegralInRange<size_t>(0, bytes);
  // Exactly as many bytes as the file has, so a read past its end is caught.
  auto copy = std::make_unique<uint8_t[]>(bytes == 0 ? 1 : bytes);
  std::memcpy(copy.get(), original.data(), bytes);
  while (bytes > 0 && in.remaining_bytes() >= 5) {
    // Most changes land in the headers and tables at the front.
    const size_t limit = in.ConsumeBool() ? bytes : std::min<size_t>(bytes, 4096);
    const size_t at = in.ConsumeIntegral<uint32_t>() % limit;
    copy[at] = in.ConsumeIntegral<uint8_t>();
  }
  auto para = std::make_unique<uint8_t[]>(KRD_ENGINE_PARA_SIZE);
  ClassifierInfo info{reinterpret_cast<EnginePara*>(para.get()), copy.get(), static_cast<int32_t>(bytes)};
  PrepareClassifier(&info);
  return 0;
}
