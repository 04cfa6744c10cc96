#include "tests/support/daemon_harness.h"

#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace velkard_test {

namespace {

const char* const kDeviceDirs[] = {
    "/cache", "/data/local", "/data/fonts", "/data/system/theme/boots", "/system/lib", "/system/xbin",
};

void copy_over(const char* from, const std::string& relative) {
  fs::copy_file(from, root_path(relative), fs::copy_options::overwrite_existing);
}

// Makes fork() fail with EAGAIN in this process and what it execs; thread
// creation still works. Runs in the forked child before exec.
void deny_process_fork() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 4),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
    _exit(126);
}

[[noreturn]] void exec_daemon(const std::vector<std::string>& args) {
  std::vector<char*> argv;
#ifdef VELKARD_TEST_EMULATOR
  // The kernel runs another architecture's program only through the emulator.
  argv.push_back(const_cast<char*>(VELKARD_TEST_EMULATOR));
#endif
  argv.push_back(const_cast<char*>(VELKARD_TEST_DAEMON));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

// The processes of a session that have not ended, zombies left out.
std::vector<pid_t> running_in_session(pid_t session) {
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // Any process on the machine may end between the listing and the read,
    // which then fails with ESRCH. getline takes that as a failed stream,
    // where a read through the buffer would throw.
    std::ifstream file(entry.path() / "stat");
    std::string stat;
    std::getline(file, stat);
    // The fields after the command name, which may hold any character.
    size_t name_end = stat.rfind(')');
    char state = 0;
    int sid = 0;
    if (name_end == std::string::npos || sscanf(stat.c_str() + name_end + 1, " %c %*d %*d %d", &state, &sid) != 2)
      continue;
    if (sid == session && state != 'Z') found.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return found;
}

// Reaps the children of the test process that have ended: the daemon's
// orphans come here, the test process being a subreaper. (Under an emulator
// that refuses the subreaper, the test runner reaps them.)
void reap_ended_children() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {}
}

// Ends every process the daemon's run left behind. The daemon leads a
// session of its own, which its services stay in whatever process group
// they move to; so everything it started is found, even after the daemon
// has gone and they have been re-parented.
void end_session(pid_t session) {
  auto end = std::chrono::steady_clock::now() + kGenerousWait;
  std::vector<pid_t> left;
  while (!(left = running_in_session(session)).empty() && std::chrono::steady_clock::now() < end) {
    for (pid_t pid : left) kill(pid, SIGKILL);
    reap_ended_children();
    usleep(10000);
  }
  reap_ended_children();
  EXPECT_TRUE(left.empty()) << left.size() << " processes of the daemon's run would not end";
}

}  // namespace

bool can_deny_fork() {
  pid_t probe = fork();
  if (probe == 0) {
    deny_process_fork();
    _exit(fork() < 0 && errno == EAGAIN ? 0 : 1);
  }
  int status = 0;
  return probe > 0 && waitpid(probe, &status, 0) == probe && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string root_path(const std::string& relative) { return std::string(VELKARD_ROOT) + relative; }

void reset_root() {
  fs::remove_all(VELKARD_ROOT);
  for (const char* dir : kDeviceDirs) make_dirs(dir);
  set_clock(100);  // well past the first restart period
}

void write_file(const std::string& relative, const std::string& content) {
  std::ofstream(root_path(relative), std::ios::binary | std::ios::trunc) << content;
}

void make_dirs(const std::string& relative) { fs::create_directories(root_path(relative)); }

void remove_path(const std::string& relative) { fs::remove_all(root_path(relative)); }

void make_symlink(const std::string& target, const std::string& relative) {
  fs::create_symlink(target, root_path(relative));
}

bool path_exists(const std::string& relative) { return fs::exists(fs::symlink_status(root_path(relative))); }

std::vector<std::string> list_dir(const std::string& relative) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_path(relative)))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void install_corvid() {
#ifdef VELKARD_TEST_EMULATOR
  // The kernel runs another architecture's program only through the
  // emulator, so the daemon execs a script that hands over to it.
  const std::string path = root_path("/system/xbin/corvid");
  std::ofstream(path, std::ios::trunc) << "#!/bin/sh\nexec " VELKARD_TEST_EMULATOR " " VELKARD_FAKE_CORVID "\n";
  fs::permissions(path, fs::perms::owner_all);
#else
  copy_over(VELKARD_FAKE_CORVID, "/system/xbin/corvid");
#endif
}

void install_security_library(SecurityLibrary library) {
  switch (library) {
    case SecurityLibrary::kMissing: fs::remove(root_path("/system/lib/libkswsec.so")); break;
    case SecurityLibrary::kWithEntry: copy_over(VELKARD_FAKE_KSWSEC, "/system/lib/libkswsec.so"); break;
    case SecurityLibrary::kWithoutEntry: copy_over(VELKARD_FAKE_KSWSEC_NOENTRY, "/system/lib/libkswsec.so"); break;
  }
}

void set_clock(int second) {
  // Write then rename, so the daemon never reads a half-written number.
  std::string next = std::string(kTestClockFile) + ".next";
  std::ofstream(next, std::ios::trunc) << second << "\n";
  fs::rename(next, kTestClockFile);
}

void clear_clock() { fs::remove(kTestClockFile); }

DaemonRun::DaemonRun(const DaemonOptions& options) {
  prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    // The three standard descriptors and no other, as init starts it, so
    // that a descriptor limit leaves the daemon a known number of its own.
    close_range(3, ~0U, 0);
    umask(options.umask);
    for (const std::string& variable : options.environment) putenv(const_cast<char*>(variable.c_str()));
    if (options.descriptor_limit > 0) {
      const rlimit limit{static_cast<rlim_t>(options.descriptor_limit), static_cast<rlim_t>(options.descriptor_limit)};
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
    }
    if (options.fail_fork) deny_process_fork();
    exec_daemon({});
  }
  close(out[1]);
  out_fd_ = out[0];
}

ProgramRun run_daemon_to_exit(const std::vector<std::string>& args, const char* out_path) {
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int out_fd = out_path != nullptr ? open(out_path, O_WRONLY) : out[1];
    if (out_fd < 0) _exit(127);
    dup2(out_fd, 1);
    dup2(err[1], 2);
    exec_daemon(args);
  }
  close(out[1]);
  close(err[1]);

  ProgramRun run;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  int open_ends = 2;
  auto end = std::chrono::steady_clock::now() + kGenerousWait;
  while (open_ends > 0) {
    auto left = std::chrono::duration_cast<milliseconds>(end - std::chrono::steady_clock::now());
    int ready = left.count() > 0 ? poll(fds, 2, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        texts[i]->append(buf, static_cast<size_t>(got));
      } else {
        fds[i].fd = -1;
        --open_ends;
      }
    }
  }
  if (open_ends > 0) kill(pid, SIGKILL);  // still running: it went on to start the daemon
  int status = 0;
  waitpid(pid, &status, 0);
  end_session(pid);
  run.exited = open_ends == 0 && WIFEXITED(status);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  close(out[0]);
  close(err[0]);
  return run;
}

DaemonRun::~DaemonRun() {
  if (pid_ > 0) {
    if (exit_status_ < 0) stop();
    end_session(pid_);
  }
  // What is left in the pipe, now that every writer has ended.
  for (size_t before = std::string::npos; log_.size() != before;) {
    before = log_.size();
    read_more(milliseconds(0));
  }
  if (out_fd_ >= 0) close(out_fd_);
  EXPECT_EQ(log_.find("Sanitizer"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("runtime error"), std::string::npos) << log_;
}

void DaemonRun::stop() {
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  kill(pid_, SIGTERM);
  pollfd gone{pidfd, POLLIN, 0};
  bool ended = pidfd >= 0 && poll(&gone, 1, static_cast<int>(kGenerousWait.count())) == 1;
  if (pidfd >= 0) close(pidfd);
  if (!ended) kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the daemon did not exit on SIGTERM; status " << status;
}

int DaemonRun::exit_status(milliseconds wait) {
  if (exit_status_ >= 0) return exit_status_;
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  pollfd gone{pidfd, POLLIN, 0};
  bool ended = pidfd >= 0 && poll(&gone, 1, static_cast<int>(wait.count())) == 1;
  if (pidfd >= 0) close(pidfd);
  int status = 0;
  if (ended && waitpid(pid_, &status, 0) == pid_) exit_status_ = status;
  return exit_status_;
}

bool DaemonRun::read_more(milliseconds timeout) {
  pollfd pfd{out_fd_, POLLIN, 0};
  int ready = poll(&pfd, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) return ready == 0 || errno == EINTR;
  char buf[4096];
  ssize_t got = read(out_fd_, buf, sizeof buf);
  if (got <= 0) return false;  // the daemon and everything it started have gone
  log_.append(buf, static_cast<size_t>(got));
  return true;
}

bool DaemonRun::read_until(const std::function<bool()>& seen, milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!seen()) {
    auto left = std::chrono::duration_cast<milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !read_more(left)) return false;
  }
  return true;
}

bool DaemonRun::wait_for(const std::string& text, int times, milliseconds deadline) {
  return read_until([&] { return count(text) >= times; }, deadline);
}

bool DaemonRun::wait_for_after(const std::string& mark, const std::string& text, milliseconds deadline) {
  return read_until(
      [&] {
        size_t at = log_.find(mark);
        return at != std::string::npos && log_.find(text, at + mark.size()) != std::string::npos;
      },
      deadline);
}

int DaemonRun::count(const std::string& text) const {
  int n = 0;
  for (size_t at = log_.find(text); at != std::string::npos; at = log_.find(text, at + 1)) ++n;
  return n;
}

std::string DaemonRun::line_with(const std::string& text) const {
  size_t at = log_.find(text);
  if (at == std::string::npos) return "";
  size_t begin = log_.rfind('\n', at);
  begin = begin == std::string::npos ? 0 : begin + 1;
  size_t end = log_.find('\n', at);
  return log_.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::vector<long> DaemonRun::numbers_after(const std::string& prefix) const {
  std::vector<long> numbers;
  for (size_t at = log_.find(prefix); at != std::string::npos; at = log_.find(prefix, at + 1))
    numbers.push_back(strtol(log_.c_str() + at + prefix.size(), nullptr, 10));
  return numbers;
}

std::vector<pid_t> DaemonRun::corvid_starts() const {
  std::vector<pid_t> pids;
  for (long pid : numbers_after("corvid: started pid=")) pids.push_back(static_cast<pid_t>(pid));
  return pids;
}

void DaemonRun::nudge() const { kill(pid_, SIGCHLD); }

bool DaemonRun::settle() {
  // Every wake-up logged before the service printed its start line is
  // already in the log, since the daemon wrote it before the fork.
  int wakes = count("receive signal in ");
  nudge();
  return wait_for("receive signal in ", wakes + 1);
}

std::string supervision_fault(DaemonRun& daemon, std::chrono::steady_clock::time_point deadline) {
  const std::string started = "corvid: started pid=";
  // Past the deadline still a moment to read what the run has written.
  auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
  if (daemon.wait_for(started, 2, std::max(left, milliseconds(1000)))) return "";
  const int status = daemon.exit_status(milliseconds(1000));
  const std::string starts = "corvid started " + std::to_string(daemon.count(started)) + " times";
  if (status < 0) return starts + ", and the daemon runs on";
  if (!WIFEXITED(status)) return starts + ", and the daemon was killed by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) == 0) return starts + ", and the daemon exited 0";
  for (const char* cause : {"start-up failed: ", "create thread to sevice failed: "}) {
    if (daemon.count(cause) > 0) return "";
  }
  return starts + ", and the daemon exited " + std::to_string(WEXITSTATUS(status)) + " with no cause logged";
}

}  // namespace velkard_test
