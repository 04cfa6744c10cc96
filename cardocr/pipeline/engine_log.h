// The card engine's messages go to the Android log (standard error on a
// host), never to the caller's standard output.
#pragma once
#include <android/log.h>

#define KRD_ENGINE_LOG(text) __android_log_write(ANDROID_LOG_ERROR, "libKRD", text)
