// Keeps the slowest call a fuzz target has made and prints each new record,
// so a campaign's log ends with its worst case.
#pragma once
#include <chrono>
#include <cstdio>

class Slowest {
 public:
  explicit Slowest(const char* what) : what_(what) {}

  template <typename F>
  auto operator()(F&& call) {
    const auto start = std::chrono::steady_clock::now();
    auto result = call();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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
