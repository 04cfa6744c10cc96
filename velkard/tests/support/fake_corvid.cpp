// Stands in for the supervised service: records each start, reports how it
// was started, optionally forks a child of its own, and lives as long as
// the life file says (for ever without it).
#include "tests/support/test_files.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <ctime>

int main() {
  pid_t pid = getpid();
  mode_t mask = umask(0);
  if (FILE* starts = fopen(kCorvidStartsFile, "ae")) {
    fprintf(starts, "%d\n", static_cast<int>(pid));
    fclose(starts);
  }
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  fprintf(stderr, "corvid: started pid=%d pgid=%d umask=%03o at_ms=%ld\n", static_cast<int>(pid),
          static_cast<int>(getpgid(0)), static_cast<unsigned>(mask),
          static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);

  if (access(kCorvidChildFile, F_OK) == 0) {
    pid_t child = fork();
    if (child == 0) {
      for (;;) pause();
    }
    fprintf(stderr, "corvid: child pid=%d\n", static_cast<int>(child));
  }

  long life_ms = -1;
  if (FILE* life = fopen(kCorvidLifeFile, "re")) {
    if (fscanf(life, "%ld", &life_ms) != 1) life_ms = -1;
    fclose(life);
  }
  if (life_ms < 0) {
    for (;;) pause();
  }
  timespec span{life_ms / 1000, (life_ms % 1000) * 1000000};
  while (nanosleep(&span, &span) != 0) {}
  return 0;
}
