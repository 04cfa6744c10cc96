// The test build ends on SIGTERM, with its coverage counters written when it
// is built for coverage, so that a test can stop it. The handler only wakes
// a thread of its own: the daemon's other threads may hold any lock then.
// Where that thread cannot be had (no descriptor, thread or memory left) the
// handler ends the daemon at once.
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#ifdef VELKARD_COVERAGE
extern "C" void __gcov_dump();
#endif

namespace {

int stop_fd = -1;  // one descriptor, so that a test's lowest limits leave the daemon its own

void on_sigterm(int) {
  if (stop_fd < 0) _exit(0);
  int saved_errno = errno;
  uint64_t one = 1;
  ssize_t written = write(stop_fd, &one, sizeof one);
  (void)written;
  errno = saved_errno;
}

void* wait_for_stop(void*) {
  uint64_t count;
  while (read(stop_fd, &count, sizeof count) < 0 && errno == EINTR) {}
#ifdef VELKARD_COVERAGE
  __gcov_dump();
#endif
  _exit(0);
}

// Before main, so before any thread of the daemon's own.
[[maybe_unused]] const bool installed = [] {
  int fd = eventfd(0, EFD_CLOEXEC);
  pthread_t thread;
  stop_fd = fd;
  if (fd >= 0 && pthread_create(&thread, nullptr, wait_for_stop, nullptr) != 0) {
    stop_fd = -1;
    close(fd);
  }
  struct sigaction act;
  memset(&act, 0, sizeof act);
  act.sa_handler = on_sigterm;
  sigemptyset(&act.sa_mask);
  return sigaction(SIGTERM, &act, nullptr) == 0;
}();

}  // namespace
