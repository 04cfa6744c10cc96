// krd-cli's picture reader on any file: the engine's frame size, or now and
// then a small one so that whole pictures are within the input's reach.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "krd/krd_api.h"
#include "pnm_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int channels = in.ConsumeBool() ? 3 : 1;
  int width = KRD_IMAGE_WIDTH, height = KRD_IMAGE_HEIGHT;
  if (in.ConsumeBool()) {
    width = in.ConsumeIntegralInRange(1, 12);
    height = in.ConsumeIntegralInRange(1, 12);
  }
  const std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();
  std::vector<uint8_t> pixels;
  const std::string error = ParsePnm(file.data(), file.size(), channels, width, height, &pixels);
  // A picture read is a whole picture; a refused one leaves nothing.
  const size_t expected = error.empty() ? static_cast<size_t>(width * height * channels) : 0;
  if (pixels.size() != expected) std::abort();
  return 0;
}
