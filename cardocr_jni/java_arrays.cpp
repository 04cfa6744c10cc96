#include "java_arrays.h"

namespace {

bool CopySucceeded(JNIEnv* env) {
  if (!env->ExceptionCheck()) return true;
  env->ExceptionClear();
  return false;
}

}  // namespace

bool ArrayHolds(JNIEnv* env, jarray array, int64_t count) {
  return array != nullptr && count >= 0 && env->GetArrayLength(array) >= count;
}

bool ReadArray(JNIEnv* env, jbyteArray array, int64_t count, uint8_t* dst) {
  env->GetByteArrayRegion(array, 0, static_cast<jsize>(count), reinterpret_cast<jbyte*>(dst));
  return CopySucceeded(env);
}

bool WriteArray(JNIEnv* env, jbyteArray array, int64_t count, const uint8_t* src) {
  env->SetByteArrayRegion(array, 0, static_cast<jsize>(count), reinterpret_cast<const jbyte*>(src));
  return CopySucceeded(env);
}
