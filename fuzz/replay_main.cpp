// The targets' replay build: each file named runs once through the target,
// in an optimised build without the fuzzer or sanitizers, and the slowest
// units are listed with their CPU times. A unit that takes more than
// kUnitLimitMs of CPU time fails the replay, named, even when it never ends.
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "input_file.h"
#include "slowest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr int kUnitLimitMs = 2000;
const char* g_unit = "";

void OverLimit(int) {
  const char head[] = "unit over the time limit: ";
  (void)!write(2, head, sizeof head - 1);
  (void)!write(2, g_unit, std::strlen(g_unit));
  (void)!write(2, "\n", 1);
  _exit(1);
}

// The CPU-time alarm for one unit; 0 disarms it.
void Arm(int ms) {
  itimerval t{};
  t.it_value.tv_sec = ms / 1000;
  t.it_value.tv_usec = (ms % 1000) * 1000;
  setitimer(ITIMER_PROF, &t, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::filesystem::is_directory(argv[i])) {
      for (const auto& e : std::filesystem::directory_iterator(argv[i])) files.push_back(e.path());
    } else {
      files.push_back(argv[i]);
    }
  }
  std::signal(SIGPROF, OverLimit);
  std::vector<std::pair<double, std::string>> times;
  for (const std::string& f : files) {
    std::string unit;
    if (const std::string error = ReadInputFile(f, kMaxToolInputBytes, &unit); !error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    const std::vector<uint8_t> bytes(unit.begin(), unit.end());
    g_unit = f.c_str();
    const double start = CpuMilliseconds();
    Arm(kUnitLimitMs);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    Arm(0);
    times.emplace_back(CpuMilliseconds() - start, f);
  }
  std::sort(times.rbegin(), times.rend());
  std::printf("%zu units\n", times.size());
  for (size_t i = 0; i < times.size() && i < 5; ++i)
    std::printf("unit %.2f ms %s\n", times[i].first, times[i].second.c_str());
  return 0;
}
