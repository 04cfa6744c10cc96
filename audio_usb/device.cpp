// The module record and the device: opening it, its mostly empty
// operations, and opening and closing output streams.
#include "usb_audio.h"
#include "usb_audio_hw.h"

#include <android/log.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The cast relies on hw_device sitting at the very start of usb_audio_device. adev_close casts
// straight from hw_device_t, so common has to stay first inside it as well.
usb_audio_device* to_device(const audio_hw_device* dev) {
  return reinterpret_cast<usb_audio_device*>(const_cast<audio_hw_device*>(dev));
}

// Reached from adev_close or from the closing of the last stream, whichever comes later, and only
// after the lock has been released.
void free_device(usb_audio_device* adev) {
  pthread_mutex_destroy(&adev->lock);
  free(adev);
}

// Streams keep a pointer to the device, so closing it while some are open only marks it closed;
// the last adev_close_output_stream then frees it.
int adev_close(hw_device_t* device) {
  auto* adev = reinterpret_cast<usb_audio_device*>(device);
  pthread_mutex_lock(&adev->lock);
  adev->closed = true;
  // Decided under the lock and kept in a local: with streams still open, another thread may free
  // the device as soon as the lock is released, so adev must not be read after that.
  bool last = adev->open_streams == 0;
  pthread_mutex_unlock(&adev->lock);
  if (last) {
    free_device(adev);
  }
  return 0;
}

int adev_init_check(const audio_hw_device*) { return 0; }

int adev_set_voice_volume(audio_hw_device*, float) { return -ENOSYS; }

int adev_set_master_volume(audio_hw_device*, float) { return -ENOSYS; }

int adev_set_mode(audio_hw_device*, audio_mode_t) { return 0; }

int adev_set_mic_mute(audio_hw_device*, bool) { return -ENOSYS; }

int adev_get_mic_mute(const audio_hw_device*, bool*) { return -ENOSYS; }

// Reports success without reading the text; routing is set on each stream through
// out_set_parameters.
int adev_set_parameters(audio_hw_device*, const char*) { return 0; }

// The caller owns the string and frees it, hence a heap copy rather than a literal.
char* adev_get_parameters(const audio_hw_device*, const char*) { return strdup(""); }

size_t adev_get_input_buffer_size(const audio_hw_device*, const audio_config*) { return 0; }

bool is_supported_mask(audio_channel_mask_t mask) {
  return mask == AUDIO_CHANNEL_OUT_STEREO || mask == AUDIO_CHANNEL_OUT_5POINT1;
}

// Fills the fields the caller left to us, then refuses what the stream
// cannot play, writing a config it can play in their place.
int complete_config(audio_config* config) {
  if (config->format == AUDIO_FORMAT_DEFAULT) {
    config->format = AUDIO_FORMAT_PCM_16_BIT;
    __android_log_print(ANDROID_LOG_WARN, LOG_TAG, "config->format = %08x", config->format);
  }
  if (config->channel_mask == 0) {
    config->channel_mask = pcm_config.channels == 6 ? AUDIO_CHANNEL_OUT_5POINT1 : AUDIO_CHANNEL_OUT_STEREO;
    __android_log_print(ANDROID_LOG_WARN, LOG_TAG, "config->channel_mask = %08x", config->channel_mask);
  }
  // The rate must not stay zero, because out_get_latency and out_write divide by it.
  if (config->sample_rate == 0) {
    config->sample_rate = pcm_config.rate;
    __android_log_print(ANDROID_LOG_WARN, LOG_TAG, "config->sample_rate = %d", config->sample_rate);
  }
  // The rate has no part in this decision; a non-zero rate is passed on as the caller gave it.
  if (config->format == AUDIO_FORMAT_PCM_16_BIT && is_supported_mask(config->channel_mask)) {
    return 0;
  }
  __android_log_print(ANDROID_LOG_WARN, LOG_TAG, "unsupported config: format %08x, channel_mask %08x", config->format,
                      config->channel_mask);
  config->format = AUDIO_FORMAT_PCM_16_BIT;
  if (!is_supported_mask(config->channel_mask)) {
    // Chooses by the number of channels asked for: 0x63f has eight bits set and becomes 5.1, 0x7
    // has three and becomes stereo.
    config->channel_mask =
        __builtin_popcount(config->channel_mask) >= 6 ? AUDIO_CHANNEL_OUT_5POINT1 : AUDIO_CHANNEL_OUT_STEREO;
  }
  return -EINVAL;
}

int adev_open_output_stream(audio_hw_device* dev, audio_io_handle_t, audio_devices_t, audio_output_flags_t,
                            audio_config* config, audio_stream_out** stream_out) {
  if (config == nullptr || stream_out == nullptr) {
    return -EINVAL;
  }
  *stream_out = nullptr;
  // Zeroed memory leaves pcm null, failing false and the operations that out_fill_operations does
  // not assign null.
  auto* out = static_cast<usb_stream_out*>(calloc(1, sizeof(usb_stream_out)));
  if (out == nullptr) {
    return -ENOMEM;
  }
  // Runs before the mutex is set up and the stream is counted, so a refusal has only the memory to
  // give back. The caller's config then holds the proposal to retry with.
  int err = complete_config(config);
  if (err != 0) {
    free(out);
    return err;
  }
  auto* adev = to_device(dev);
  out_fill_operations(out);
  pthread_mutex_init(&out->lock, nullptr);
  out->dev = adev;
  // Each stream works on its own copy, so its rate and channel count never leak into the shared
  // defaults or into another stream.
  out->config = pcm_config;
  out->config.rate = config->sample_rate;
  // Only the two supported masks get this far, so the count is 2 or 6.
  out->config.channels = static_cast<unsigned int>(__builtin_popcount(config->channel_mask));
  __android_log_print(ANDROID_LOG_INFO, LOG_TAG,
                      "adev_open_output_stream pcm_config.rate = %d, pcm_config.channels = %d", out->config.rate,
                      out->config.channels);
  // The first write finds the stream in standby and opens the PCM then.
  out->standby = true;
  // Zero is a valid card and device number, so unset needs a negative value; play refuses to open
  // while either is negative.
  out->card = -1;
  out->device = -1;

  pthread_mutex_lock(&adev->lock);
  adev->open_streams++;
  pthread_mutex_unlock(&adev->lock);
  *stream_out = &out->stream;
  return 0;
}

void adev_close_output_stream(audio_hw_device*, audio_stream_out* stream) {
  if (stream == nullptr) {
    return;
  }
  // Closes the PCM if it is open. It takes both the device and the stream lock, so it has to run
  // before the mutex is destroyed and the stream freed.
  out_standby(&stream->common);
  auto* out = reinterpret_cast<usb_stream_out*>(stream);
  usb_audio_device* adev = out->dev;
  pthread_mutex_destroy(&out->lock);
  free(out);

  pthread_mutex_lock(&adev->lock);
  // The decrement comes first so that it happens whether or not the device is closed. With two
  // streams on a closed device the count goes 2, 1, 0 and only the second call frees it; on an
  // open device, adev_close does that later.
  bool last = --adev->open_streams == 0 && adev->closed;
  pthread_mutex_unlock(&adev->lock);
  if (last) {
    free_device(adev);
  }
}

int adev_open_input_stream(audio_hw_device*, audio_io_handle_t, audio_devices_t, audio_config*, audio_stream_in**) {
  return -ENOSYS;
}

void adev_close_input_stream(audio_hw_device*, audio_stream_in*) {}

int adev_dump(const audio_hw_device*, int) { return 0; }

int adev_open(const hw_module_t* module, const char* name, hw_device_t** device) {
  // The null test on name has to precede strcmp.
  if (name == nullptr || strcmp(name, AUDIO_HARDWARE_INTERFACE) != 0 || device == nullptr) {
    return -EINVAL;
  }
  // Zeroing also starts the device with no open streams and not yet closed.
  auto* adev = static_cast<usb_audio_device*>(calloc(1, sizeof(usb_audio_device)));
  if (adev == nullptr) {
    return -ENOMEM;
  }
  pthread_mutex_init(&adev->lock, nullptr);

  audio_hw_device& hw = adev->hw_device;
  hw.common.tag = HARDWARE_DEVICE_TAG;
  hw.common.version = AUDIO_DEVICE_API_VERSION_2_0;
  hw.common.module = const_cast<hw_module_t*>(module);
  hw.common.close = adev_close;
  hw.init_check = adev_init_check;
  hw.set_voice_volume = adev_set_voice_volume;
  hw.set_master_volume = adev_set_master_volume;
  hw.set_mode = adev_set_mode;
  hw.set_mic_mute = adev_set_mic_mute;
  hw.get_mic_mute = adev_get_mic_mute;
  hw.set_parameters = adev_set_parameters;
  hw.get_parameters = adev_get_parameters;
  hw.get_input_buffer_size = adev_get_input_buffer_size;
  hw.open_output_stream = adev_open_output_stream;
  hw.close_output_stream = adev_close_output_stream;
  hw.open_input_stream = adev_open_input_stream;
  hw.close_input_stream = adev_close_input_stream;
  hw.dump = adev_dump;

  *device = &hw.common;
  return 0;
}

hw_module_methods_t usb_audio_module_methods = {adev_open};

}  // namespace

extern "C" {

// Starting values that each new stream copies before putting in its own rate and channels. Four
// periods of 1024 frames make 4096 frames, about 92 ms at 44100 Hz.
struct pcm_config pcm_config = {
    2,                  // channels
    44100,              // rate
    1024,               // period_size, frames
    4,                  // period_count
    PCM_FORMAT_S16_LE,  // format
    0,                  // start_threshold
    0,                  // stop_threshold
    0,                  // silence_threshold
    0,                  // avail_min
};

// The loader finds this record by its symbol name, so it needs C linkage and must stay outside the
// unnamed namespace.
struct hw_module_t HMI = {
    HARDWARE_MODULE_TAG,    AUDIO_MODULE_API_VERSION_0_1, HARDWARE_HAL_API_VERSION,  AUDIO_HARDWARE_MODULE_ID,
    "KVX USB audio HW HAL", "The Halcyon audio team",     &usb_audio_module_methods,
};

}  // extern "C"
