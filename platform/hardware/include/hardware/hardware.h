// The hardware-module record a HAL library exports, and the device record
// its open operation hands back. Only what our modules fill in is here.
#ifndef HALCYON_HARDWARE_HARDWARE_H
#define HALCYON_HARDWARE_HARDWARE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define HARDWARE_MAKE_TAG(a, b, c, d) \
  (((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d))

#define HARDWARE_MODULE_TAG HARDWARE_MAKE_TAG('H', 'W', 'M', 'T')
#define HARDWARE_DEVICE_TAG HARDWARE_MAKE_TAG('H', 'W', 'D', 'T')

// Versions are major.minor in the high and low byte.
#define HARDWARE_MAKE_API_VERSION(major, minor) ((uint16_t)((((major)&0xff) << 8) | ((minor)&0xff)))

#define HARDWARE_HAL_API_VERSION HARDWARE_MAKE_API_VERSION(1, 0)

// The symbol a loader looks up in a HAL library.
#define HAL_MODULE_INFO_SYM_AS_STR "HMI"

struct hw_module_t;
struct hw_device_t;

struct hw_module_methods_t {
  int (*open)(const struct hw_module_t* module, const char* id, struct hw_device_t** device);
};

struct hw_module_t {
  uint32_t tag;
  uint16_t module_api_version;
  uint16_t hal_api_version;
  const char* id;
  const char* name;
  const char* author;
  struct hw_module_methods_t* methods;
};

struct hw_device_t {
  uint32_t tag;
  uint32_t version;
  struct hw_module_t* module;
  int (*close)(struct hw_device_t* device);
};

#ifdef __cplusplus
}
#endif

#endif
