#include "log.h"
#include "security_service.h"
#include "service_supervisor.h"
#include "theme_reset.h"

#include <binder/IPCThreadState.h>
#include <binder/ProcessState.h>

#include <cstdio>
#include <cstring>

using namespace android;

namespace {

const char kUsage[] =
    "usage: velkard [--help]\n"
    "Started once by init at boot, never exits: resets the theme after a cache wipe,\n"
    "starts the security service, supervises corvid and serves binder.\n";

}  // namespace

int main(int argc, char** argv) {
  // init passes nothing. Any word but --help is a mistake, refused before
  // anything starts: a run would reset the theme and start a second
  // supervisor.
  if (argc > 1) {
    if (strcmp(argv[1], "--help") == 0) {
      fputs(kUsage, stdout);
      return 0;
    }
    const char* kind = argv[1][0] == '-' ? "option" : "argument";
    fprintf(stderr, "velkard: unknown %s %s\n%s", kind, argv[1], kUsage);
    return 2;
  }
  ProcessState::self();
  reset_theme_on_cache_wipe();
  ALOGD("KSW is enabled, starting...\n");
  load_security_service();
  start_service_thread();
  ProcessState::self()->startThreadPool();
  IPCThreadState::self()->joinThreadPool(true);
  return 0;
}
