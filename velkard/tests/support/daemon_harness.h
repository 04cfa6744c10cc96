#pragma once

// Runs the test build of the daemon against the scratch root and reads what
// it logs. The fixed paths of the daemon all sit under VELKARD_ROOT.
#include <sys/types.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace velkard_test {

using std::chrono::milliseconds;

// Long enough for the sanitizer build on two cores shared with a whole test
// run; waits end as soon as the text shows up, so only a failure pays it.
inline constexpr milliseconds kGenerousWait{60000};

enum class SecurityLibrary { kMissing, kWithEntry, kWithoutEntry };

// The scratch root: rebuilt with the device's usual directories for each test.
std::string root_path(const std::string& relative);
void reset_root();
void write_file(const std::string& relative, const std::string& content);
void make_dirs(const std::string& relative);
void remove_path(const std::string& relative);  // recursively, links not followed
void make_symlink(const std::string& target, const std::string& relative);
bool path_exists(const std::string& relative);  // the entry itself, links not followed
std::vector<std::string> list_dir(const std::string& relative);
void install_corvid();
void install_security_library(SecurityLibrary library);
void set_clock(int second);
void clear_clock();

// Whether this machine lets a test make fork() fail (seccomp filters).
bool can_deny_fork();

// A run of the daemon's test build that ended of itself, or was killed at
// the deadline with whatever it started.
struct ProgramRun {
  bool exited = false;  // ended with an exit code before the deadline
  int exit_code = -1;
  std::string out;
  std::string err;
};
// Standard output goes to `out_path` when one is given (run.out is then "").
ProgramRun run_daemon_to_exit(const std::vector<std::string>& args, const char* out_path = nullptr);

struct DaemonOptions {
  mode_t umask = 022;
  bool fail_fork = false;                  // the daemon's fork() answers EAGAIN
  int descriptor_limit = 0;                // RLIMIT_NOFILE of the daemon; 0 leaves it
  std::vector<std::string> environment{};  // NAME=value, added to the daemon's
};

// One run of the daemon, in a session of its own as init starts it. Its log
// and its service's output arrive through one pipe; the destructor ends the
// daemon with SIGTERM, on which the test build exits with its coverage
// counters written (unless it ended before), and then every process of its
// session still running: the services it left, whatever process group they
// moved to.
class DaemonRun {
 public:
  explicit DaemonRun(const DaemonOptions& options = {});
  ~DaemonRun();
  DaemonRun(const DaemonRun&) = delete;
  DaemonRun& operator=(const DaemonRun&) = delete;

  // Waits until text has appeared `times` times. False at the deadline.
  bool wait_for(const std::string& text, int times = 1, milliseconds deadline = kGenerousWait);
  // Waits until text has appeared after the first occurrence of mark, so
  // that a line the loop may log again of itself counts only once it comes
  // after the event it follows. False at the deadline.
  bool wait_for_after(const std::string& mark, const std::string& text, milliseconds deadline = kGenerousWait);
  int count(const std::string& text) const;
  // The whole log line holding the first occurrence of text, or "".
  std::string line_with(const std::string& text) const;
  const std::string& log() const { return log_; }

  // Every number that follows `prefix` in the log, in order.
  std::vector<long> numbers_after(const std::string& prefix) const;
  std::vector<pid_t> corvid_starts() const;

  // The daemon's wait status once it has ended of itself, waiting up to
  // `wait` for that; -1 while it runs.
  int exit_status(milliseconds wait);

  // Wakes the supervisor loop as a child exit would.
  void nudge() const;
  // Wakes the loop and waits until it has logged the wake-up, so that what
  // the loop was doing, such as taking the time of a start, is done.
  bool settle();
  pid_t pid() const { return pid_; }

 private:
  bool read_more(milliseconds timeout);
  // Reads the log until seen() holds of it. False at the deadline.
  bool read_until(const std::function<bool()>& seen, milliseconds deadline);
  void stop();

  pid_t pid_ = -1;
  int exit_status_ = -1;  // once reaped
  int out_fd_ = -1;
  std::string log_;
};

// What a run under a failure came to: "" when the daemon supervised through
// it, corvid (living a moment) started a second time before the deadline,
// or when the daemon ended with a failure status and its cause logged;
// otherwise what went wrong.
std::string supervision_fault(DaemonRun& daemon, std::chrono::steady_clock::time_point deadline);

}  // namespace velkard_test
