// Every message of the bridge goes to the Android log at error priority.
#pragma once

#include <android/log.h>

#define KRD_LOG(...) __android_log_print(ANDROID_LOG_ERROR, "libKRDjni", __VA_ARGS__)
