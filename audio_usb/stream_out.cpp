// An output stream: its own PCM configuration and routing, and the write
// path that opens the PCM on demand and paces the caller when it cannot play.
#include "usb_audio.h"
#include "usb_audio_hw.h"

#include <android/log.h>
#include <cutils/str_parms.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// usleep need not take a second or more.
void real_sleep(uint64_t usec) {
  constexpr uint64_t kMaxStep = 999999;
  while (usec > 0) {
    uint64_t step = std::min(usec, kMaxStep);
    usleep(static_cast<useconds_t>(step));
    usec -= step;
  }
}

std::atomic<void (*)(uint64_t)> pause_for{real_sleep};

usb_stream_out* to_out(const audio_stream* stream) {
  return reinterpret_cast<usb_stream_out*>(const_cast<audio_stream*>(stream));
}

usb_stream_out* to_out(const audio_stream_out* stream) {
  return reinterpret_cast<usb_stream_out*>(const_cast<audio_stream_out*>(stream));
}

void lock_device_then_stream(usb_stream_out* out) {
  pthread_mutex_lock(&out->dev->lock);
  pthread_mutex_lock(&out->lock);
}

void unlock_stream_then_device(usb_stream_out* out) {
  pthread_mutex_unlock(&out->lock);
  pthread_mutex_unlock(&out->dev->lock);
}

uint32_t out_get_sample_rate(const audio_stream* stream) { return to_out(stream)->config.rate; }

int out_set_sample_rate(audio_stream*, uint32_t) { return 0; }

audio_channel_mask_t out_get_channels(const audio_stream* stream) {
  return to_out(stream)->config.channels == 6 ? AUDIO_CHANNEL_OUT_5POINT1 : AUDIO_CHANNEL_OUT_STEREO;
}

audio_format_t out_get_format(const audio_stream*) { return AUDIO_FORMAT_PCM_16_BIT; }

size_t frame_size(const audio_stream* stream) {
  size_t bytes_per_sample = out_get_format(stream) == AUDIO_FORMAT_PCM_16_BIT ? 2 : 1;
  return bytes_per_sample * static_cast<size_t>(__builtin_popcount(out_get_channels(stream)));
}

size_t out_get_buffer_size(const audio_stream* stream) {
  return to_out(stream)->config.period_size * frame_size(stream);
}

int out_set_format(audio_stream*, audio_format_t) { return 0; }

int out_dump(const audio_stream*, int) { return 0; }

// atoi for the numbers that fit an int; others saturate instead of
// overflowing.
int to_int(const char* text) {
  long value = strtol(text, nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Routing keys and the field each sets; an "ext_" key comes later, so it
// wins over the plain one.
struct RouteKey {
  const char* key;
  int usb_stream_out::*field;
};
constexpr RouteKey kRouteKeys[] = {
    {"card", &usb_stream_out::card},
    {"device", &usb_stream_out::device},
    {"ext_card", &usb_stream_out::card},
    {"ext_device", &usb_stream_out::device},
};

// Takes effect at the next open of the PCM, after a standby.
int out_set_parameters(audio_stream* stream, const char* kv_pairs) {
  if (kv_pairs == nullptr) {
    return -EINVAL;
  }
  str_parms* parms = str_parms_create_str(kv_pairs);
  if (parms == nullptr) {
    return -ENOMEM;
  }
  usb_stream_out* out = to_out(stream);
  pthread_mutex_lock(&out->dev->lock);
  for (const auto& route : kRouteKeys) {
    char value[32];
    if (str_parms_get_str(parms, route.key, value, sizeof value) >= 0) {
      out->*route.field = to_int(value);
    }
  }
  __android_log_print(ANDROID_LOG_INFO, LOG_TAG, "card = %d, device = %d", out->card, out->device);
  pthread_mutex_unlock(&out->dev->lock);
  str_parms_destroy(parms);
  return 0;
}

char* out_get_parameters(const audio_stream*, const char*) { return strdup(""); }

int out_add_audio_effect(const audio_stream*, effect_handle_t) { return 0; }

int out_remove_audio_effect(const audio_stream*, effect_handle_t) { return 0; }

uint32_t out_get_latency(const audio_stream_out* stream) {
  const struct pcm_config& config = to_out(stream)->config;
  return config.period_size * config.period_count * 1000 / config.rate;
}

int out_set_volume(audio_stream_out*, float, float) { return -ENOSYS; }

// Logs the first failure of a run; the rest of the run stays quiet.
void log_failure(usb_stream_out* out, const char* what, const char* error) {
  if (!out->failing) {
    __android_log_print(ANDROID_LOG_ERROR, LOG_TAG, "%s failed: %s", what, error);
  }
  out->failing = true;
}

// Closes the PCM so that the next write opens it again: a card that was
// pulled out and plugged back in plays on.
void close_pcm(usb_stream_out* out) {
  pcm_close(out->pcm);
  out->pcm = nullptr;
  out->standby = true;
}

// Under both locks. False when nothing could be played.
bool play(usb_stream_out* out, const void* buffer, size_t bytes) {
  if (out->standby) {
    if (out->card < 0 || out->device < 0) {
      return false;
    }
    out->pcm =
        pcm_open(static_cast<unsigned int>(out->card), static_cast<unsigned int>(out->device), PCM_OUT, &out->config);
    if (!pcm_is_ready(out->pcm)) {
      log_failure(out, "pcm_open()", pcm_get_error(out->pcm));
      close_pcm(out);
      return false;
    }
    out->standby = false;
  }
  // pcm_write counts in unsigned int; larger buffers go in whole frames.
  const size_t max_step = UINT_MAX - UINT_MAX % frame_size(&out->stream.common);
  const auto* data = static_cast<const uint8_t*>(buffer);
  for (size_t done = 0; done < bytes;) {
    size_t step = std::min(bytes - done, max_step);
    if (pcm_write(out->pcm, data + done, static_cast<unsigned int>(step)) < 0) {
      log_failure(out, "pcm_write()", pcm_get_error(out->pcm));
      close_pcm(out);
      return false;
    }
    done += step;
  }
  out->failing = false;
  return true;
}

// The caller never sees a write error: what cannot be played takes as long
// as playing it would have, so the writer keeps the stream's real rate.
ssize_t out_write(audio_stream_out* stream, const void* buffer, size_t bytes) {
  if (buffer == nullptr && bytes > 0) {
    return -EINVAL;
  }
  usb_stream_out* out = to_out(stream);
  lock_device_then_stream(out);
  bool played = play(out, buffer, bytes);
  unlock_stream_then_device(out);
  if (!played) {
    uint64_t usec = uint64_t{bytes} * 1000000 / frame_size(&stream->common) / out->config.rate;
    pause_for.load()(usec);
  }
  return static_cast<ssize_t>(bytes);
}

int out_get_render_position(const audio_stream_out*, uint32_t*) { return -EINVAL; }

int out_unsupported_query(const audio_stream_out*, void*) { return -EINVAL; }

}  // namespace

int out_standby(audio_stream* stream) {
  usb_stream_out* out = to_out(stream);
  lock_device_then_stream(out);
  if (!out->standby) {
    close_pcm(out);
  }
  unlock_stream_then_device(out);
  return 0;
}

void out_fill_operations(usb_stream_out* out) {
  audio_stream_out& s = out->stream;
  s.common.get_sample_rate = out_get_sample_rate;
  s.common.set_sample_rate = out_set_sample_rate;
  s.common.get_buffer_size = out_get_buffer_size;
  s.common.get_channels = out_get_channels;
  s.common.get_format = out_get_format;
  s.common.set_format = out_set_format;
  s.common.standby = out_standby;
  s.common.dump = out_dump;
  s.common.set_parameters = out_set_parameters;
  s.common.get_parameters = out_get_parameters;
  s.common.add_audio_effect = out_add_audio_effect;
  s.common.remove_audio_effect = out_remove_audio_effect;
  s.get_latency = out_get_latency;
  s.set_volume = out_set_volume;
  s.write = out_write;
  s.get_render_position = out_get_render_position;
  s.query = out_unsupported_query;
}

extern "C" void usb_audio_set_sleep(void (*sleep)(uint64_t usec)) {
  pause_for.store(sleep != nullptr ? sleep : real_sleep);
}
