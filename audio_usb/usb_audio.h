// The module's own records: one device and the output streams it opened.
#ifndef HALCYON_AUDIO_USB_USB_AUDIO_H
#define HALCYON_AUDIO_USB_USB_AUDIO_H

#include <hardware/audio.h>
#include <tinyalsa/pcm.h>

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#define LOG_TAG "usb_audio_hw"

struct usb_audio_device {
  struct audio_hw_device hw_device;
  pthread_mutex_t lock;
  // Streams not yet closed. The record outlives adev_close until the last
  // of them is closed, so none is left pointing at freed memory.
  int open_streams;
  bool closed;
};

struct usb_stream_out {
  struct audio_stream_out stream;
  pthread_mutex_t lock;  // taken after the device's lock, never before
  struct pcm* pcm;
  bool standby;  // true while no PCM is open
  struct usb_audio_device* dev;
  // This stream's own configuration and routing: another stream opening
  // or changing its parameters never touches a stream that is playing.
  struct pcm_config config;
  int card;    // ALSA card, -1 unset; written under the device's lock
  int device;  // ALSA device, -1 unset; written under the device's lock
  // A run of failed writes is under way; only its first is logged.
  bool failing;
};

static_assert(std::is_standard_layout_v<usb_audio_device> && offsetof(usb_audio_device, hw_device) == 0);
static_assert(std::is_standard_layout_v<usb_stream_out> && offsetof(usb_stream_out, stream) == 0);
#if UINTPTR_MAX == UINT32_MAX
// The module record and the device header as the device's 32-bit audio
// service reads them; an x86_64 build differs only by its 8-byte pointers.
static_assert(offsetof(hw_module_t, module_api_version) == 4 && offsetof(hw_module_t, hal_api_version) == 6 &&
              offsetof(hw_module_t, id) == 8 && offsetof(hw_module_t, name) == 12 &&
              offsetof(hw_module_t, author) == 16 && offsetof(hw_module_t, methods) == 20);
static_assert(offsetof(hw_device_t, version) == 4 && offsetof(hw_device_t, module) == 8 &&
              offsetof(hw_device_t, close) == 12 && offsetof(audio_hw_device, init_check) == 16);
#endif

// Fills the operation table of a zeroed stream.
void out_fill_operations(usb_stream_out* out);
int out_standby(struct audio_stream* stream);

#endif
