// What KRD_Recognize leaves in the caller's pictures. A picture the engine
// does not read (here the preview size, with no engine open) comes back with
// its rows reversed, both the gray and the colour one; a call that fails
// before the engine runs, because the VM cannot hand the colour picture
// over, leaves both as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fake_jni.h"
#include "natives.h"

namespace {

constexpr jint kWidth = 320;
constexpr jint kHeight = 240;

// Every byte of a row holds the row's number, counted from the top or the bottom.
std::vector<uint8_t> Rows(size_t bytesPerRow, bool fromBottom) {
  std::vector<uint8_t> picture(bytesPerRow * kHeight);
  for (size_t i = 0; i < picture.size(); ++i) {
    const size_t row = i / bytesPerRow;
    picture[i] = static_cast<uint8_t>(fromBottom ? kHeight - 1 - row : row);
  }
  return picture;
}

const std::vector<uint8_t>& Bytes(jbyteArray array) { return reinterpret_cast<FakeArray*>(array)->bytes; }

struct Case {
  const char* name;
  bool vmHasMemory;
  bool flipped;  // both pictures come back with their rows reversed
};

class KrdRecognizeArrays : public ::testing::TestWithParam<Case> {};

TEST_P(KrdRecognizeArrays, BothPicturesComeBackFlippedOrBothAsTheyWere) {
  const Case& c = GetParam();
  FakeJni jni;
  auto gray = static_cast<jbyteArray>(jni.Primitive(1, Rows(kWidth, false)));
  auto color = static_cast<jbyteArray>(jni.Primitive(1, Rows(3 * kWidth, false)));
  jni.RefuseElements(!c.vmHasMemory);

  EXPECT_EQ(KRD_Recognize(jni.env(), nullptr, gray, color, kWidth, kHeight, nullptr), -1);
  EXPECT_EQ(Bytes(gray), Rows(kWidth, c.flipped)) << "the gray picture";
  EXPECT_EQ(Bytes(color), Rows(3 * kWidth, c.flipped)) << "the colour picture";
}

INSTANTIATE_TEST_SUITE_P(Cases, KrdRecognizeArrays,
                         ::testing::Values(Case{"EngineRefusesThePicture", true, true},
                                           Case{"VmCannotHandOverTheColour", false, false}),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

}  // namespace
