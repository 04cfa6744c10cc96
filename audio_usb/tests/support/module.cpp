/*
 * Gives the tests recorders for log lines and sleeps, and an owner for the device and its streams.
 * The recorders install callbacks that append to lists shared by the whole program under one
 * mutex; constructing one empties its list, and destroying it puts the usual logger or real sleep
 * back. Device opens the module's device, remembers the streams opened through it and closes
 * whatever is left when it is destroyed.
 */
#include "module.h"

#include <android/log.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {

std::mutex recorder_lock;
std::vector<LogLine> log_lines;
std::vector<uint64_t> sleep_pauses;

void record_log(const __android_logger_data* data, const char* message) {
  std::lock_guard<std::mutex> hold(recorder_lock);
  log_lines.push_back({data->priority, data->tag != nullptr ? data->tag : "", message});
}

void record_sleep(uint64_t usec) {
  std::lock_guard<std::mutex> hold(recorder_lock);
  sleep_pauses.push_back(usec);
}

}  // namespace

LogRecorder::LogRecorder() {
  {
    // Released before the logger is installed, since record_log takes the same lock.
    std::lock_guard<std::mutex> hold(recorder_lock);
    log_lines.clear();
  }
  __android_log_set_logger(record_log);
}

LogRecorder::~LogRecorder() { __android_log_set_logger(__android_log_stderr_logger); }

std::vector<LogLine> LogRecorder::lines() const {
  std::lock_guard<std::mutex> hold(recorder_lock);
  return log_lines;
}

std::vector<std::string> LogRecorder::texts(int priority) const {
  std::vector<std::string> out;
  // lines() returns a copy, so the filtering runs without the lock.
  for (const auto& line : lines()) {
    if (line.priority == priority) {
      out.push_back(line.text);
    }
  }
  return out;
}

SleepRecorder::SleepRecorder() {
  {
    std::lock_guard<std::mutex> hold(recorder_lock);
    sleep_pauses.clear();
  }
  loaded_module().set_sleep(record_sleep);
}

SleepRecorder::~SleepRecorder() { loaded_module().set_sleep(nullptr); }

std::vector<uint64_t> SleepRecorder::pauses() const {
  std::lock_guard<std::mutex> hold(recorder_lock);
  return sleep_pauses;
}

Device::Device() {
  const hw_module_t* hmi = loaded_module().hmi;
  hw_device_t* device = nullptr;
  EXPECT_EQ(hmi->methods->open(hmi, AUDIO_HARDWARE_INTERFACE, &device), 0);
  hw_ = reinterpret_cast<audio_hw_device*>(device);
}

Device::~Device() {
  if (hw_ == nullptr) {
    return;
  }
  // After close_before_streams, closing the last of these frees the device, so hw_ must not be
  // used after the loop unless the device is still open.
  for (audio_stream_out* stream : streams_) {
    hw_->close_output_stream(hw_, stream);
  }
  if (!closed_) {
    hw_->common.close(&hw_->common);
  }
}

void Device::close_before_streams() {
  closed_ = true;
  EXPECT_EQ(hw_->common.close(&hw_->common), 0);
}

int Device::open(audio_config& config, audio_stream_out** stream) {
  *stream = nullptr;
  int result = hw_->open_output_stream(hw_, 0, 0, 0, &config, stream);
  // Only streams that did open are remembered for closing.
  if (*stream != nullptr) {
    streams_.push_back(*stream);
  }
  return result;
}

audio_stream_out* Device::open_stream(audio_config config) {
  audio_stream_out* stream = nullptr;
  EXPECT_EQ(open(config, &stream), 0);
  return stream;
}

void Device::close_stream(audio_stream_out* stream) {
  // Forgotten first, so the destructor does not close it a second time.
  streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
  hw_->close_output_stream(hw_, stream);
}
