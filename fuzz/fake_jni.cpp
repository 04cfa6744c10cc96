/*
 * Plays a Java VM by filling a JNI function table with functions that work on FakeArray objects.
 * Array handles are plain casts of FakeArray pointers: region calls copy straight in or out of the
 * array, while element calls lend a heap copy that the release call may write back and free. The
 * exception and refusal flags are shared by the whole file, and arrays made by a native go to the
 * instance that g_jni names, so two instances must not overlap. Constructing one resets both
 * flags.
 */
#include "fake_jni.h"

#include <cstdlib>
#include <cstring>

namespace {

bool g_exception = false;
bool g_refuseElements = false;
FakeJni* g_jni = nullptr;  // the one the natives call through now

FakeArray* A(jobject a) { return reinterpret_cast<FakeArray*>(a); }

// Copies a region as a VM does: all of it, or nothing and an exception.
void Region(jarray array, jsize start, jsize count, void* to, const void* from) {
  FakeArray* a = A(array);
  // The signs are tested first, because a negative value cast to size_t turns huge. The sum is
  // taken in size_t, where two jsize values of 2147483647 still add up without overflow.
  if (start < 0 || count < 0 || static_cast<size_t>(start) + static_cast<size_t>(count) > a->Length()) {
    g_exception = true;
    return;
  }
  uint8_t* at = a->bytes.data() + static_cast<size_t>(start) * a->elementSize;
  const size_t bytes = static_cast<size_t>(count) * a->elementSize;
  // An empty region is legal, even at start == Length(), and leaves before memcpy could see the
  // null data() of an empty vector.
  if (bytes == 0) return;
  if (to != nullptr)
    std::memcpy(to, at, bytes);
  else
    std::memcpy(at, from, bytes);
}

void* Elements(jarray array) {
  FakeArray* a = A(array);
  // An empty array still gets one byte, so that null is left to mean a refusal.
  void* copy = std::malloc(a->bytes.empty() ? 1 : a->bytes.size());
  if (!a->bytes.empty()) std::memcpy(copy, a->bytes.data(), a->bytes.size());
  return copy;
}

void Release(jarray array, void* elements, jint mode) {
  FakeArray* a = A(array);
  // Mode 0 writes back and frees, JNI_COMMIT writes back and keeps the copy, JNI_ABORT frees
  // without writing back.
  if (mode != JNI_ABORT && !a->bytes.empty()) std::memcpy(a->bytes.data(), elements, a->bytes.size());
  if (mode != JNI_COMMIT) std::free(elements);
}

template <typename Arr, typename T>
void GetRegion(JNIEnv*, Arr a, jsize s, jsize n, T* to) {
  Region(a, s, n, to, nullptr);
}
template <typename Arr, typename T>
void SetRegion(JNIEnv*, Arr a, jsize s, jsize n, const T* from) {
  Region(a, s, n, nullptr, from);
}
template <typename Arr, typename T>
T* GetElements(JNIEnv*, Arr a, jboolean* copied) {
  if (g_refuseElements) {
    g_exception = true;
    return nullptr;
  }
  if (copied != nullptr) *copied = JNI_TRUE;
  return static_cast<T*>(Elements(a));
}
// A new array of the VM's, zero-filled; a negative length throws.
template <typename Arr, typename T>
Arr NewArray(JNIEnv*, jsize n) {
  if (n < 0) {
    g_exception = true;
    return nullptr;
  }
  // Table functions get only a JNIEnv, so the owner of the new array is found through g_jni.
  return static_cast<Arr>(g_jni->Primitive(sizeof(T), std::vector<uint8_t>(static_cast<size_t>(n) * sizeof(T))));
}
template <typename Arr, typename T>
void ReleaseElements(JNIEnv*, Arr a, T* e, jint mode) {
  Release(a, e, mode);
}

}  // namespace

FakeJni::FakeJni() {
  // Entries not set here stay null, so a native that calls another JNI function needs it added
  // first.
  table_.GetArrayLength = [](JNIEnv*, jarray a) { return static_cast<jsize>(A(a)->Length()); };
  table_.GetObjectArrayElement = [](JNIEnv*, jobjectArray a, jsize i) -> jobject {
    if (i < 0 || static_cast<size_t>(i) >= A(a)->objects.size()) {
      g_exception = true;
      return nullptr;
    }
    return reinterpret_cast<jobject>(A(a)->objects[static_cast<size_t>(i)]);
  };
  // References are not counted: a global one is the same pointer, good for as long as the FakeJni
  // that owns the array.
  table_.NewGlobalRef = [](JNIEnv*, jobject o) { return o; };
  table_.DeleteGlobalRef = [](JNIEnv*, jobject) {};
  table_.DeleteLocalRef = [](JNIEnv*, jobject) {};
  table_.ExceptionCheck = [](JNIEnv*) -> jboolean { return g_exception; };
  table_.ExceptionClear = [](JNIEnv*) { g_exception = false; };
  table_.GetByteArrayRegion = GetRegion<jbyteArray, jbyte>;
  table_.SetByteArrayRegion = SetRegion<jbyteArray, jbyte>;
  table_.GetIntArrayRegion = GetRegion<jintArray, jint>;
  table_.SetIntArrayRegion = SetRegion<jintArray, jint>;
  table_.SetCharArrayRegion = SetRegion<jcharArray, jchar>;
  table_.GetCharArrayElements = GetElements<jcharArray, jchar>;
  table_.ReleaseCharArrayElements = ReleaseElements<jcharArray, jchar>;
  table_.GetByteArrayElements = GetElements<jbyteArray, jbyte>;
  table_.ReleaseByteArrayElements = ReleaseElements<jbyteArray, jbyte>;
  table_.NewByteArray = NewArray<jbyteArray, jbyte>;
  table_.NewIntArray = NewArray<jintArray, jint>;
  // A string is kept as an array of its UTF-16 units.
  table_.NewString = [](JNIEnv* env, const jchar* units, jsize n) -> jstring {
    jarray s = NewArray<jcharArray, jchar>(env, n);
    if (s != nullptr && n > 0) std::memcpy(A(s)->bytes.data(), units, static_cast<size_t>(n) * sizeof(jchar));
    return reinterpret_cast<jstring>(s);
  };
  env_.functions = &table_;
  g_exception = false;
  g_refuseElements = false;
  g_jni = this;
}

FakeJni::~FakeJni() { g_jni = nullptr; }

void FakeJni::RefuseElements(bool refuse) { g_refuseElements = refuse; }

jarray FakeJni::Primitive(size_t elementSize, std::vector<uint8_t> bytes) {
  // Drops an incomplete last element: 10 bytes of 4-byte elements become 8. The division needs
  // elementSize to be above zero.
  bytes.resize(bytes.size() / elementSize * elementSize);
  arrays_.push_back(std::make_unique<FakeArray>(FakeArray{elementSize, std::move(bytes), {}}));
  return reinterpret_cast<jarray>(arrays_.back().get());
}

jobjectArray FakeJni::Objects(std::vector<FakeArray*> elements) {
  // Element size 0 marks an object array and makes Length() count the pointers. Only the list is
  // owned here, not the arrays it points to.
  arrays_.push_back(std::make_unique<FakeArray>(FakeArray{0, {}, std::move(elements)}));
  return reinterpret_cast<jobjectArray>(arrays_.back().get());
}
