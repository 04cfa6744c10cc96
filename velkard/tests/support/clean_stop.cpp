// The test build ends on SIGTERM, with its coverage counters written when it
// is built for coverage, so that a test can stop it. The handler only wakes
// a thread of its own: the daemon's other threads may hold any lock then.
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef VELKARD_COVERAGE
extern "C" void __gcov_dump();
#endif

namespace {

int stop_fds[2] = {-1, -1};

void on_sigterm(int) {
  int saved_errno = errno;
  char byte = 0;
  ssize_t written = write(stop_fds[1], &byte, 1);
  (void)written;
  errno = saved_errno;
}

void* wait_for_stop(void*) {
  char byte;
  while (read(stop_fds[0], &byte, 1) < 0 && errno == EINTR) {}
#ifdef VELKARD_COVERAGE
  __gcov_dump();
#endif
  _exit(0);
}

// Before main, so before any thread of the daemon's own.
[[maybe_unused]] const bool installed = [] {
  pthread_t thread;
  if (pipe2(stop_fds, O_CLOEXEC) != 0 || pthread_create(&thread, nullptr, wait_for_stop, nullptr) != 0) return false;
  struct sigaction act;
  memset(&act, 0, sizeof act);
  act.sa_handler = on_sigterm;
  sigemptyset(&act.sa_mask);
  return sigaction(SIGTERM, &act, nullptr) == 0;
}();

}  // namespace
