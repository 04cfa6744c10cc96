// The module's sources built into the test program itself.
#include "module.h"

#include "usb_audio_hw.h"

const LoadedModule& loaded_module() {
  static const LoadedModule module{&HMI, usb_audio_set_sleep};
  return module;
}
