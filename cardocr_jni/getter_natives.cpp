// Readers of the last recognition's result lines, card corners and card image.
#include <algorithm>

#include "bridge_state.h"
#include "natives.h"

namespace {

bool IsLineIndex(jint index) { return index >= 0 && index < KRD_RESULT_LINES; }

}  // namespace

// A recognition replaces the record only after it succeeds, so after a failed one this still
// counts the last card's lines.
jint KRD_get_lineNum(JNIEnv*, jclass) { return recogResultText.lineNum; }

jint KRD_get_itemType(JNIEnv*, jclass, jint index) { return IsLineIndex(index) ? recogResultText.itemType[index] : 0; }

jstring KRD_get_itemText2(JNIEnv* env, jclass, jint index) {
  static const jchar kNoText[1] = {0};
  // An index outside the record gives an empty string rather than null, so Java callers need no
  // null test for it.
  if (!IsLineIndex(index)) return env->NewString(kNoText, 0);
  const uint16_t* text = recogResultText.itemText[index];
  // A line without its closing 0 ends with its slot.
  jsize length = 0;
  while (length < KRD_RESULT_LINE_UNITS && text[length] != 0) ++length;
  return env->NewString(reinterpret_cast<const jchar*>(text), length);
}

jint KRD_get_imageRoiWidth(JNIEnv*, jclass) { return recogResultText.imageRoiWidth; }

jint KRD_get_imageRoiHeight(JNIEnv*, jclass) { return recogResultText.imageRoiHeight; }

// The start point is corner 0 and the end point is corner 2, the same slots for x and y.
jint KRD_get_roiX(JNIEnv*, jclass) { return recogResultText.roiCornerX[0]; }

jint KRD_get_roiY(JNIEnv*, jclass) { return recogResultText.roiCornerY[0]; }

jint KRD_get_roiEndX(JNIEnv*, jclass) { return recogResultText.roiCornerX[2]; }

jint KRD_get_roiEndY(JNIEnv*, jclass) { return recogResultText.roiCornerY[2]; }

jint KRD_get_flgROI(JNIEnv*, jclass) { return recogResultText.flgROI; }

jbyteArray KRD_get_ColorImageData(JNIEnv* env, jclass) {
  const int32_t width = recogResultText.imageRoiWidth;
  const int32_t height = recogResultText.imageRoiHeight;
  int64_t bytes = 0;
  // Same size and cap as the copy that filled the buffer: a 1000 x 600 crop gives 1,800,000 bytes,
  // and nothing exceeds 5,760,000. The 64-bit product cannot wrap before the cap; a zero or
  // negative side gives an empty array.
  if (width > 0 && height > 0) bytes = std::min(int64_t{width} * height * 3, kColorImageBytes);
  jbyteArray image = env->NewByteArray(static_cast<jsize>(bytes));
  // A null array means the VM has an OutOfMemoryError pending, which Java sees on return.
  if (image != nullptr)
    env->SetByteArrayRegion(image, 0, static_cast<jsize>(bytes), reinterpret_cast<const jbyte*>(pColorImage));
  return image;
}

jintArray KRD_get_itemPos(JNIEnv* env, jclass, jint index) {
  // A bad index gives an empty array; a good one gives the line's four position values.
  const jsize count = IsLineIndex(index) ? 4 : 0;
  jintArray position = env->NewIntArray(count);
  if (position != nullptr && count > 0) env->SetIntArrayRegion(position, 0, count, recogResultText.itemPos[index]);
  return position;
}
