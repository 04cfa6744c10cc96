/*
 * Times the supervisor's restarts by a clock that setting the wall time cannot move.
 */
#include "monotonic_clock.h"

#include "log.h"

#include <cerrno>
#include <cstring>
#include <ctime>

int monotonic_seconds() {
  timespec now;
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
    ALOGE("clock_gettime(CLOCK_MONOTONIC) failed: %s", strerror(errno));
    return 0;
  }
  return static_cast<int>(now.tv_sec);
}
