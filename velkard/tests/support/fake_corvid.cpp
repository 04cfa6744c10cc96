// Stands in for the supervised service: records each start, reports how it
// was started, optionally forks a child of its own, and lives as long as
// the life file says (for ever without it). It allocates nothing, so that
// an allocation failure meant for the daemon, whose environment it
// inherits, cannot change it.
#include "tests/support/test_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The life file's number of ms, or -1 without one.
long life_ms() {
  int fd = open(kCorvidLifeFile, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[32] = {};
  ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  char* end = text;
  long ms = got > 0 ? strtol(text, &end, 10) : -1;
  return end == text ? -1 : ms;
}

}  // namespace

int main() {
  pid_t pid = getpid();
  mode_t mask = umask(0);
  int starts = open(kCorvidStartsFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (starts >= 0) {
    dprintf(starts, "%d\n", static_cast<int>(pid));
    close(starts);
  }
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  dprintf(STDERR_FILENO, "corvid: started pid=%d pgid=%d umask=%03o at_ms=%ld\n", static_cast<int>(pid),
          static_cast<int>(getpgid(0)), static_cast<unsigned>(mask),
          static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);

  if (access(kCorvidChildFile, F_OK) == 0) {
    pid_t child = fork();
    if (child == 0) {
      for (;;) pause();
    }
    dprintf(STDERR_FILENO, "corvid: child pid=%d\n", static_cast<int>(child));
  }

  long life = life_ms();
  if (life < 0) {
    for (;;) pause();
  }
  timespec span{life / 1000, (life % 1000) * 1000000};
  while (nanosleep(&span, &span) != 0) {}
  return 0;
}
