// Loads the built module by path, as the audio service does.
#include "module.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

const LoadedModule& loaded_module() {
  // Loaded once, on the first call. The library is never closed, so the pointers stay valid until
  // the program ends.
  static const LoadedModule module = [] {
    // RTLD_NOW resolves functions at load time, so an unresolved one fails here and not in the
    // middle of a test.
    void* dso = dlopen(USB_AUDIO_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (dso == nullptr) {
      fprintf(stderr, "%s\n", dlerror());
      abort();
    }
    auto* hmi = static_cast<hw_module_t*>(dlsym(dso, HAL_MODULE_INFO_SYM_AS_STR));
    auto* set_sleep = reinterpret_cast<void (*)(void (*)(uint64_t))>(dlsym(dso, "usb_audio_set_sleep"));
    if (hmi == nullptr || set_sleep == nullptr) {
      fprintf(stderr, "module lacks its symbols: %s\n", dlerror());
      abort();
    }
    return LoadedModule{hmi, set_sleep};
  }();
  return module;
}
