// The targets' replay build: each file named runs once through the target,
// in an optimised build without the fuzzer or sanitizers, and the slowest
// units are listed with their CPU times.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "slowest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::filesystem::is_directory(argv[i])) {
      for (const auto& e : std::filesystem::directory_iterator(argv[i])) files.push_back(e.path());
    } else {
      files.push_back(argv[i]);
    }
  }
  std::vector<std::pair<double, std::string>> times;
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const double start = CpuMilliseconds();
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    times.emplace_back(CpuMilliseconds() - start, f);
  }
  std::sort(times.rbegin(), times.rend());
  std::printf("%zu units\n", times.size());
  for (size_t i = 0; i < times.size() && i < 5; ++i) std::printf("unit %.2f ms %s\n", times[i].first, times[i].second.c_str());
  return 0;
}
