// The supervisor loop, run by the daemon with the clock under test control.
#include "tests/support/daemon_harness.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace velkard_test {
namespace {

namespace fs = std::filesystem;

const std::string kStarted = "corvid: started pid=";
const std::string kDeferred3s = "process_needs_restart, timeout 3000";

void prepare(int clock) {
  reset_root();
  install_corvid();
  set_clock(clock);
}

// The monotonic clock in ms, as corvid reports it.
long monotonic_ms() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The umask line of /proc/<pid>/status, e.g. "0022".
std::string process_umask(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) return line.substr(line.find_first_not_of(" \t", 6));
  }
  return "";
}

TEST(Supervisor, StartAtClockTwoIsDeferredByThreeSeconds) {
  prepare(2);
  DaemonRun daemon;
  ASSERT_TRUE(daemon.wait_for(kDeferred3s)) << daemon.log();
  EXPECT_NE(daemon.line_with(kDeferred3s).find("velkard I"), std::string::npos);
  EXPECT_EQ(daemon.count(kStarted), 0);

  set_clock(5);
  daemon.nudge();
  ASSERT_TRUE(daemon.wait_for(kStarted)) << daemon.log();
}

struct RestartCase {
  const char* sentence;
  int exit_clock;  // the service was started at clock 5
  bool deferred;   // the restart waits for clock 10
};

const RestartCase kRestartCases[] = {
    {"an exit 2 s after the start is restarted 3 s later", 7, true},
    {"an exit 10 s after the start is restarted at once", 15, false},
};

TEST(Supervisor, RestartAfterExit) {
  for (const RestartCase& c : kRestartCases) {
    SCOPED_TRACE(c.sentence);
    prepare(5);
    DaemonRun daemon;
    ASSERT_TRUE(daemon.wait_for(kStarted)) << daemon.log();
    pid_t first = daemon.corvid_starts()[0];
    // corvid may print before the daemon has taken the start time.
    ASSERT_TRUE(daemon.settle()) << daemon.log();

    set_clock(c.exit_clock);
    kill(first, SIGTERM);
    ASSERT_TRUE(daemon.wait_for("process 'corvid', pid " + std::to_string(first) + " exited")) << daemon.log();
    if (c.deferred) {
      ASSERT_TRUE(daemon.wait_for(kDeferred3s)) << daemon.log();
      // One second short of the period is still too early.
      set_clock(9);
      daemon.nudge();
      ASSERT_TRUE(daemon.wait_for("process_needs_restart, timeout 1000")) << daemon.log();
      EXPECT_EQ(daemon.count(kStarted), 1);
      set_clock(10);
      daemon.nudge();
    }
    ASSERT_TRUE(daemon.wait_for(kStarted, 2)) << daemon.log();
    if (!c.deferred) {
      EXPECT_EQ(daemon.count("process_needs_restart"), 0) << daemon.log();
    }
  }
}

TEST(Supervisor, EveryQuickExitIsSeenAndRestartedFiveSecondsOn) {
  prepare(100);
  write_file("/corvid.life", "0");
  DaemonRun daemon;
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(daemon.wait_for(kStarted, round)) << daemon.log();
    const std::string exited = "process 'corvid', pid " + std::to_string(daemon.corvid_starts()[round - 1]) + " exited";
    // The deferral after this exit; the loop logs it again each time its
    // real-time wait ends while the test clock stands still.
    ASSERT_TRUE(daemon.wait_for_after(exited, "process_needs_restart, timeout 5000")) << daemon.log();
    EXPECT_EQ(daemon.count(kStarted), round) << daemon.log();
    EXPECT_EQ(daemon.count("process 'corvid', pid "), round) << daemon.log();
    set_clock(100 + 5 * round);
    daemon.nudge();
  }
}

TEST(Supervisor, RealClockRestartsAQuickExitAboutFiveSecondsLater) {
  reset_root();
  install_corvid();
  clear_clock();
  write_file("/corvid.life", "0");
  long launched_ms = monotonic_ms();
  DaemonRun daemon;
  ASSERT_TRUE(daemon.wait_for(kStarted, 2, kGenerousWait + std::chrono::seconds(5))) << daemon.log();
  // Times as corvid saw them. Whole-second clock readings put a restart
  // more than 4 s after the daemon took the start time, which it did after
  // the launch.
  std::vector<long> at_ms = daemon.numbers_after(" at_ms=");
  ASSERT_EQ(at_ms.size(), 2u);
  EXPECT_GT(at_ms[1] - launched_ms, 4000) << daemon.log();
  // Nothing here wakes the loop: the restart came of its own time-out, and
  // no wait it set was longer than the period.
  EXPECT_GE(daemon.count("receive signal in 0"), 1) << daemon.log();
  for (long timeout : daemon.numbers_after("process_needs_restart, timeout ")) {
    EXPECT_LE(timeout, 5000) << daemon.log();
  }
}

TEST(Supervisor, MissingExecutableIsDisabledAndTheLoopWaitsWithoutTimeOut) {
  reset_root();
  DaemonRun daemon;
  std::string path = root_path("/system/xbin/corvid");
  std::string message = "cannot find '" + path + "', disabling 'corvid'";
  ASSERT_TRUE(daemon.wait_for(message)) << daemon.log();
  EXPECT_NE(daemon.line_with(message).find("velkard E"), std::string::npos);
  // The log ends each entry itself: a text of ours adds no empty line.
  EXPECT_EQ(daemon.log().find("\n\n"), std::string::npos) << daemon.log();

  // Two signals that land before the loop drains the socket wake it once,
  // so nudge until the second wake-up shows.
  for (int wake = 1; wake <= 2; ++wake) {
    auto end = std::chrono::steady_clock::now() + kGenerousWait;
    bool woke = false;
    while (!woke && std::chrono::steady_clock::now() < end) {
      daemon.nudge();
      woke = daemon.wait_for("receive signal in 1", wake, std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(woke) << daemon.log();
  }
  EXPECT_EQ(daemon.count(message), 1);
  EXPECT_EQ(daemon.count("process_needs_restart"), 0);
  EXPECT_EQ(daemon.count("receive signal in 0"), 0);
}

TEST(Supervisor, ChildRunsInItsOwnGroupWithPrivateMaskAndTheDaemonClearsItsMask) {
  prepare(100);
  write_file("/corvid.child", "");
  DaemonRun daemon(DaemonOptions{.umask = 027});
  ASSERT_TRUE(daemon.wait_for("corvid: child pid=")) << daemon.log();
  pid_t corvid = daemon.corvid_starts()[0];
  EXPECT_NE(daemon.log().find("pgid=" + std::to_string(corvid) + " umask=077"), std::string::npos) << daemon.log();
  EXPECT_EQ(process_umask(daemon.pid()), "0000");

  // The group kill after corvid's exit reaches corvid's own child.
  pid_t grandchild = static_cast<pid_t>(daemon.numbers_after("corvid: child pid=")[0]);
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, grandchild, 0));
  ASSERT_GE(pidfd, 0);
  kill(corvid, SIGTERM);
  ASSERT_TRUE(daemon.wait_for("process 'corvid' killing any children in process group")) << daemon.log();
  pollfd gone{pidfd, POLLIN, 0};
  EXPECT_EQ(poll(&gone, 1, static_cast<int>(kGenerousWait.count())), 1);
  close(pidfd);
}

struct UnexecutableCase {
  const char* sentence;
  fs::perms perms;
  const char* error;
};

const UnexecutableCase kUnexecutableCases[] = {
    {"a corvid without execute permission", fs::perms::owner_read | fs::perms::owner_write, "Permission denied"},
    {"a corvid that is no program", fs::perms::owner_all, "Exec format error"},
};

TEST(Supervisor, FailedExecIsLoggedByTheDaemonAndTriedAgainFiveSecondsOn) {
  for (const UnexecutableCase& c : kUnexecutableCases) {
    SCOPED_TRACE(c.sentence);
    prepare(100);
    write_file("/system/xbin/corvid", "not a program");
    fs::permissions(root_path("/system/xbin/corvid"), c.perms);
    DaemonRun daemon;
    std::string message = "cannot execv('" + root_path("/system/xbin/corvid") + "'): " + c.error;
    ASSERT_TRUE(daemon.wait_for("status = 00007f00")) << daemon.log();
    EXPECT_NE(daemon.line_with(message).find("velkard E"), std::string::npos) << daemon.log();
    ASSERT_TRUE(daemon.wait_for("process_needs_restart, timeout 5000")) << daemon.log();
    EXPECT_EQ(daemon.count("cannot find"), 0) << daemon.log();

    set_clock(105);
    daemon.nudge();
    ASSERT_TRUE(daemon.wait_for("status = 00007f00", 2)) << daemon.log();
    EXPECT_EQ(daemon.count(message), 2) << daemon.log();
  }
}

TEST(Supervisor, FailedForkIsRetriedFiveSecondsLater) {
  if (!can_deny_fork()) GTEST_SKIP() << "seccomp filters are not available here";
  prepare(100);
  DaemonRun daemon(DaemonOptions{.fail_fork = true});
  ASSERT_TRUE(daemon.wait_for("failed to start 'corvid'")) << daemon.log();
  ASSERT_TRUE(daemon.wait_for("process_needs_restart, timeout 5000")) << daemon.log();

  set_clock(105);
  daemon.nudge();
  ASSERT_TRUE(daemon.wait_for("failed to start 'corvid'", 2)) << daemon.log();
}

}  // namespace
}  // namespace velkard_test
