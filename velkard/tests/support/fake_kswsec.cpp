// A security library with its entry: leaves a mark that it was called.
#include "tests/support/test_files.h"

#include <cstdio>

extern "C" int startSecurityService() {
  if (FILE* mark = fopen(kSecurityStartedFile, "we")) fclose(mark);
  return 0;
}
