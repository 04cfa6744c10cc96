/*
 * Looks up the security library's entry by name at run time, so the daemon can start without it.
 */
#include "security_service.h"

#include "log.h"
#include "paths.h"

#include <dlfcn.h>

void load_security_service() {
  // RTLD_NOW: glibc refuses a flags word of 0.
  void* library = dlopen(kSecurityLibrary, RTLD_NOW);
  if (library == nullptr) {
    ALOGE("Failed to load libkswsec.so");
    return;
  }
  using StartSecurityService = int (*)();
  auto start = reinterpret_cast<StartSecurityService>(dlsym(library, "startSecurityService"));
  if (start == nullptr) {
    ALOGE("Failed to get startSecurityService from libkswsec.so");
    return;
  }
  // Runs on the caller's thread: main starts the supervisor only after this returns.
  start();
}
