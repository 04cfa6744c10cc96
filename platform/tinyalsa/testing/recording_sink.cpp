/*
 * Stands in for a sound card: the backend functions log opens, written bytes and closes in state
 * shared by the whole file, which RecordingSink resets, steers and reads back. Constructing one
 * installs the backend and keeps the previous one, which the destructor restores. The state lives
 * outside the class because the backend's open is given no object to work on, and one mutex guards
 * it.
 */
#include "recording_sink.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace {

std::mutex sink_lock;
std::vector<SinkOpen> sink_opens;
bool sink_fail_opens = false;
int sink_write_result = 0;

// The handle is the record's index plus one, so it is never null.
size_t index_of(void* handle) { return reinterpret_cast<uintptr_t>(handle) - 1; }

int sink_open(unsigned int card, unsigned int device, unsigned int flags, const pcm_config* config, void** handle,
              char* error, size_t error_size) {
  std::lock_guard<std::mutex> hold(sink_lock);
  // Refused opens are recorded too, so a test can see what was asked for.
  sink_opens.push_back({card, device, flags, *config, sink_fail_opens, false, {}});
  if (sink_fail_opens) {
    snprintf(error, error_size, "no card %u", card);
    return -ENODEV;
  }
  *handle = reinterpret_cast<void*>(static_cast<uintptr_t>(sink_opens.size()));
  return 0;
}

int sink_write(void* handle, const void* data, unsigned int count, char* error, size_t error_size) {
  std::lock_guard<std::mutex> hold(sink_lock);
  if (sink_write_result < 0) {
    snprintf(error, error_size, "card gone");
    return sink_write_result;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Handle 1 is record 0. An index stays right when a later open makes the vector move its
  // records, where a pointer would not.
  auto& recorded = sink_opens[index_of(handle)].bytes;
  recorded.insert(recorded.end(), bytes, bytes + count);
  return sink_write_result;
}

void sink_close(void* handle) {
  std::lock_guard<std::mutex> hold(sink_lock);
  sink_opens[index_of(handle)].closed = true;
}

const pcm_backend recording_backend = {sink_open, sink_write, sink_close};

}  // namespace

RecordingSink::RecordingSink() {
  std::lock_guard<std::mutex> hold(sink_lock);
  sink_opens.clear();
  sink_fail_opens = false;
  sink_write_result = 0;
  // Installed last, so that an open through this backend finds the state already reset.
  previous_ = pcm_set_backend(&recording_backend);
}

RecordingSink::~RecordingSink() { pcm_set_backend(previous_); }

void RecordingSink::fail_opens(bool fail) {
  std::lock_guard<std::mutex> hold(sink_lock);
  sink_fail_opens = fail;
}

void RecordingSink::fail_writes(int result) {
  std::lock_guard<std::mutex> hold(sink_lock);
  sink_write_result = result;
}

std::vector<SinkOpen> RecordingSink::opens() const {
  std::lock_guard<std::mutex> hold(sink_lock);
  // A copy made under the lock; later writes and closes do not show in it.
  return sink_opens;
}

int RecordingSink::open_pcms() const {
  std::lock_guard<std::mutex> hold(sink_lock);
  int open = 0;
  for (const auto& o : sink_opens) {
    open += !o.failed && !o.closed;
  }
  return open;
}
