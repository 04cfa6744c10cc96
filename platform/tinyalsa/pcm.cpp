// The PCM front: argument checks and error text, then the current backend.
#include <tinyalsa/pcm.h>
#include <tinyalsa/pcm_backend.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct pcm {
  // Kept per PCM, so that writes and the close go to the backend whose open made the handle, even
  // after pcm_set_backend installs another.
  const pcm_backend* backend;
  void* handle;  // null unless the backend opened it
  char error[128];
};

namespace {

std::atomic<const pcm_backend*> current_backend{&pcm_alsa_backend};

}  // namespace

extern "C" const pcm_backend* pcm_set_backend(const pcm_backend* backend) {
  return current_backend.exchange(backend != nullptr ? backend : &pcm_alsa_backend);
}

extern "C" pcm* pcm_open(unsigned int card, unsigned int device, unsigned int flags, const pcm_config* config) {
  // Zeroed memory means a null handle and empty error text, so a refusal below only has to fill in
  // the text to leave a PCM that is not ready.
  auto* p = static_cast<pcm*>(calloc(1, sizeof(pcm)));
  if (p == nullptr) {
    return nullptr;
  }
  p->backend = current_backend.load();
  if (config == nullptr) {
    snprintf(p->error, sizeof p->error, "no configuration for hw:%u,%u", card, device);
  } else if (flags != PCM_OUT) {
    snprintf(p->error, sizeof p->error, "hw:%u,%u: only playback is supported", card, device);
  } else {
    int err = p->backend->open(card, device, flags, config, &p->handle, p->error, sizeof p->error);
    if (err < 0) {
      // A backend may have set the handle before it failed; clearing it keeps pcm_is_ready false
      // and pcm_close from handing it back.
      p->handle = nullptr;
      // The backend's own text wins; the errno is spelled out only when it left none.
      if (p->error[0] == '\0') {
        snprintf(p->error, sizeof p->error, "hw:%u,%u: %s", card, device, strerror(-err));
      }
    }
  }
  return p;
}

extern "C" int pcm_is_ready(const pcm* p) { return p != nullptr && p->handle != nullptr; }

extern "C" const char* pcm_get_error(const pcm* p) { return p != nullptr ? p->error : "out of memory"; }

extern "C" int pcm_write(pcm* p, const void* data, unsigned int count) {
  // Covers a null PCM as well as a refused one, so p can be followed below.
  if (!pcm_is_ready(p)) {
    return -EBADF;
  }
  if (data == nullptr && count > 0) {
    return -EINVAL;
  }
  return p->backend->write(p->handle, data, count, p->error, sizeof p->error);
}

extern "C" int pcm_close(pcm* p) {
  if (p == nullptr) {
    return -EINVAL;
  }
  if (p->handle != nullptr) {
    p->backend->close(p->handle);
  }
  free(p);
  return 0;
}
