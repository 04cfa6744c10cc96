#pragma once

// Everything the daemon says goes to the Android log under one tag.
#define LOG_TAG "velkard"
#include <log/log.h>
