// The classifier file the build generates, read once per fuzz process.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

inline const std::vector<uint8_t>& ClassifierData() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream f(CARDDATA_FILE, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.empty()) {
      std::fprintf(stderr, "cannot read %s\n", CARDDATA_FILE);
      std::abort();
    }
    return b;
  }();
  return bytes;
}
