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
  const PnmKind kind = in.PickValueInArray({PnmKind::kColour, PnmKind::kGray, PnmKind::kColourOrGray});
  int width = KRD_IMAGE_WIDTH, height = KRD_IMAGE_HEIGHT;
  if (in.ConsumeBool()) {
    width = in.ConsumeIntegralInRange(1, 12);
    height = in.ConsumeIntegralInRange(1, 12);
  }
  const std::vector<uint8_t> file = in.ConsumeRemainingBytes<uint8_t>();
  PnmPicture picture;
  const std::string error = ParsePnm(file.data(), file.size(), kind, width, height, &picture);
  // A picture read is a whole picture of a kind asked for; a refused one
  // leaves nothing.
  const bool kindAsked = kind == PnmKind::kColourOrGray || picture.channels == (kind == PnmKind::kColour ? 3 : 1);
  const size_t expected = error.empty() ? static_cast<size_t>(width * height * picture.channels) : 0;
  if (picture.pixels.size() != expected || (error.empty() && !kindAsked)) std::abort();
  return 0;
}
