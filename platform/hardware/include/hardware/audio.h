// The audio HAL interface at device API 2.0: the device, its output streams
// and the stream configuration. Slots are in the order the audio service
// calls them by; a module leaves the slots it does not serve empty.
#ifndef HALCYON_HARDWARE_AUDIO_H
#define HALCYON_HARDWARE_AUDIO_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include <hardware/hardware.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AUDIO_HARDWARE_MODULE_ID "audio"
#define AUDIO_HARDWARE_INTERFACE "audio_hw_if"

#define AUDIO_MODULE_API_VERSION_0_1 HARDWARE_MAKE_API_VERSION(0, 1)
#define AUDIO_DEVICE_API_VERSION_2_0 HARDWARE_MAKE_API_VERSION(2, 0)

// Plain integer types instead of enums keep the width the same for C and C++ on both sides of the
// table.
typedef uint32_t audio_format_t;
#define AUDIO_FORMAT_DEFAULT 0u
#define AUDIO_FORMAT_PCM_16_BIT 1u

typedef uint32_t audio_channel_mask_t;
// One bit per channel: 0x3 has two bits and 0x3f six, so a 16-bit PCM frame takes 4 bytes in
// stereo and 12 in 5.1.
#define AUDIO_CHANNEL_OUT_STEREO 0x3u
#define AUDIO_CHANNEL_OUT_5POINT1 0x3fu

typedef uint32_t audio_devices_t;
typedef uint32_t audio_output_flags_t;
typedef int audio_io_handle_t;
typedef int audio_mode_t;
typedef void* effect_handle_t;

// What a caller asks of a stream; zero fields ask the module to choose.
struct audio_config {
  uint32_t sample_rate;
  audio_channel_mask_t channel_mask;
  audio_format_t format;
};

// Operations every stream has.
struct audio_stream {
  // Each slot takes the stream itself as its first argument, as C has no this pointer. A caller
  // has to test a slot before using it, since it may be null.
  uint32_t (*get_sample_rate)(const struct audio_stream* stream);
  int (*set_sample_rate)(struct audio_stream* stream, uint32_t rate);
  size_t (*get_buffer_size)(const struct audio_stream* stream);
  audio_channel_mask_t (*get_channels)(const struct audio_stream* stream);
  audio_format_t (*get_format)(const struct audio_stream* stream);
  int (*set_format)(struct audio_stream* stream, audio_format_t format);
  int (*standby)(struct audio_stream* stream);
  int (*dump)(const struct audio_stream* stream, int fd);
  audio_devices_t (*get_device)(const struct audio_stream* stream);
  int (*set_device)(struct audio_stream* stream, audio_devices_t device);
  int (*set_parameters)(struct audio_stream* stream, const char* kv_pairs);
  // The returned string is allocated for the caller, who frees it.
  char* (*get_parameters)(const struct audio_stream* stream, const char* keys);
  int (*add_audio_effect)(const struct audio_stream* stream, effect_handle_t effect);
  int (*remove_audio_effect)(const struct audio_stream* stream, effect_handle_t effect);
};

struct audio_stream_out {
  // First member, so a pointer to the stream and one to its common part have the same address and
  // can be cast to each other.
  struct audio_stream common;
  uint32_t (*get_latency)(const struct audio_stream_out* stream);
  int (*set_volume)(struct audio_stream_out* stream, float left, float right);
  // Returns the bytes taken or a negative error, hence the signed type.
  ssize_t (*write)(struct audio_stream_out* stream, const void* buffer, size_t bytes);
  int (*get_render_position)(const struct audio_stream_out* stream, uint32_t* dsp_frames);
  // Holds the place of four slots; removing or resizing it would move query to another offset and
  // break modules built separately.
  void (*reserved[4])(void);
  // A query the audio service may make; a module that cannot answer gives -EINVAL.
  int (*query)(const struct audio_stream_out* stream, void* result);
  void (*reserved_tail[2])(void);
};

// Declared only, since the device table needs no more than pointers to it.
struct audio_stream_in;

struct audio_hw_device {
  // First member, so the hw_device_t pointer that opening the module yields can be cast to this
  // type.
  struct hw_device_t common;
  int (*init_check)(const struct audio_hw_device* dev);
  int (*set_voice_volume)(struct audio_hw_device* dev, float volume);
  int (*set_master_volume)(struct audio_hw_device* dev, float volume);
  int (*set_mode)(struct audio_hw_device* dev, audio_mode_t mode);
  int (*set_mic_mute)(struct audio_hw_device* dev, bool state);
  int (*get_mic_mute)(const struct audio_hw_device* dev, bool* state);
  int (*set_parameters)(struct audio_hw_device* dev, const char* kv_pairs);
  char* (*get_parameters)(const struct audio_hw_device* dev, const char* keys);
  size_t (*get_input_buffer_size)(const struct audio_hw_device* dev, const struct audio_config* config);
  // config is not const, so a module can write back the values it chose. The stream comes back
  // through stream_out, and the int carries the status.
  int (*open_output_stream)(struct audio_hw_device* dev, audio_io_handle_t handle, audio_devices_t devices,
                            audio_output_flags_t flags, struct audio_config* config,
                            struct audio_stream_out** stream_out);
  // Ends a stream that open_output_stream gave on the same device; the stream must not be used
  // afterwards.
  void (*close_output_stream)(struct audio_hw_device* dev, struct audio_stream_out* stream_out);
  int (*open_input_stream)(struct audio_hw_device* dev, audio_io_handle_t handle, audio_devices_t devices,
                           struct audio_config* config, struct audio_stream_in** stream_in);
  void (*close_input_stream)(struct audio_hw_device* dev, struct audio_stream_in* stream_in);
  int (*dump)(const struct audio_hw_device* dev, int fd);
};

#ifdef __cplusplus
}
#endif

#endif
