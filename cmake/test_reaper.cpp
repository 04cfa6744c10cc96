// Runs one test's command so that nothing it started outlives it. The reaper
// is a child subreaper: whatever the command starts and leaves, in its own
// process group or session too, is re-parented here when its parent ends,
// and stays findable as a descendant. When the command has ended, every
// descendant still running is named and killed; at the time limit, or on
// SIGTERM, SIGINT or SIGHUP, the command and every descendant are killed.
// So they are when one of the reaper's nearest ancestors ends (its parent,
// and with --ancestors 2 that one's parent too): the run it belongs to is
// gone, killed or not, and nobody waits for the result. The reaper leaves
// its caller's process group for one of its own, the command staying in the
// caller's, so that a signal to the whole group, SIGKILL too, leaves the
// reaper to do that. It then ends as the command did: with its exit code, or
// by its signal; by SIGHUP when an ancestor ended.
//   test_reaper [--timeout seconds] [--tag text] [--ancestors n] -- command args...
// The findings go to standard error once the command ended or timed out,
// after a line end, a line each: the tag ("test_reaper" when not given), ": ",
// then "timeout", or "left PID COMMAND" for each process left running. They
// are all the reaper writes besides a refusal of its own arguments or a
// failure to start the command; a stopped run gets none, since no one is
// left to read them. The reaper keeps no file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

const char kProgram[] = "test_reaper";

// A descendant has this long, once the command has ended, to end by itself
// before it counts as left running; and once told to end (SIGTERM), to end
// before it is killed.
constexpr double kGraceSeconds = 1.0;
// How often the descendants are looked at while waiting for them.
constexpr long kPollNanoseconds = 20'000'000;
// How often the ancestors are looked at while the command runs: an ending
// one is noticed within this time.
constexpr double kAncestorPollSeconds = 0.1;

// The kernel's flag of a process that has begun to exit.
constexpr unsigned long kProcessExiting = 0x4;

struct Process {
  pid_t pid;
  pid_t parent;
  char state;           // as /proc shows it; 'Z' for a zombie
  unsigned long flags;  // the kernel's process flags
};

double now_seconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string read_file(const std::string& path) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[4096];
  ssize_t got;
  while ((got = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(got));
  close(fd);
  return text;
}

// One process's line of /proc/PID/stat. The command name in parentheses may
// hold any character, so the fields are read after its last ')'.
bool read_process(pid_t pid, Process* process) {
  std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return false;
  char state = 0;
  int parent = 0;
  unsigned long flags = 0;
  // state ppid pgrp session tty_nr tpgid flags
  if (sscanf(stat.c_str() + name_end + 1, " %c %d %*d %*d %*d %*d %lu", &state, &parent, &flags) != 3) return false;
  *process = Process{pid, static_cast<pid_t>(parent), state, flags};
  return true;
}

std::vector<Process> all_processes() {
  std::vector<Process> processes;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return processes;
  while (dirent* entry = readdir(proc)) {
    int pid = 0;
    const char* end = entry->d_name + strlen(entry->d_name);
    if (std::from_chars(entry->d_name, end, pid).ptr != end || pid <= 0) continue;
    Process process;
    if (read_process(static_cast<pid_t>(pid), &process)) processes.push_back(process);
  }
  closedir(proc);
  return processes;
}

// Every process below this one, found through the parent links.
std::vector<Process> descendants() {
  std::vector<Process> all = all_processes();
  std::vector<Process> found;
  std::vector<pid_t> parents{getpid()};
  while (!parents.empty()) {
    pid_t parent = parents.back();
    parents.pop_back();
    for (const Process& process : all) {
      if (process.parent != parent) continue;
      found.push_back(process);
      parents.push_back(process.pid);
    }
  }
  return found;
}

// The chain of `count` processes above this one: its parent first.
std::vector<pid_t> ancestors(int count) {
  std::vector<pid_t> chain;
  pid_t pid = getpid();
  Process process;
  for (int i = 0; i < count && read_process(pid, &process); ++i) {
    pid = process.parent;
    chain.push_back(pid);
  }
  return chain;
}

// Whether every process of the chain is still there. A process that ends
// has its children re-parented at once, zombie or not, so each link of the
// chain shows whether the process above it still runs.
bool ancestors_remain(const std::vector<pid_t>& chain) {
  pid_t pid = getpid();
  for (pid_t expected : chain) {
    Process process;
    if (!read_process(pid, &process) || process.parent != expected) return false;
    pid = expected;
  }
  return true;
}

// A process on its way out: exiting, or with SIGKILL pending, which the
// kernel also sets for any fatal signal the process does not handle.
bool is_dying(const Process& process) {
  if (process.flags & kProcessExiting) return true;
  std::string status = read_file("/proc/" + std::to_string(process.pid) + "/status");
  const unsigned long long kill_bit = 1ull << (SIGKILL - 1);
  for (const char* field : {"\nSigPnd:", "\nShdPnd:"}) {
    size_t at = status.find(field);
    if (at != std::string::npos && strtoull(status.c_str() + at + strlen(field), nullptr, 16) & kill_bit) return true;
  }
  return false;
}

// "PID COMMAND LINE", the arguments separated by blanks.
std::string describe(pid_t pid) {
  std::string line = read_file("/proc/" + std::to_string(pid) + "/cmdline");
  while (!line.empty() && line.back() == '\0') line.pop_back();
  for (char& c : line) {
    if (c == '\0' || c == '\n') c = ' ';
  }
  if (line.empty()) line = "(no command line)";
  return std::to_string(pid) + " " + line;
}

// Reaps every child that has ended. Gives the command's wait status in
// *status once it is among them. Gives whether a child is left, which
// without a child here there cannot be any descendant: a parent's children
// are re-parented here before it can be reaped.
bool reap_ended(pid_t command, bool* command_ended, int* status) {
  for (;;) {
    int child_status = 0;
    pid_t pid = waitpid(-1, &child_status, WNOHANG);
    if (pid < 0 && errno == EINTR) continue;
    if (pid <= 0) return pid == 0;
    if (pid == command) {
      *command_ended = true;
      *status = child_status;
    }
  }
}

void pause_briefly() {
  timespec pause{0, kPollNanoseconds};
  nanosleep(&pause, nullptr);
}

void signal_every_descendant(int signal_number) {
  for (const Process& process : descendants()) {
    if (process.state != 'Z') kill(process.pid, signal_number);
  }
}

// Ends every descendant and reaps what becomes a child here, until none is
// left. SIGTERM comes first, so that a runner among them (a test of the
// runner itself) can end its own; SIGKILL after the grace period. A killed
// parent's children are re-parented here, so each round finds them.
void end_every_descendant(pid_t command, bool* command_ended, int* status) {
  signal_every_descendant(SIGTERM);
  const double grace_end = now_seconds() + kGraceSeconds;
  while (reap_ended(command, command_ended, status)) {
    if (now_seconds() >= grace_end) signal_every_descendant(SIGKILL);
    pause_briefly();
  }
}

// The descendants still running a grace period after the command ended, but
// for those already on their way out. None when an ancestor ends meanwhile:
// the caller then finds the run stopped.
std::vector<Process> left_running(pid_t command, const std::vector<pid_t>& chain, bool* command_ended, int* status) {
  double grace_end = now_seconds() + kGraceSeconds;
  for (;;) {
    if (!reap_ended(command, command_ended, status) || !ancestors_remain(chain)) return {};
    std::vector<Process> running;
    for (const Process& process : descendants()) {
      if (process.state != 'Z') running.push_back(process);
    }
    if (running.empty() || now_seconds() >= grace_end) {
      std::vector<Process> left;
      for (const Process& process : running) {
        if (!is_dying(process)) left.push_back(process);
      }
      return left;
    }
    pause_briefly();
  }
}

// Writes the findings in one piece. Gives whether they were all written.
bool write_findings(const std::string& tag, const std::vector<std::string>& findings) {
  if (findings.empty()) return true;
  std::string text = "\n";
  for (const std::string& finding : findings) text += tag + ": " + finding + "\n";
  for (size_t done = 0; done < text.size();) {
    ssize_t wrote = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

[[noreturn]] void usage() {
  fprintf(stderr, "usage: %s [--timeout seconds] [--tag text] [--ancestors n] -- command args...\n", kProgram);
  exit(2);
}

// Ends this process by the signal, with no core dump: the command's, if any,
// was written already.
[[noreturn]] void end_by_signal(int signal_number) {
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

// Ends this process as the command ended.
[[noreturn]] void end_like(int status) {
  if (WIFEXITED(status)) exit(WEXITSTATUS(status));
  end_by_signal(WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL);
}

timespec seconds_to_timespec(double seconds) {
  long long nanoseconds = static_cast<long long>(seconds * 1e9);
  return timespec{static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
}

}  // namespace

int main(int argc, char** argv) {
  double timeout = 0;
  std::string tag = kProgram;
  int watched_ancestors = 1;
  int i = 1;
  for (; i < argc && strcmp(argv[i], "--") != 0; i += 2) {
    if (i + 1 >= argc) usage();
    if (strcmp(argv[i], "--timeout") == 0) {
      char* end = nullptr;
      timeout = strtod(argv[i + 1], &end);
      if (end == argv[i + 1] || *end != '\0' || !(timeout > 0)) usage();
    } else if (strcmp(argv[i], "--tag") == 0) {
      tag = argv[i + 1];
    } else if (strcmp(argv[i], "--ancestors") == 0) {
      const char* end = argv[i + 1] + strlen(argv[i + 1]);
      if (std::from_chars(argv[i + 1], end, watched_ancestors).ptr != end || watched_ancestors < 1) usage();
    } else {
      usage();
    }
  }
  if (i + 1 >= argc) usage();
  char** command_argv = argv + i + 1;

  const std::vector<pid_t> chain = ancestors(watched_ancestors);
  // Fails harmlessly where this program leads its group or session already.
  const pid_t caller_group = getpgrp();
  setpgid(0, 0);
  if (prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0) {
    fprintf(stderr, "%s: cannot become a subreaper: %s\n", kProgram, strerror(errno));
    return 2;
  }

  // The signals are taken one at a time below; the command gets the mask
  // this program was given.
  signal(SIGCHLD, SIG_DFL);
  sigset_t watched;
  sigset_t original;
  sigemptyset(&watched);
  for (int signal_number : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&watched, signal_number);
  sigprocmask(SIG_BLOCK, &watched, &original);
  // The findings may find their reader gone; the command gets the
  // disposition this program was given.
  struct sigaction ignore {};
  struct sigaction original_pipe {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &original_pipe);

  pid_t command = fork();
  if (command < 0) {
    fprintf(stderr, "%s: cannot fork: %s\n", kProgram, strerror(errno));
    return 2;
  }
  if (command == 0) {
    setpgid(0, caller_group);
    sigaction(SIGPIPE, &original_pipe, nullptr);
    sigprocmask(SIG_SETMASK, &original, nullptr);
    execvp(command_argv[0], command_argv);
    fprintf(stderr, "%s: cannot run %s: %s\n", kProgram, command_argv[0], strerror(errno));
    _exit(127);
  }

  const double deadline = now_seconds() + timeout;
  bool command_ended = false;
  int status = 0;
  int stopped_by = 0;  // a signal that told this program to stop
  bool timed_out = false;
  while (!command_ended && stopped_by == 0 && !timed_out) {
    double wait_seconds = kAncestorPollSeconds;
    if (timeout > 0) {
      double left = deadline - now_seconds();
      if (left <= 0) {
        timed_out = true;
        break;
      }
      if (left < wait_seconds) wait_seconds = left;
    }
    siginfo_t info;
    timespec wait = seconds_to_timespec(wait_seconds);
    int got = sigtimedwait(&watched, &info, &wait);
    if (got == SIGCHLD) {
      reap_ended(command, &command_ended, &status);
    } else if (got > 0) {
      stopped_by = got;
    }
    if (stopped_by == 0 && !ancestors_remain(chain)) stopped_by = SIGHUP;
  }

  std::vector<std::string> findings;
  if (timed_out) {
    findings.push_back("timeout");
  } else if (command_ended) {
    for (const Process& process : left_running(command, chain, &command_ended, &status))
      findings.push_back("left " + describe(process.pid));
  }
  end_every_descendant(command, &command_ended, &status);
  // An ancestor that ended after the command did leaves the findings unread.
  if (stopped_by == 0 && !ancestors_remain(chain)) stopped_by = SIGHUP;
  if (stopped_by != 0) end_by_signal(stopped_by);
  if (!write_findings(tag, findings)) return 2;
  end_like(status);
}
