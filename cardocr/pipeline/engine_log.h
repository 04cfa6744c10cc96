// The card engine's messages go to the Android log (standard error on a
// host), never to the caller's standard output. One call, one entry.
#pragma once
#include <android/log.h>

#define KRD_ENGINE_LOG(...) __android_log_print(ANDROID_LOG_ERROR, "libKRD", __VA_ARGS__)
