// Checked access to the byte arrays that Java hands over. Sizes are 64-bit so
// that width x height x 3 cannot wrap before it is compared.
#pragma once

#include <jni.h>

#include <cstdint>

// True when the array is not null and holds at least `count` elements.
bool ArrayHolds(JNIEnv* env, jarray array, int64_t count);

// ArrayHolds for a native that refuses the call: when the array falls short,
// the log says so, naming the array (`what`, "KRD_Recognize: the gray picture")
// and its length.
bool ArrayHoldsOrLog(JNIEnv* env, jarray array, int64_t count, const char* what);

// Copy `count` bytes between the start of a checked array and native memory;
// false, logged under `what`, with the VM's exception cleared, when the VM fails the copy.
bool ReadArray(JNIEnv* env, jbyteArray array, int64_t count, uint8_t* dst, const char* what);
bool WriteArray(JNIEnv* env, jbyteArray array, int64_t count, const uint8_t* src, const char* what);
