// The seam under the PCM API: the ALSA backend plays on hardware, tests
// install one that records instead.
#ifndef HALCYON_TINYALSA_PCM_BACKEND_H
#define HALCYON_TINYALSA_PCM_BACKEND_H

#include <stddef.h>

#include <tinyalsa/pcm.h>

#ifdef __cplusplus
extern "C" {
#endif

struct pcm_backend {
  // 0 and *handle set, or a negative errno with the reason in error.
  int (*open)(unsigned int card, unsigned int device, unsigned int flags, const struct pcm_config* config,
              void** handle, char* error, size_t error_size);
  // 0, or a negative errno with the reason in error.
  int (*write)(void* handle, const void* data, unsigned int count, char* error, size_t error_size);
  void (*close)(void* handle);
};

extern const struct pcm_backend pcm_alsa_backend;

// Backend for PCMs opened from now on; NULL brings back ALSA. Gives the
// previous one. PCMs already open keep the backend they were opened with.
const struct pcm_backend* pcm_set_backend(const struct pcm_backend* backend);

#ifdef __cplusplus
}
#endif

#endif
