// The supervisor under descriptor limits so low that the signal socket, the
// exec report or the test build's own stop cannot be made: corvid is still
// reaped and started again.
#include "tests/support/daemon_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>

namespace velkard_test {
namespace {

TEST(SupervisorUnderDescriptorLimits, CorvidIsStartedAgainAfterItExits) {
#ifdef VELKARD_TEST_EMULATOR
  GTEST_SKIP() << "the emulator needs descriptors of its own";
#endif
  reset_root();
  install_corvid();
  clear_clock();
  write_file("/corvid.life", "300");
  // Beside the three standard descriptors: 4 leaves the daemon none of its
  // own, 5 one (no socket pair), 7 and 8 the socket pair without the exec
  // report, 9 everything. The runs go on side by side.
  const int kLimits[] = {4, 5, 6, 7, 8};
  std::deque<DaemonRun> runs;
  for (int limit : kLimits) runs.emplace_back(DaemonOptions{.descriptor_limit = limit});
  const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("ulimit -n " + std::to_string(kLimits[i]));
    EXPECT_EQ(supervision_fault(runs[i], deadline), "") << runs[i].log();
  }
  // Without the socket pair the loop says why; it does not exit.
  EXPECT_GE(runs[1].count("socketpair failed: Too many open files"), 1) << runs[1].log();
}

}  // namespace
}  // namespace velkard_test
