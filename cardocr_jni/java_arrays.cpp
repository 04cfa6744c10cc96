/*
 * Checks a Java array's length and copies bytes between its start and native memory. The copy
 * functions test neither null nor length, so one of the checks must pass first. A failed copy
 * shows only as a pending exception, which becomes a log line and false.
 */
#include "java_arrays.h"

#include "bridge_log.h"

namespace {

bool CopySucceeded(JNIEnv* env, int64_t count, const char* what) {
  if (!env->ExceptionCheck()) return true;
  // Cleared before returning, because most JNI calls are not allowed while an exception is
  // pending.
  env->ExceptionClear();
  KRD_LOG("%s: the VM failed to copy %lld bytes of the array", what, static_cast<long long>(count));
  return false;
}

}  // namespace

bool ArrayHolds(JNIEnv* env, jarray array, int64_t count) {
  // The null test must come first, since GetArrayLength needs a real array.
  return array != nullptr && count >= 0 && env->GetArrayLength(array) >= count;
}

bool ArrayHoldsOrLog(JNIEnv* env, jarray array, int64_t count, const char* what) {
  if (array == nullptr) {
    KRD_LOG("%s is null", what);
    return false;
  }
  const jsize length = env->GetArrayLength(array);
  if (length >= count) return true;
  KRD_LOG("%s holds %d bytes, fewer than %lld", what, static_cast<int>(length), static_cast<long long>(count));
  return false;
}

bool ReadArray(JNIEnv* env, jbyteArray array, int64_t count, uint8_t* dst, const char* what) {
  // The narrowing is harmless once the length check has passed, as no array is longer than a jsize
  // can hold.
  env->GetByteArrayRegion(array, 0, static_cast<jsize>(count), reinterpret_cast<jbyte*>(dst));
  return CopySucceeded(env, count, what);
}

bool WriteArray(JNIEnv* env, jbyteArray array, int64_t count, const uint8_t* src, const char* what) {
  env->SetByteArrayRegion(array, 0, static_cast<jsize>(count), reinterpret_cast<const jbyte*>(src));
  return CopySucceeded(env, count, what);
}
