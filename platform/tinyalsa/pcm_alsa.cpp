// Playback on an ALSA hardware PCM "hw:card,device", interleaved, blocking.
// Closing drops what is still queued, so standby never waits on the card.
#include <tinyalsa/pcm_backend.h>

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

struct alsa_pcm {
  snd_pcm_t* pcm;
  // Turns byte counts into frames and back: 2 channels of 16 bits make 4.
  unsigned int frame_bytes;
};

// Underruns and suspends are recovered this many times in a row before the
// write gives up; an unplugged card fails at once.
constexpr int kMaxRecoveries = 3;

// Hands err back unchanged, so that a caller can write the text and return the code in one
// statement.
int fail(int err, const char* what, const char* name, char* error, size_t error_size) {
  snprintf(error, error_size, "%s %s: %s", what, name, snd_strerror(err));
  return err;
}

// Starts from everything the card can do, narrows it one setting at a time and installs the
// result. The chain stops at the first negative code, which err then holds for the message.
int set_hw_params(snd_pcm_t* pcm, const pcm_config& config, const char* name, char* error, size_t error_size) {
  snd_pcm_hw_params_t* hw = nullptr;
  int err = snd_pcm_hw_params_malloc(&hw);
  if (err < 0) {
    return fail(err, "cannot allocate hw params for", name, error, error_size);
  }
  // Copies, because the "near" calls write the size and count they settled on back through these
  // pointers.
  snd_pcm_uframes_t period = config.period_size;
  unsigned int periods = config.period_count;
  // The hardware PCM does not resample or convert: format, channels and
  // rate must be exact; period size and count may move to what it offers.
  if ((err = snd_pcm_hw_params_any(pcm, hw)) < 0 ||
      (err = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
      (err = snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE)) < 0 ||
      (err = snd_pcm_hw_params_set_channels(pcm, hw, config.channels)) < 0 ||
      (err = snd_pcm_hw_params_set_rate(pcm, hw, config.rate, 0)) < 0 ||
      (err = snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr)) < 0 ||
      (err = snd_pcm_hw_params_set_periods_near(pcm, hw, &periods, nullptr)) < 0 ||
      (err = snd_pcm_hw_params(pcm, hw)) < 0) {
    snd_pcm_hw_params_free(hw);
    return fail(err, "cannot set hw params on", name, error, error_size);
  }
  snd_pcm_hw_params_free(hw);
  return 0;
}

// Must follow set_hw_params: the defaults come from the buffer and period the PCM really got,
// which may differ from those in config.
int set_sw_params(snd_pcm_t* pcm, const pcm_config& config, const char* name, char* error, size_t error_size) {
  snd_pcm_uframes_t buffer = 0;
  snd_pcm_uframes_t period = 0;
  int err = snd_pcm_get_params(pcm, &buffer, &period);
  if (err < 0) {
    return fail(err, "cannot read buffer size of", name, error, error_size);
  }
  snd_pcm_sw_params_t* sw = nullptr;
  if ((err = snd_pcm_sw_params_malloc(&sw)) < 0) {
    return fail(err, "cannot allocate sw params for", name, error, error_size);
  }
  auto or_default = [](unsigned int value, snd_pcm_uframes_t fallback) {
    // With a period of 1024 frames and a buffer of 4096, zeros in config give a start threshold of
    // 1024, a stop threshold of 4096 (the whole buffer empty, which is an underrun) and an
    // avail_min of 1024. The silence threshold skips this step, since zero is already its default.
    return value != 0 ? snd_pcm_uframes_t{value} : fallback;
  };
  // Loading the current settings first keeps valid values in the fields that are not set here.
  if ((err = snd_pcm_sw_params_current(pcm, sw)) < 0 ||
      (err = snd_pcm_sw_params_set_start_threshold(pcm, sw, or_default(config.start_threshold, period))) < 0 ||
      (err = snd_pcm_sw_params_set_stop_threshold(pcm, sw, or_default(config.stop_threshold, buffer))) < 0 ||
      (err = snd_pcm_sw_params_set_silence_threshold(pcm, sw, config.silence_threshold)) < 0 ||
      (err = snd_pcm_sw_params_set_avail_min(pcm, sw, or_default(config.avail_min, period))) < 0 ||
      (err = snd_pcm_sw_params(pcm, sw)) < 0) {
    snd_pcm_sw_params_free(sw);
    return fail(err, "cannot set sw params on", name, error, error_size);
  }
  snd_pcm_sw_params_free(sw);
  return 0;
}

int alsa_open(unsigned int card, unsigned int device, unsigned int flags, const pcm_config* config, void** handle,
              char* error, size_t error_size) {
  char name[32];
  snprintf(name, sizeof name, "hw:%u,%u", card, device);
  // Without the channel check, frame_bytes would be 0 and alsa_write would divide by it.
  if (config->format != PCM_FORMAT_S16_LE || config->channels == 0) {
    snprintf(error, error_size, "%s: unsupported format %d with %u channels", name, static_cast<int>(config->format),
             config->channels);
    return -EINVAL;
  }
  auto* out = static_cast<alsa_pcm*>(calloc(1, sizeof(alsa_pcm)));
  if (out == nullptr) {
    snprintf(error, error_size, "%s: out of memory", name);
    return -ENOMEM;
  }
  // Mode 0 opens the PCM blocking, so snd_pcm_writei waits for room instead of returning -EAGAIN.
  int err = snd_pcm_open(&out->pcm, name, SND_PCM_STREAM_PLAYBACK, 0);
  if (err < 0) {
    free(out);
    return fail(err, "cannot open", name, error, error_size);
  }
  // The helpers have already written the error text; what remains is to undo the open in reverse
  // order. The handle is set only once both have succeeded.
  if ((err = set_hw_params(out->pcm, *config, name, error, error_size)) < 0 ||
      (err = set_sw_params(out->pcm, *config, name, error, error_size)) < 0) {
    snd_pcm_close(out->pcm);
    free(out);
    return err;
  }
  out->frame_bytes = config->channels * 2;
  *handle = out;
  return 0;
}

int alsa_write(void* handle, const void* data, unsigned int count, char* error, size_t error_size) {
  auto* out = static_cast<alsa_pcm*>(handle);
  const auto* frames = static_cast<const unsigned char*>(data);
  // ALSA counts in frames, not bytes: 4096 bytes of 16-bit stereo are 1024 frames.
  snd_pcm_uframes_t left = count / out->frame_bytes;
  int recoveries = 0;
  while (left > 0) {
    snd_pcm_sframes_t written = snd_pcm_writei(out->pcm, frames, left);
    if (written < 0) {
      int err = static_cast<int>(written);
      // The fourth failure in a row ends the write. snd_pcm_recover prepares the PCM again after
      // an underrun or suspend and returns other errors as they came, which ends the write at
      // once. Its last argument keeps it from printing. The text and result use the write's own
      // error, not that of the recovery.
      if (++recoveries > kMaxRecoveries || snd_pcm_recover(out->pcm, err, 1) < 0) {
        snprintf(error, error_size, "cannot write: %s", snd_strerror(err));
        return err;
      }
      // Nothing was taken, so the same frames are tried again.
      continue;
    }
    // Progress ends the run of failures, so a long write can outlive more than three separate
    // underruns.
    recoveries = 0;
    // A write may take fewer frames than offered; the pointer moves in bytes while left counts
    // frames.
    frames += static_cast<size_t>(written) * out->frame_bytes;
    left -= static_cast<snd_pcm_uframes_t>(written);
  }
  return 0;
}

void alsa_close(void* handle) {
  auto* out = static_cast<alsa_pcm*>(handle);
  snd_pcm_close(out->pcm);
  free(out);
}

}  // namespace

// Filled by position, so the functions must stay in the order of pcm_backend's fields.
extern "C" const pcm_backend pcm_alsa_backend = {alsa_open, alsa_write, alsa_close};
