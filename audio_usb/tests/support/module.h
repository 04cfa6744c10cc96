// The module as the audio service sees it, plus recorders for what it logs
// and how long it pauses.
#ifndef HALCYON_AUDIO_USB_TESTS_MODULE_H
#define HALCYON_AUDIO_USB_TESTS_MODULE_H

#include <hardware/audio.h>
#include <tinyalsa/pcm.h>

#include <cstdint>
#include <string>
#include <vector>

struct LoadedModule {
  hw_module_t* hmi;
  void (*set_sleep)(void (*sleep)(uint64_t usec));
};

// Loaded once per test program: through dlopen, or linked in.
const LoadedModule& loaded_module();

struct LogLine {
  int priority;
  std::string tag;
  std::string text;
};

// Records the Android log while it lives.
class LogRecorder {
 public:
  LogRecorder();
  ~LogRecorder();
  std::vector<LogLine> lines() const;
  std::vector<std::string> texts(int priority) const;
};

// Records the module's pauses instead of sleeping while it lives.
class SleepRecorder {
 public:
  SleepRecorder();
  ~SleepRecorder();
  std::vector<uint64_t> pauses() const;
};

// An opened "audio_hw_if" device; closes its streams and itself at the end.
class Device {
 public:
  Device();
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  audio_hw_device* hw() const { return hw_; }
  // Opens an output stream with the caller's config, which it completes;
  // gives the module's result.
  int open(audio_config& config, audio_stream_out** stream);
  // Opens an output stream that must open.
  audio_stream_out* open_stream(audio_config config = {});
  void close_stream(audio_stream_out* stream);
  // Closes the device while its streams stay open, as a careless service
  // might; the streams are still closed at the end.
  void close_before_streams();

 private:
  audio_hw_device* hw_ = nullptr;
  bool closed_ = false;
  std::vector<audio_stream_out*> streams_;
};

#endif
