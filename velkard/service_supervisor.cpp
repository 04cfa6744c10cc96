#include "service_supervisor.h"

#include "log.h"
#include "monotonic_clock.h"
#include "paths.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// name, executable path, end of the argument vector
const char* const builtin_service[3] = {"corvid", kCorvidPath, nullptr};

list_declare(service_list);

// Clock second at which the earliest deferred start is due; 0 for none.
int process_needs_restart = 0;

// The SIGCHLD handler reads the write end from any thread.
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free int");
std::atomic<int> signal_write_fd{-1};
std::atomic<int> signal_read_fd{-1};

SecondsClock clock_now = monotonic_seconds;

void defer_start_until(int due) {
  if (process_needs_restart == 0 || process_needs_restart > due) process_needs_restart = due;
}

// Gives false, logged, when the record or its name cannot be allocated; the
// supervisor then tries again after the restart period.
bool register_service(const char* const definition[3]) {
  auto* svc = static_cast<service_record*>(calloc(1, sizeof(service_record)));
  char* name = svc == nullptr ? nullptr : strdup(definition[0]);
  if (name == nullptr) {
    ALOGE("out of memory");
    free(svc);
    return false;
  }
  svc->name = name;
  svc->flags = SERVICE_RESTARTING;
  svc->args[0] = definition[1];
  svc->args[1] = definition[2];
  list_add_tail(&service_list, &svc->slist);
  ALOGI("add service %s success!", svc->name);
  return true;
}

// Runs in the forked child, so only async-signal-safe calls until exec. The
// child leads its own process group, so that the group kill after its exit
// reaches its own children and nothing else.
[[noreturn]] void exec_service(const service_record* svc, int report_fd) {
  umask(077);
  setpgid(0, 0);
  execv(svc->args[0], const_cast<char* const*>(svc->args));
  int error = errno;
  if (report_fd >= 0) {
    ssize_t written = write(report_fd, &error, sizeof error);
    (void)written;
  }
  _exit(127);
}

// The child's report closes unwritten on a good exec and carries errno when
// the exec failed. Gives that errno, or 0.
int read_exec_report(int report_fd) {
  if (report_fd < 0) return 0;
  int error = 0;
  ssize_t got;
  do {
    got = read(report_fd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// What start-up could not make (the service's record, the signal socket) is
// tried again every restart period. Without the socket no exit wakes the
// loop, so it wakes at least that often and reaps on every wake.
void supervise() {
  bool registered = false;
  int retry_at = 0;  // clock second of the next try at what is missing
  pollfd ufds[1];
  int nr_fds = 0;
  for (;;) {
    process_needs_restart = 0;
    bool complete = registered && get_signal_read_fd() >= 0;
    if (!complete && clock_now() >= retry_at) {
      if (!registered) registered = register_service(builtin_service);
      if (get_signal_read_fd() < 0) setup_signal_socket();
      complete = registered && get_signal_read_fd() >= 0;
      retry_at = clock_now() + kServiceRestartPeriod;
    }
    if (!complete) defer_start_until(retry_at);
    for_each_service_with_flags(SERVICE_RESTARTING, service_start);

    if (nr_fds == 0 && get_signal_read_fd() >= 0) {
      ufds[0].fd = get_signal_read_fd();
      ufds[0].events = POLLIN;
      ufds[0].revents = 0;
      nr_fds = 1;
    }

    int timeout = -1;
    if (process_needs_restart != 0) {
      timeout = (process_needs_restart - clock_now()) * 1000;
      if (timeout < 0) timeout = 0;
      ALOGI("process_needs_restart, timeout %d", timeout);
    }

    int nr = poll(ufds, static_cast<nfds_t>(nr_fds), timeout);
    ALOGI("receive signal in %d", nr);
    if (nr_fds == 0) {
      for_each_service(reap_service);
      continue;
    }
    if (nr <= 0) continue;
    for (int i = 0; i < nr_fds; ++i) {
      if (ufds[i].revents == POLLIN && ufds[i].fd == get_signal_read_fd()) handle_signal();
    }
  }
}

}  // namespace

int start_service_thread() {
  pthread_t thread;
  int error = pthread_create(&thread, nullptr, service_thread_main, nullptr);
  if (error != 0) {
    ALOGE("create thread to sevice failed: %s", strerror(error));
    return -1;
  }
  return 0;
}

void* service_thread_main(void*) {
  // The service gets a private mask at fork; the daemon creates nothing
  // on disk from here on.
  umask(0);
  clock_now = supervisor_clock();
  supervise();
  return nullptr;
}

void service_start(service_record* svc) {
  if (svc->start_time + kServiceRestartPeriod > clock_now()) {
    defer_start_until(svc->start_time + kServiceRestartPeriod);
    return;
  }

  svc->flags &= ~SERVICE_RESTARTING;
  ALOGW("service start entry  '%s', flag :%x", svc->name, svc->flags);
  svc->start_time = 0;
  svc->flags &= ~SERVICE_DISABLED;

  struct stat st;
  if (stat(svc->args[0], &st) != 0) {
    ALOGE("cannot find '%s', disabling '%s'", svc->args[0], svc->name);
    svc->flags |= SERVICE_DISABLED;
    return;
  }

  ALOGW("starting '%s'", svc->name);
  int report[2] = {-1, -1};
  if (pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;
  pid_t pid = fork();
  if (pid == 0) exec_service(svc, report[1]);
  int fork_error = errno;
  // The start time is the fork's, not the end of the child's exec.
  int forked_at = clock_now();
  if (report[1] >= 0) close(report[1]);

  if (pid < 0) {
    ALOGE("failed to start '%s': %s", svc->name, strerror(fork_error));
    svc->pid = 0;
    // Try again once the restart period has passed.
    svc->start_time = forked_at;
    svc->flags |= SERVICE_RESTARTING;
    defer_start_until(svc->start_time + kServiceRestartPeriod);
  } else {
    int exec_error = read_exec_report(report[0]);
    if (exec_error != 0) ALOGE("cannot execv('%s'): %s", svc->args[0], strerror(exec_error));
    svc->pid = pid;
    svc->start_time = forked_at;
    svc->flags |= SERVICE_RUNNING;
  }
  if (report[0] >= 0) close(report[0]);
}

void reap_service(service_record* svc) {
  if (svc->pid <= 0) return;
  int status = 0;
  pid_t pid;
  do {
    pid = waitpid(svc->pid, &status, WNOHANG);
  } while (pid < 0 && errno == EINTR);
  if (pid <= 0) return;

  ALOGI("waitpid returned pid %d, status = %08x because:%s", pid, static_cast<unsigned>(status), strerror(errno));
  ALOGI("process '%s', pid %d exited", svc->name, pid);
  kill(-pid, SIGKILL);
  ALOGW("process '%s' killing any children in process group", svc->name);

  svc->pid = 0;
  svc->flags &= ~SERVICE_RUNNING;
  svc->flags |= SERVICE_RESTARTING;
}

void on_sigchld(int signal_number) {
  int saved_errno = errno;
  unsigned char byte = static_cast<unsigned char>(signal_number);
  // A byte that does not fit is dropped: every wake-up reaps everything.
  ssize_t written = write(signal_write_fd.load(std::memory_order_relaxed), &byte, 1);
  (void)written;
  errno = saved_errno;
}

void setup_signal_socket() {
  struct sigaction act;
  memset(&act, 0, sizeof act);
  act.sa_handler = on_sigchld;
  act.sa_flags = SA_NOCLDSTOP;
  sigemptyset(&act.sa_mask);
  sigaction(SIGCHLD, &act, nullptr);

  int s[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, s) == 0) {
    signal_write_fd = s[0];
    signal_read_fd = s[1];
  } else {
    ALOGE("socketpair failed: %s", strerror(errno));
  }
  // Reap anything that exited before the handler was in place.
  handle_signal();
}

void handle_signal() {
  char buf[32];
  ssize_t got = read(get_signal_read_fd(), buf, sizeof buf);
  (void)got;
  for_each_service(reap_service);
}

void for_each_service(void (*func)(service_record*)) {
  listnode* node;
  list_for_each(node, &service_list) { func(node_to_item(node, service_record, slist)); }
}

void for_each_service_with_flags(uint32_t mask, void (*func)(service_record*)) {
  listnode* node;
  list_for_each(node, &service_list) {
    service_record* svc = node_to_item(node, service_record, slist);
    if (svc->flags & mask) func(svc);
  }
}

int get_signal_read_fd() { return signal_read_fd; }
