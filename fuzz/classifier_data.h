// The classifier file the build generates, read once per fuzz process.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "input_file.h"

inline const std::vector<uint8_t>& ClassifierData() {
  static const std::vector<uint8_t> bytes = [] {
    std::string b;
    // An empty file is as fatal as a failed read. It leaves no error text, so the message is built
    // from the path. The returned reference stays good until the process exits.
    if (const std::string error = ReadInputFile(CARDDATA_FILE, kMaxToolInputBytes, &b); !error.empty() || b.empty()) {
      std::fprintf(stderr, "%s\n", error.empty() ? CARDDATA_FILE ": empty" : error.c_str());
      std::abort();
    }
    return std::vector<uint8_t>(b.begin(), b.end());
  }();
  return bytes;
}
