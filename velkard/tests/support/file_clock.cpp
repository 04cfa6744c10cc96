// The test build's clock: the second written in the clock file, so that a
// test decides what time the supervisor sees. Without the file it is the
// real clock.
#include "monotonic_clock.h"
#include "tests/support/test_files.h"

#include <cstdio>

namespace {

int file_seconds() {
  FILE* file = fopen(kTestClockFile, "re");
  if (file == nullptr) return monotonic_seconds();
  int seconds = 0;
  bool ok = fscanf(file, "%d", &seconds) == 1;
  fclose(file);
  return ok ? seconds : monotonic_seconds();
}

}  // namespace

SecondsClock supervisor_clock() { return file_seconds; }
