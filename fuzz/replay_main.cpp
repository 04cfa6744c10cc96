// The targets' replay build: each file named runs once through the target,
// in an optimised build without the fuzzer or sanitizers, and the slowest
// units are listed with their CPU times. A unit that takes more than
// kUnitLimitMs of CPU time fails the replay, named, even when it never ends.
// A folder stands for the files in it. A path that cannot be read ends the
// replay with its name and the reason, exit 1, before any unit runs: a
// mistyped path must not pass as an empty unit.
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

// The files a path names: itself, or those in it when it is a folder.
// Gives "" or a message that names the path and the reason.
std::string AddFiles(const std::string& path, std::vector<std::string>* files) {
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) {
    files->push_back(path);
    return "";
  }
  std::filesystem::directory_iterator it(path, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) files->push_back(it->path());
  return error ? path + ": cannot list: " + error.message() : "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = std::filesystem::path(argv[0]).filename();
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::string failed = AddFiles(argv[i], &files); !failed.empty()) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), failed.c_str());
      return 1;
    }
  }
  // Each unit is read before the first runs.
  std::vector<std::string> units(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    if (std::string failed = ReadInputFile(files[i], kMaxToolInputBytes, &units[i]); !failed.empty()) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), failed.c_str());
      return 1;
    }
  }
  std::signal(SIGPROF, OverLimit);
  std::vector<std::pair<double, std::string>> times;
  for (size_t i = 0; i < files.size(); ++i) {
    g_unit = files[i].c_str();
    const double start = CpuMilliseconds();
    Arm(kUnitLimitMs);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(units[i].data()), units[i].size());
    Arm(0);
    times.emplace_back(CpuMilliseconds() - start, files[i]);
  }
  std::sort(times.rbegin(), times.rend());
  std::printf("%zu units\n", times.size());
  for (size_t i = 0; i < times.size() && i < 5; ++i)
    std::printf("unit %.2f ms %s\n", times[i].first, times[i].second.c_str());
  return 0;
}
