// A PCM backend for tests: records every open and the bytes written to it,
// and can be told to fail opens or writes. Safe to use from many threads.
#ifndef HALCYON_TINYALSA_RECORDING_SINK_H
#define HALCYON_TINYALSA_RECORDING_SINK_H

#include <tinyalsa/pcm_backend.h>

#include <cstdint>
#include <vector>

struct SinkOpen {
  unsigned int card;
  unsigned int device;
  unsigned int flags;
  pcm_config config;
  bool failed;  // refused: pcm_is_ready was false
  bool closed;
  std::vector<uint8_t> bytes;
};

// Installs itself as the PCM backend for its lifetime; one at a time.
class RecordingSink {
 public:
  RecordingSink();
  ~RecordingSink();
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;

  void fail_opens(bool fail);
  // Writes give this result from now on (0 plays them).
  void fail_writes(int result);

  std::vector<SinkOpen> opens() const;
  int open_pcms() const;  // opened and not yet closed

 private:
  const pcm_backend* previous_;
};

#endif
