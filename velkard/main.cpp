#include "log.h"
#include "security_service.h"
#include "service_supervisor.h"
#include "theme_reset.h"

#include <binder/IPCThreadState.h>
#include <binder/ProcessState.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

using namespace android;

namespace {

const char kUsage[] =
    "usage: velkard [--help]\n"
    "Started once by init at boot, never exits: resets the theme after a cache wipe,\n"
    "starts the security service, supervises corvid and serves binder.\n";

// Exits 3 when the usage cannot be written, as the other programs do.
int print_usage() {
  if (fputs(kUsage, stdout) < 0 || fflush(stdout) != 0) {
    fprintf(stderr, "velkard: standard output: cannot write: %s\n", strerror(errno));
    return 3;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // init passes nothing, and a person asks for --help alone. Any other word
  // is a mistake, refused before anything starts: a run would reset the
  // theme and start a second supervisor.
  if (argc == 2 && strcmp(argv[1], "--help") == 0) return print_usage();
  if (argc > 1) {
    // "--help extra" names extra.
    const int k = strcmp(argv[1], "--help") == 0 ? 2 : 1;
    if (strcmp(argv[k], "--help") == 0) {
      fprintf(stderr, "velkard: --help takes no other word\n%s", kUsage);
    } else if (argv[k][0] == '\0') {
      fprintf(stderr, "velkard: an argument is empty\n%s", kUsage);
    } else {
      const char* kind = argv[k][0] == '-' ? "option" : "argument";
      fprintf(stderr, "velkard: unknown %s %s\n%s", kind, argv[k], kUsage);
    }
    return 2;
  }
  // A start-up that fails ends the daemon with a failure status, and init
  // starts it again; nothing supervised runs yet, so nothing is left behind.
  try {
    ProcessState::self();
    reset_theme_on_cache_wipe();
  } catch (const std::exception& e) {
    ALOGE("start-up failed: %s", e.what());
    return EXIT_FAILURE;
  }
  ALOGD("KSW is enabled, starting...");
  load_security_service();
  if (start_service_thread() != 0) return EXIT_FAILURE;
  ProcessState::self()->startThreadPool();
  IPCThreadState::self()->joinThreadPool(true);
  return 0;
}
