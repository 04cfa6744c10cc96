// The audio service calls from many threads at once: writes, standby and
// routing changes on the same streams, and the device closing under them.
// Run under ThreadSanitizer, which also catches the locks taken in two orders.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>
#include <vector>

#include "module.h"
#include "recording_sink.h"

namespace {

constexpr int kRounds = 300;

// Gives each job its own thread and repeats it kRounds times, returning once all have finished.
void run_together(const std::vector<std::function<void()>>& jobs) {
  std::vector<std::thread> threads;
  for (const auto& job : jobs) {
    // Capturing job by reference is sound because jobs outlives the threads, which are joined
    // below.
    threads.emplace_back([&job] {
      for (int i = 0; i < kRounds; ++i) {
        job();
      }
    });
  }
  for (auto& t : threads) {
    t.join();
  }
}

TEST(Concurrency, WriteStandbyAndParametersOnSharedStreams) {
  RecordingSink sink;
  SleepRecorder sleeps;
  LogRecorder log;
  std::atomic<int> short_writes{0};
  std::atomic<int> turn{0};
  {
    // The inner scope destroys the device, and with it both streams, before the open PCMs are
    // counted.
    Device dev;
    audio_stream_out* stereo = dev.open_stream();
    audio_stream_out* surround = dev.open_stream({48000, 0x3f, 1});
    stereo->common.set_parameters(&stereo->common, "card=1;device=0");
    surround->common.set_parameters(&surround->common, "card=2;device=0");
    const std::vector<uint8_t> data(12288, 0x5a);
    auto writer = [&](audio_stream_out* out, size_t bytes) {
      // out and bytes are copied since they are parameters of writer and gone once it returns; the
      // rest outlives the threads.
      return [&, out, bytes] {
        if (out->write(out, data.data(), bytes) != static_cast<ssize_t>(bytes)) {
          short_writes++;
        }
      };
    };
    run_together({
        writer(stereo, 4096),
        writer(stereo, 4096),
        writer(surround, 12288),
        [&] { stereo->common.standby(&stereo->common); },
        [&] { surround->common.standby(&surround->common); },
        [&] {
          // One round in three unsets the card, so after a standby some writes are paced instead
          // of played.
          const char* route = turn++ % 3 == 0 ? "card=-1" : "card=1;device=0";
          stereo->common.set_parameters(&stereo->common, route);
        },
        [&] { sink.fail_writes(turn.load() % 5 == 0 ? -EIO : 0); },
    });
  }
  // Failed and unrouted writes also report their full size, so none may come back short.
  EXPECT_EQ(short_writes.load(), 0);
  EXPECT_FALSE(sink.opens().empty());
  EXPECT_EQ(sink.open_pcms(), 0);
}

TEST(Concurrency, DeviceClosedWhileAStreamPlays) {
  RecordingSink sink;
  SleepRecorder sleeps;
  LogRecorder log;
  Device dev;
  audio_stream_out* out = dev.open_stream();
  out->common.set_parameters(&out->common, "card=1;device=0");

  const std::vector<uint8_t> data(4096, 0x11);
  std::thread player([&] {
    for (int i = 0; i < kRounds; ++i) {
      out->write(out, data.data(), data.size());
      if (i % 10 == 0) {
        out->common.standby(&out->common);
      }
    }
  });
  // Closes the device while the player may be inside write; the open stream keeps the device's
  // memory alive.
  dev.close_before_streams();
  player.join();
  // As the last stream, this one frees the device, so the player must be joined first.
  dev.close_stream(out);
  EXPECT_EQ(sink.open_pcms(), 0);
}

}  // namespace
