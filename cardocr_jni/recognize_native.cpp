// One card recognition: the work buffer, the flipped pictures and the engine call.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bridge_log.h"
#include "bridge_state.h"
#include "java_arrays.h"
#include "natives.h"
#include "recognize_messages.h"
#include "top_to_bottom.h"

namespace {

constexpr int32_t kMinWidth = 320;
constexpr int32_t kMinHeight = 240;
constexpr char kGray[] = "KRD_Recognize: the gray picture";
constexpr char kColor[] = "KRD_Recognize: the colour picture";

// The engine reads a card into these; only a card read reaches the getters'
// record and colour buffer, so that after a failure they give the last card
// read, whole, rather than parts of it beside parts of the failed call.
ResultText cardUnderWay;
uint8_t* colorUnderWay = nullptr;

void freeBuffer() {
  std::free(m_pDataBuffer);
  m_pDataBuffer = nullptr;
  CardInfoData.pDataBuffer = nullptr;
  std::free(colorUnderWay);
  colorUnderWay = nullptr;
  CardInfoData.pColorImage = nullptr;
}

// A card read: its record, and its crop from the start of the colour block.
void KeepCard() {
  recogResultText = cardUnderWay;
  int64_t bytes = 0;
  if (cardUnderWay.imageRoiWidth > 0 && cardUnderWay.imageRoiHeight > 0)
    bytes = std::min(int64_t{cardUnderWay.imageRoiWidth} * cardUnderWay.imageRoiHeight * 3, kColorImageBytes);
  std::memcpy(pColorImage, colorUnderWay, static_cast<size_t>(bytes));
}

// Puts the flipped gray picture into a new work buffer; the caller hands the
// rows back to Java. A picture below the preview size gets no buffer (the
// engine then refuses it). Returns -1, logged, when the buffer cannot be had;
// the engine and the picture are left as they were.
int Card_Info_Init(JNIEnv* env, jbyteArray gray, int32_t width, int32_t height) {
  if (width < kMinWidth || height < kMinHeight) return 0;
  const int64_t pixels = int64_t{width} * height;
  m_pDataBuffer = static_cast<uint8_t*>(std::malloc(pixels + KRD_WORK_GRAY_OFFSET));
  if (m_pDataBuffer == nullptr) {
    KRD_LOG("no enough memory!!");
    return -1;
  }
  uint8_t* picture = m_pDataBuffer + KRD_WORK_GRAY_OFFSET;
  if (!ReadArray(env, gray, pixels, picture, kGray)) {
    freeBuffer();
    return -1;
  }
  TopToBottom(picture, width, height);
  CardInfoData.pDataBuffer = m_pDataBuffer;
  return 1;
}

void LogRecognizeFailure(int result) {
  KRD_LOG("--------3--------ROIresult< 0--------ROIresult= %d", result);
  KRD_LOG("failed to recognize the input card");
  if (const char* message = RecognizeFailureMessage(result)) KRD_LOG("%s", message);
}

}  // namespace

jint KRD_Recognize(JNIEnv* env, jclass, jbyteArray gray, jbyteArray color, jint width, jint height, jintArray) {
  if (width <= 0 || height <= 0) {
    KRD_LOG("KRD_Recognize: a picture of %d x %d, where both must be 1 or more", static_cast<int>(width),
            static_cast<int>(height));
    return -1;
  }
  const int64_t pixels = int64_t{width} * height;
  const int64_t colorBytes = pixels * 3;
  if (colorBytes > kColorImageBytes) {
    KRD_LOG("KRD_Recognize: a colour picture of %d x %d x 3 = %lld bytes, past the %lld of the colour buffer",
            static_cast<int>(width), static_cast<int>(height), static_cast<long long>(colorBytes),
            static_cast<long long>(kColorImageBytes));
    return -1;
  }
  if (!ArrayHoldsOrLog(env, gray, pixels, kGray) || !ArrayHoldsOrLog(env, color, colorBytes, kColor)) return -1;

  ResetProcessRate();
  // Whatever can fail comes before the first write into the caller's arrays,
  // so that a call that fails leaves both pictures as they were.
  if (Card_Info_Init(env, gray, width, height) < 0) return -1;
  // Only the camera's picture on an open engine goes to the engine, in a
  // colour block of its own. Any other picture still comes back flipped,
  // where it lies in Java, and the engine refuses it.
  const bool engineReads = pbPara != nullptr && width == KRD_IMAGE_WIDTH && height == KRD_IMAGE_HEIGHT;
  const size_t colorRow = static_cast<size_t>(width) * 3;
  jbyte* colorInJava = nullptr;
  if (!engineReads) {
    colorInJava = env->GetByteArrayElements(color, nullptr);
    if (colorInJava == nullptr) {
      env->ExceptionClear();
      KRD_LOG("%s: the VM failed to hand over its %lld bytes", kColor, static_cast<long long>(colorBytes));
      freeBuffer();
      return -1;
    }
  } else {
    colorUnderWay = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(kColorImageBytes)));
    if (colorUnderWay == nullptr) {
      freeBuffer();
      KRD_LOG("no enough memory!!");
      return -1;
    }
    if (!ReadArray(env, color, colorBytes, colorUnderWay, kColor)) {
      freeBuffer();
      return -1;
    }
  }
  if (m_pDataBuffer != nullptr && !WriteArray(env, gray, pixels, m_pDataBuffer + KRD_WORK_GRAY_OFFSET, kGray)) {
    if (colorInJava != nullptr) env->ReleaseByteArrayElements(color, colorInJava, JNI_ABORT);
    freeBuffer();
    return -1;
  }
  if (colorInJava != nullptr) {
    TopToBottom(reinterpret_cast<uint8_t*>(colorInJava), colorRow, height);
    env->ReleaseByteArrayElements(color, colorInJava, 0);
  } else {
    TopToBottom(colorUnderWay, colorRow, height);
    if (!WriteArray(env, color, colorBytes, colorUnderWay, kColor)) {
      freeBuffer();
      return -1;
    }
  }

  CardInfoData.pPara = pbPara;
  CardInfoData.pColorImage = colorUnderWay;
  CardInfoData.width = width;
  CardInfoData.height = height;
  cardUnderWay = ResultText{};
  const int result = RecognizeOneImage(&CardInfoData, &cardUnderWay, &recogResultImage);
  if (result >= 0) KeepCard();
  freeBuffer();
  if (result >= 0) return result;
  LogRecognizeFailure(result);
  return -1;
}
