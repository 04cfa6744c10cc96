// Keeps the slowest call a fuzz target has made and prints each new record,
// so a campaign's log ends with its worst case. Times are the thread's CPU
// time: on a shared machine the wall clock measures the neighbours.
#pragma once
#include <cstdio>
#include <ctime>

inline double CpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

class Slowest {
 public:
  explicit Slowest(const char* what) : what_(what) {}

  template <typename F>
  auto operator()(F&& call) {
    const double start = CpuMilliseconds();
    auto result = call();
    const double ms = CpuMilliseconds() - start;
    if (ms > worst_) {
      worst_ = ms;
      std::fprintf(stderr, "slowest %s: %.2f ms\n", what_, ms);
    }
    return result;
  }

 private:
  const char* what_;
  double worst_ = 0;
};
