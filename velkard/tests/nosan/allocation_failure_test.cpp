// The daemon with each of its allocations failing in turn, the one failure
// of a run: corvid is started again after it exits, or the daemon ends with
// a failure status and the cause logged, so that init starts it again.
// Never an abort, and never a supervisor that has stopped supervising.
#include "service_supervisor.h"
#include "tests/support/daemon_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <string>

#include <sys/wait.h>

namespace velkard_test {
namespace {

const std::string kStarted = "corvid: started pid=";

// Both markers there, so that every run takes the same road to the
// supervisor; corvid lives a moment; the real clock.
void prepare() {
  reset_root();
  make_dirs("/cache/enable_theme");
  make_dirs("/data/system/enable_theme");
  install_corvid();
  clear_clock();
  write_file("/corvid.life", "300");
}

// The allocations of a run without failure, up to corvid's `starts`th start.
unsigned long allocations_of_a_run(int starts) {
  const std::string report = root_path("/allocations");
  {
    DaemonRun daemon(DaemonOptions{.environment = {"LD_PRELOAD=" FAIL_NTH_ALLOC, "FAIL_ALLOC_REPORT=" + report}});
    EXPECT_TRUE(daemon.wait_for(kStarted, starts)) << daemon.log();
  }
  std::ifstream file(report);
  std::string word;
  unsigned long calls = 0;
  file >> word >> calls;
  return calls;
}

TEST(SupervisorUnderAllocationFailure, EachAllocationInTurn) {
  prepare();
  const unsigned long calls = allocations_of_a_run(2);
  ASSERT_GT(calls, 0u);
  // Side by side: a run takes two restart periods when the service record
  // waits for the second.
  std::deque<DaemonRun> runs;
  for (unsigned long n = 1; n <= calls; ++n) {
    runs.emplace_back(
        DaemonOptions{.environment = {"LD_PRELOAD=" FAIL_NTH_ALLOC, "FAIL_ALLOC_AT=" + std::to_string(n)}});
  }
  const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
  for (unsigned long n = 1; n <= calls; ++n) {
    SCOPED_TRACE("FAIL_ALLOC_AT=" + std::to_string(n) + " of " + std::to_string(calls));
    DaemonRun& daemon = runs[n - 1];
    EXPECT_EQ(supervision_fault(daemon, deadline), "") << daemon.log();
  }
}

// The two allocations of the service's registration, each failing: the
// daemon logs it and registers the service one restart period later.
TEST(SupervisorUnderAllocationFailure, RegistrationIsTriedAgainAfterTheRestartPeriod) {
  prepare();
  struct Case {
    const char* sentence;
    size_t size;
  };
  const Case kCases[] = {{"the service record", sizeof(service_record)}, {"the service name", sizeof("corvid")}};
  std::deque<DaemonRun> runs;
  for (const Case& c : kCases) {
    runs.emplace_back(DaemonOptions{
        .environment = {"LD_PRELOAD=" FAIL_NTH_ALLOC, "FAIL_ALLOC_SIZE=" + std::to_string(c.size), "FAIL_ALLOC_AT=1"}});
  }
  const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(kCases[i].sentence);
    // Deferred, not given up.
    ASSERT_TRUE(runs[i].wait_for_after("out of memory", "process_needs_restart, timeout ")) << runs[i].log();
    EXPECT_EQ(supervision_fault(runs[i], deadline), "") << runs[i].log();
    EXPECT_EQ(runs[i].count("out of memory"), 1) << runs[i].log();
    EXPECT_EQ(runs[i].count("add service corvid success!"), 1) << runs[i].log();
  }
}

// The cache wiped, the theme to reset: names longer than a short string's
// own room are allocated on the way.
void prepare_wiped_cache() {
  reset_root();
  make_dirs("/data/system/enable_theme");
  make_dirs("/data/system/theme/boots");
  write_file("/data/local/bootanimation.zip", "theme");
  write_file("/data/fonts/a.ttf", "theme");
  install_corvid();
  clear_clock();
}

// A start-up after a cache wipe with each allocation failing in turn: corvid
// is started, or the daemon ends with status 1 and the cause logged; where
// the reset failed, before the cache marker is made, so that the daemon init
// starts next resets the theme. One run at a time, each on a fresh root.
TEST(SupervisorUnderAllocationFailure, StartUpAfterACacheWipeEachAllocationInTurn) {
  prepare_wiped_cache();
  const unsigned long calls = allocations_of_a_run(1);
  ASSERT_GT(calls, 0u);
  for (unsigned long n = 1; n <= calls; ++n) {
    SCOPED_TRACE("FAIL_ALLOC_AT=" + std::to_string(n) + " of " + std::to_string(calls));
    prepare_wiped_cache();
    DaemonRun daemon(
        DaemonOptions{.environment = {"LD_PRELOAD=" FAIL_NTH_ALLOC, "FAIL_ALLOC_AT=" + std::to_string(n)}});
    if (daemon.wait_for(kStarted)) continue;
    const int status = daemon.exit_status(std::chrono::milliseconds(1000));
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status << "\n" << daemon.log();
    EXPECT_EQ(WEXITSTATUS(status), 1) << daemon.log();
    if (daemon.count("start-up failed: ") == 1) {
      EXPECT_FALSE(path_exists("/cache/enable_theme")) << daemon.log();
    } else {
      EXPECT_EQ(daemon.count("create thread to sevice failed: "), 1) << daemon.log();
    }
  }
}

}  // namespace
}  // namespace velkard_test
