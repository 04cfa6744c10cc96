// PCM playback on an ALSA card and device, behind a small C API.
#ifndef HALCYON_TINYALSA_PCM_H
#define HALCYON_TINYALSA_PCM_H

#ifdef __cplusplus
extern "C" {
#endif

// Open for playback.
#define PCM_OUT 0x00000000u

enum pcm_format {
  PCM_FORMAT_S16_LE = 0,
};

struct pcm_config {
  unsigned int channels;
  unsigned int rate;
  unsigned int period_size;  // frames
  unsigned int period_count;
  enum pcm_format format;
  // Zero picks the layer's default: start and wake after one period,
  // stop on underrun, no silence filling.
  unsigned int start_threshold;
  unsigned int stop_threshold;
  unsigned int silence_threshold;
  unsigned int avail_min;
};

struct pcm;

// Always check pcm_is_ready on the result; a PCM that failed to open
// still carries its error text and must be closed. Only a lack of memory
// gives NULL, which the other calls accept.
struct pcm* pcm_open(unsigned int card, unsigned int device, unsigned int flags, const struct pcm_config* config);
int pcm_is_ready(const struct pcm* pcm);
const char* pcm_get_error(const struct pcm* pcm);
// Plays count bytes of interleaved frames, blocking; 0 or a negative errno.
int pcm_write(struct pcm* pcm, const void* data, unsigned int count);
int pcm_close(struct pcm* pcm);

#ifdef __cplusplus
}
#endif

#endif
