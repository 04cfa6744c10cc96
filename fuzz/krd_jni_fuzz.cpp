// libKRDjni's natives in an order an app might call them, with Java arrays
// of any length and pictures made from the input, through a fake JNIEnv.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bridge_state.h"
#include "classifier_data.h"
#include "fake_jni.h"
#include "natives.h"
#include "slowest.h"
#include "tiled_picture.h"

namespace {

// Recognitions and whole card images are slow: an input gets this many
// calls, of which this many recognitions and card images each.
constexpr int kMaxCalls = 64;
constexpr int kMaxSlowCalls = 2;

// Signed as in Java, so that a negative size can be passed on to the native.
struct Size {
  jint width, height;
};
constexpr Size kSizes[] = {{KRD_IMAGE_WIDTH, KRD_IMAGE_HEIGHT}, {640, 480}, {320, 240}, {800, 600}};

// The length a caller gives an array that should hold `need`: mostly that,
// now and then a little less or more.
size_t Length(FuzzedDataProvider& in, size_t need) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    // The cut is capped at `need`, so a need of 2 with a cut of 4 gives 0 instead of wrapping
    // around.
    case 0: return need - std::min<size_t>(need, in.ConsumeIntegralInRange<size_t>(1, 4));
    case 1: return need + in.ConsumeIntegralInRange<size_t>(1, 4);
    default: return need;
  }
}

jbyteArray Bytes(FakeJni& jni, std::vector<uint8_t> bytes, size_t length) {
  // Cuts the bytes or pads them with zeros to `length`. The array is owned by `jni`, so callers
  // never free it.
  bytes.resize(length);
  return static_cast<jbyteArray>(jni.Primitive(1, std::move(bytes)));
}

jbyteArray ClassifierArray(FakeJni& jni, FuzzedDataProvider& in) {
  const std::vector<uint8_t>& data = ClassifierData();
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return nullptr;
    // At most 64 bytes of the input, filled up with zeros to 64 when it gives fewer.
    case 1: return Bytes(jni, in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 64)), 64);
    default: return Bytes(jni, data, Length(in, data.size()));
  }
}

void Recognize(FakeJni& jni, FuzzedDataProvider& in) {
  static Slowest slowest("card recognition");
  Size s = in.PickValueInArray(kSizes);
  if (in.ConsumeIntegralInRange(0, 7) == 0) {
    s = {in.ConsumeIntegralInRange<jint>(-2, 1700), in.ConsumeIntegralInRange<jint>(-2, 1300)};
  }
  // Zero unless both sides are positive: a side of -1 cast to size_t would ask for an enormous
  // picture. The native still gets the sizes as drawn, with empty arrays or nearly so.
  const size_t pixels = s.width > 0 && s.height > 0 ? static_cast<size_t>(s.width) * static_cast<size_t>(s.height) : 0;
  TiledPicture p =
      Tiled(in, pixels > 0 ? static_cast<size_t>(s.width) : 0, pixels > 0 ? static_cast<size_t>(s.height) : 0);
  jbyteArray gray = in.ConsumeIntegralInRange(0, 15) == 0 ? nullptr : Bytes(jni, p.gray, Length(in, pixels));
  // Three bytes a pixel: 640 by 480 needs 921600. The gray and color lengths are drawn apart, so
  // one may fit while the other does not.
  jbyteArray color = in.ConsumeIntegralInRange(0, 15) == 0 ? nullptr : Bytes(jni, p.rgb, Length(in, 3 * pixels));
  slowest([&] { return KRD_Recognize(jni.env(), nullptr, gray, color, s.width, s.height, nullptr); });
}

void DetectEdge(FakeJni& jni, FuzzedDataProvider& in) {
  // The native is given no width or height, so only the array's length, 76800 when exact, can
  // vary.
  constexpr size_t kFrame = 320 * 240;
  TiledPicture p = Tiled(in, 320, 240);
  KRD_DetectEdge(jni.env(), nullptr,
                 in.ConsumeIntegralInRange(0, 15) == 0 ? nullptr : Bytes(jni, p.gray, Length(in, kFrame)));
}

void ReadResult(FakeJni& jni, FuzzedDataProvider& in) {
  JNIEnv* env = jni.env();
  // Reaches below zero and past KRD_RESULT_LINES, so the getters see indices outside the result as
  // well. They may also run before any recognition has filled it.
  const jint line = in.ConsumeIntegralInRange<jint>(-2, KRD_RESULT_LINES + 1);
  KRD_get_lineNum(env, nullptr);
  KRD_get_itemType(env, nullptr, line);
  KRD_get_itemText2(env, nullptr, line);
  KRD_get_itemPos(env, nullptr, line);
  KRD_get_imageRoiWidth(env, nullptr);
  KRD_get_imageRoiHeight(env, nullptr);
  KRD_get_roiX(env, nullptr);
  KRD_get_roiY(env, nullptr);
  KRD_get_roiEndX(env, nullptr);
  KRD_get_roiEndY(env, nullptr);
  KRD_get_flgROI(env, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made anew for each input, which clears a pending exception and frees the arrays of the input
  // before.
  FakeJni jni;
  FuzzedDataProvider in(data, size);
  // Each input starts from a freshly loaded library.
  recogResultText = ResultText{};
  int recognitions = 0, images = 0;
  for (int call = 0; call < kMaxCalls && in.remaining_bytes() > 0; ++call) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0: {
        jbyteArray bytes = ClassifierArray(jni, in);
        const jint length = bytes != nullptr ? static_cast<jint>(reinterpret_cast<FakeArray*>(bytes)->Length()) : 0;
        // The length argument is either the array's own or any jint, so it may disagree with the
        // array, or be nonzero for a null one.
        KRD_LoadTemplateData(jni.env(), nullptr, bytes, in.ConsumeBool() ? length : in.ConsumeIntegral<jint>());
        break;
      }
      case 1: KRD_InitEngine(jni.env(), nullptr); break;
      case 2: KRD_CloseEngine(jni.env(), nullptr); break;
      case 3:
        // The count rises even when the call is skipped. Such a call still uses up one of the
        // kMaxCalls but draws no picture from the input.
        if (recognitions++ < kMaxSlowCalls) Recognize(jni, in);
        break;
      case 4: DetectEdge(jni, in); break;
      case 5:
        if (images++ < kMaxSlowCalls) KRD_get_ColorImageData(jni.env(), nullptr);
        break;
      default: ReadResult(jni, in); break;
    }
  }
  // Runs whatever the input did, so the engine is also closed when it was never started, or a
  // second time.
  KRD_CloseEngine(jni.env(), nullptr);
  return 0;
}
