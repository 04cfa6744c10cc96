// The QHWR class's natives with Java arrays of any length from the input, in
// an order an app might call them, through a fake JNIEnv. Points and writing
// area now and then reach across the whole int range, which the bridge
// narrows to 16 bits.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "fake_jni.h"

// The macro pastes the method's name onto the JNI symbol prefix of the Java class, so
// NATIVE(Create) declares Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_Create. The target links to
// the bridge by these exact names.
#define NATIVE(name) JNIEXPORT jint JNICALL Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_##name
extern "C" {
// With C linkage the symbol carries no parameter types, so a list that differs from the bridge's
// definition would still link. Change a signature here and there together.
NATIVE(Create)(JNIEnv*, jobject);
NATIVE(Close)(JNIEnv*, jobject);
NATIVE(SetAttribute)(JNIEnv*, jobject, jint, jobjectArray, jint, jintArray);
NATIVE(AddPoint)(JNIEnv*, jobject, jint, jint);
NATIVE(EndStroke)(JNIEnv*, jobject);
NATIVE(InkClear)(JNIEnv*, jobject);
NATIVE(Recognize)(JNIEnv*, jobject, jcharArray);
NATIVE(GetInkCount)(JNIEnv*, jobject, jintArray);
NATIVE(GetInkPoint)(JNIEnv*, jobject, jintArray, jintArray, jint);
NATIVE(SetWritingArea)(JNIEnv*, jobject, jint, jint, jint, jint, jint);
NATIVE(LoadDict)(JNIEnv*, jobject, jbyteArray, jbyteArray);
NATIVE(CheckWordInDict)(JNIEnv*, jobject, jcharArray);
NATIVE(LoadLangModel)(JNIEnv*, jobject, jbyteArray);
NATIVE(GetRevision)(JNIEnv*, jobject, jcharArray);
NATIVE(SetUserCharSet)(JNIEnv*, jobject, jcharArray, jint);
NATIVE(SetUserVowelCharSet)(JNIEnv*, jobject, jcharArray, jint);
NATIVE(SetParam)(JNIEnv*, jobject, jint, jbyteArray);
NATIVE(GetParam)(JNIEnv*, jobject, jint, jbyteArray);
NATIVE(SaveUserDict)(JNIEnv*, jobject, jbyteArray, jintArray);
}

namespace {

constexpr jint kLanguages[] = {0, 1, 2, 5, 13, 101, 102, 105, 110, 112, 113, 114, 123, 152};

// A primitive array of elementSize-byte elements; now and then null.
template <typename J>
J Array(FakeJni& jni, FuzzedDataProvider& in, size_t elementSize, size_t maxLength) {
  // One draw in sixteen gives null. A provider with nothing left returns the low end of a range,
  // so an array asked for after the input has run out is null too.
  if (in.ConsumeIntegralInRange(0, 15) == 0) return nullptr;
  const size_t n = in.ConsumeIntegralInRange<size_t>(0, maxLength);
  // ConsumeBytes returns fewer bytes when the input is short, and the resize fills up with zeros
  // so the data matches the length drawn. With elementSize 2, n 3 and 4 bytes left, the last
  // element is 0.
  std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(n * elementSize);
  bytes.resize(n * elementSize);
  // Nothing ties J to elementSize: the caller has to pair them, as in jintArray with 4, jcharArray
  // with 2 and jbyteArray with 1.
  return static_cast<J>(jni.Primitive(elementSize, std::move(bytes)));
}

// An int array of the given values.
jintArray Ints(FakeJni& jni, std::initializer_list<jint> values) {
  std::vector<uint8_t> bytes;
  for (jint v : values) {
    // Lowest byte first, the order of a little-endian machine: 0x1F30 becomes 30 1F 00 00. The
    // cast to unsigned makes the shift of a negative value plain.
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
  }
  return static_cast<jintArray>(jni.Primitive(4, std::move(bytes)));
}

// Builds the mode list for SetAttribute from zero to five entries, about half of them proper
// pairs. The others can be null, empty, one int short or one int too long.
jobjectArray Modes(FakeJni& jni, FuzzedDataProvider& in) {
  std::vector<FakeArray*> entries(in.ConsumeIntegralInRange<size_t>(0, 5));
  for (FakeArray*& e : entries) {
    if (in.ConsumeBool()) {
      // A well-formed {language, flags} pair, as an app passes it.
      const jint lang = in.PickValueInArray(kLanguages);
      e = reinterpret_cast<FakeArray*>(Ints(
          jni, {lang, in.ConsumeBool() ? in.PickValueInArray({0, 0xC, 0x1F30, 0x80000}) : in.ConsumeIntegral<jint>()}));
      continue;
    }
    const size_t n = in.ConsumeIntegralInRange<size_t>(0, 3);
    std::vector<uint8_t> bytes(n * 4);
    for (size_t i = 0; i < n; ++i) {
      // Only the first element may be steered to a listed language. The test of i comes first, so
      // later elements spend no input on the bool.
      const jint v = i == 0 && in.ConsumeBool() ? in.PickValueInArray(kLanguages) : in.ConsumeIntegral<jint>();
      for (int b = 0; b < 4; ++b) bytes[i * 4 + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
    }
    // The null is drawn after the contents, so an entry uses up the same input whether or not it
    // is then dropped.
    e = in.ConsumeIntegralInRange(0, 9) == 0 ? nullptr
                                             : reinterpret_cast<FakeArray*>(jni.Primitive(4, std::move(bytes)));
  }
  return jni.Objects(std::move(entries));
}

// A coordinate: mostly on an ordinary screen, sometimes anywhere.
jint Coordinate(FuzzedDataProvider& in, bool wide) {
  if (!wide) return in.ConsumeIntegralInRange(-5, 600);
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.ConsumeIntegral<jint>();
    // Values at the edges of the narrowing: 32767 and -32768 still fit in 16 bits, while 65535
    // keeps only the bits of -1 and 65536 those of 0.
    case 1: return in.PickValueInArray<jint>({0, 32767, -32768, 65535, 65536});
    default: return in.ConsumeIntegral<int16_t>();
  }
}

// A writing area of any size, often zero wide or high or spanning 16 bits.
void SetWritingArea(JNIEnv* env, FuzzedDataProvider& in) {
  // All four edges are drawn before the case is chosen. The default case keeps them raw, so right
  // may lie left of left. Case 0 is 65535 wide, more than a signed 16-bit difference can hold.
  jint l = in.ConsumeIntegral<jint>(), t = in.ConsumeIntegral<jint>();
  jint r = in.ConsumeIntegral<jint>(), b = in.ConsumeIntegral<jint>();
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: l = -32768, t = -32768, r = 32767, b = 32767; break;
    case 1: r = l; break;
    case 2: b = t; break;
    default: break;
  }
  Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_SetWritingArea(env, nullptr, l, t, r, b, in.ConsumeIntegral<jint>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeJni jni;
  JNIEnv* env = jni.env();
  FuzzedDataProvider in(data, size);
  Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_Create(env, nullptr);
  // The loop ends because choosing the case alone takes at least a byte while any remain.
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 16)) {
      case 0: {
        const jint type = in.ConsumeIntegralInRange(-1, 2);
        // Drawn in a statement of its own: C++ leaves the order of evaluating arguments open, so
        // two draws inside one call could make the same input mean different things under
        // different compilers. The cases below do likewise.
        jobjectArray modes = Modes(jni, in);
        // Independent of the array's real length: it can be -1, or 6 when Modes made only two
        // entries.
        const jint nMode = in.ConsumeIntegralInRange(-1, 6);
        // Mostly a sensible candidate count, so that recognition runs.
        jintArray cands =
            in.ConsumeBool() ? Ints(jni, {in.ConsumeIntegralInRange(1, 10)}) : Array<jintArray>(jni, in, 4, 2);
        Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_SetAttribute(env, nullptr, type, modes, nMode, cands);
        break;
      }
      case 1:
      case 2: {
        // Chosen once per stroke, so about one stroke in four is wide throughout.
        const bool wide = in.ConsumeIntegralInRange(0, 3) == 0;
        // Does not watch the remaining input: once that is used up, a narrow stroke goes on with
        // points at -5, -5, for 30 points at most.
        for (int n = in.ConsumeIntegralInRange(1, 30); n > 0; --n) {
          const jint x = Coordinate(in, wide);
          Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_AddPoint(env, nullptr, x, Coordinate(in, wide));
        }
        Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_EndStroke(env, nullptr);
        break;
      }
      case 3:
        Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_Recognize(env, nullptr, Array<jcharArray>(jni, in, 2, 260));
        break;
      case 4: Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_InkClear(env, nullptr); break;
      case 5:
        Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_GetInkCount(env, nullptr, Array<jintArray>(jni, in, 4, 2));
        break;
      case 6: {
        // The two output arrays are separate draws, so one may be null or empty while the other is
        // usable.
        jintArray x = Array<jintArray>(jni, in, 4, 2);
        Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_GetInkPoint(env, nullptr, x, Array<jintArray>(jni, in, 4, 2),
                                                              in.ConsumeIntegral<jint>());
        break;
      }
      case 7: SetWritingArea(env, in); break;
      case 8: {
        jbyteArray main = Array<jbyteArray>(jni, in, 1, 300);
        Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_LoadDict(env, nullptr, main, Array<jbyteArray>(jni, in, 1, 16));
        break;
      }
      case 9:
        Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_CheckWordInDict(env, nullptr, Array<jcharArray>(jni, in, 2, 14));
        break;
      case 10:
        Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_LoadLangModel(env, nullptr, Array<jbyteArray>(jni, in, 1, 64));
        break;
      case 11:
        Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_GetRevision(env, nullptr, Array<jcharArray>(jni, in, 2, 60));
        break;
      case 12: {
        jcharArray codes = Array<jcharArray>(jni, in, 2, 55);
        // Drawn apart from the codes, so it can be negative or exceed the array's length, which is
        // at most 55.
        const jint n = in.ConsumeIntegralInRange(-1, 56);
        if (in.ConsumeBool())
          Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_SetUserCharSet(env, nullptr, codes, n);
        else
          Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_SetUserVowelCharSet(env, nullptr, codes, n);
        break;
      }
      case 13: {
        // Types 8 (log level) and 11 (work memory) are left out: the one floods the log, the other is inert.
        const jint type = in.PickValueInArray({0, 7, 9, 10, 27, 99});
        jbyteArray param = Array<jbyteArray>(jni, in, 1, 10);
        if (in.ConsumeBool())
          Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_SetParam(env, nullptr, type, param);
        else
          Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_GetParam(env, nullptr, type, param);
        break;
      }
      case 14: {
        jbyteArray store = Array<jbyteArray>(jni, in, 1, 8);
        Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_SaveUserDict(env, nullptr, store, Array<jintArray>(jni, in, 4, 2));
        break;
      }
      case 15:
        Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_Close(env, nullptr);
        // When the bool is false the engine stays closed, and the following cases call the natives
        // in that state until a Create is drawn.
        if (in.ConsumeBool()) Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_Create(env, nullptr);
        break;
      // A Create with no Close before it, so it can also come on top of one still open.
      case 16: Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_Create(env, nullptr); break;
    }
  }
  // The arrays die with this input, so the bridge lets go of them first.
  Java_com_quorin_lexamor_qhwr_b2c_kor_QHWR_Close(env, nullptr);
  return 0;
}
