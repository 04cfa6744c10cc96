// RecognizeOneImage on pictures made from the input: a small gray picture,
// scaled up to the frame the engine takes, with the classifier prepared once.
// Now and then the frame's size comes from the input too.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "classifier_data.h"
#include "krd/krd_api.h"
#include "slowest.h"
#include "tiled_picture.h"

namespace {

EnginePara* Prepared() {
  static std::unique_ptr<uint8_t[]> para = [] {
    auto p = std::make_unique<uint8_t[]>(KRD_ENGINE_PARA_SIZE);
    ClassifierInfo info{reinterpret_cast<EnginePara*>(p.get()), ClassifierData().data(),
                        static_cast<int32_t>(ClassifierData().size())};
    if (PrepareClassifier(&info) != 1) std::abort();
    return p;
  }();
  return reinterpret_cast<EnginePara*>(para.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Slowest slowest("card picture");
  FuzzedDataProvider in(data, size);
  int32_t width = KRD_IMAGE_WIDTH, height = KRD_IMAGE_HEIGHT;
  if (in.ConsumeIntegralInRange(0, 15) == 0) {
    width = in.ConsumeIntegralInRange<int32_t>(-1, 1700);
    height = in.ConsumeIntegralInRange<int32_t>(-1, 1300);
  }
  const size_t pixels = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
  const TiledPicture picture =
      pixels > 0 ? Tiled(in, static_cast<size_t>(width), static_cast<size_t>(height)) : TiledPicture{};
  std::vector<uint8_t> work(pixels + KRD_WORK_GRAY_OFFSET);
  std::copy(picture.gray.begin(), picture.gray.end(), work.begin() + KRD_WORK_GRAY_OFFSET);
  std::vector<uint8_t> rgb(picture.rgb);
  rgb.push_back(0);
  auto text = std::make_unique<ResultText>();
  auto image = std::make_unique<ResultImage>();
  CardInfo card{Prepared(), work.data(), rgb.data(), width, height};
  ResetProcessRate();
  slowest([&] { return RecognizeOneImage(&card, text.get(), image.get()); });
  return 0;
}
