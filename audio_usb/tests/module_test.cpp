// The module driven as the audio service drives it: load, open the device,
// open streams, route them, write, go to standby and close.
#include <android/log.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "module.h"
#include "recording_sink.h"

namespace {

// Members are destroyed in reverse order, so dev closes its streams while the sink and both
// recorders are still in place.
class ModuleTest : public ::testing::Test {
 protected:
  RecordingSink sink;
  LogRecorder log;
  SleepRecorder sleeps;
  Device dev;

  // Routing alone opens nothing; the PCM is opened by the first write.
  audio_stream_out* open_routed(const char* route, audio_config config = {}) {
    audio_stream_out* out = dev.open_stream(config);
    EXPECT_EQ(out->common.set_parameters(&out->common, route), 0);
    return out;
  }
};

// Each byte is seed + 7 * i modulo 256, so seed 11 gives 11, 18, 25. Different seeds make buffers
// distinguishable, and a dropped or shifted byte shows up in a comparison.
std::vector<uint8_t> pattern(size_t bytes, uint8_t seed) {
  std::vector<uint8_t> data(bytes);
  for (size_t i = 0; i < bytes; ++i) {
    data[i] = static_cast<uint8_t>(seed + i * 7);
  }
  return data;
}

ssize_t write_bytes(audio_stream_out* out, const std::vector<uint8_t>& data) {
  return out->write(out, data.data(), data.size());
}

// Takes ownership of text and frees it, as a caller of get_parameters must. A null pointer does
// not count as an empty string.
bool is_empty_string(char* text) {
  bool empty = text != nullptr && text[0] == '\0';
  free(text);
  return empty;
}

TEST(Module, RecordIdentifiesTheUsbAudioModule) {
  const hw_module_t* hmi = loaded_module().hmi;
  EXPECT_EQ(hmi->tag, HARDWARE_MODULE_TAG);
  // Literal numbers check the values behind the header's constants, not just that the module uses
  // them.
  EXPECT_EQ(hmi->module_api_version, 0x0001);
  EXPECT_EQ(hmi->hal_api_version, 0x0100);
  EXPECT_STREQ(hmi->id, "audio");
  EXPECT_STREQ(hmi->name, "KVX USB audio HW HAL");
  EXPECT_NE(hmi->author, nullptr);
}

TEST(Module, OpensOnlyTheAudioInterface) {
  const hw_module_t* hmi = loaded_module().hmi;
  hw_device_t* device = nullptr;
  ASSERT_EQ(hmi->methods->open(hmi, "audio_hw_if", &device), 0);
  EXPECT_EQ(device->tag, HARDWARE_DEVICE_TAG);
  EXPECT_EQ(device->version, 0x0200u);
  EXPECT_EQ(device->module, hmi);
  EXPECT_EQ(device->close(device), 0);

  // The name must match in full, so a prefix and a trailing space are both refused. A refused open
  // returns before touching the output pointer, which is why other stays null.
  for (const char* name : {"audio_hw", "audio_hw_if ", "", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(name != nullptr ? name : "(null)");
    hw_device_t* other = nullptr;
    EXPECT_EQ(hmi->methods->open(hmi, name, &other), -EINVAL);
    EXPECT_EQ(other, nullptr);
  }
}

TEST_F(ModuleTest, DeviceServesOnlyOutputAndRefusesVolumeMuteAndInput) {
  audio_hw_device* hw = dev.hw();
  bool mute = false;
  audio_config config = {};
  audio_stream_in* in = nullptr;
  EXPECT_EQ(hw->init_check(hw), 0);
  EXPECT_EQ(hw->set_voice_volume(hw, 0.5f), -ENOSYS);
  EXPECT_EQ(hw->set_master_volume(hw, 0.5f), -ENOSYS);
  EXPECT_EQ(hw->set_mode(hw, 2), 0);
  EXPECT_EQ(hw->set_mic_mute(hw, true), -ENOSYS);
  EXPECT_EQ(hw->get_mic_mute(hw, &mute), -ENOSYS);
  // The device accepts routing text but ignores it; only the stream's set_parameters has an
  // effect.
  EXPECT_EQ(hw->set_parameters(hw, "card=1;device=0"), 0);
  EXPECT_TRUE(is_empty_string(hw->get_parameters(hw, "card")));
  EXPECT_EQ(hw->get_input_buffer_size(hw, &config), 0u);
  EXPECT_EQ(hw->open_input_stream(hw, 0, 0, &config, &in), -ENOSYS);
  hw->close_input_stream(hw, nullptr);
  EXPECT_EQ(hw->dump(hw, 2), 0);
}

TEST_F(ModuleTest, StreamWithTheInitialConfigurationCompletesTheCallersConfig) {
  // All fields are zero, so complete_config fills in each of the three and logs one warning for
  // each.
  audio_config config = {};
  audio_stream_out* out = nullptr;
  ASSERT_EQ(dev.open(config, &out), 0);

  EXPECT_EQ(config.format, AUDIO_FORMAT_PCM_16_BIT);
  EXPECT_EQ(config.channel_mask, AUDIO_CHANNEL_OUT_STEREO);
  EXPECT_EQ(config.sample_rate, 44100u);
  // 1024 frames * 4 periods * 1000 / 44100 is 92.88 ms, cut to 92 by integer division.
  EXPECT_EQ(out->get_latency(out), 92u);
  // One period: 1024 frames of two 16-bit samples, 4 bytes a frame.
  EXPECT_EQ(out->common.get_buffer_size(&out->common), 4096u);
  EXPECT_EQ(out->common.get_channels(&out->common), 0x3u);
  EXPECT_EQ(out->common.get_sample_rate(&out->common), 44100u);
  EXPECT_EQ(out->common.get_format(&out->common), AUDIO_FORMAT_PCM_16_BIT);

  const std::vector<std::string> warnings = {"config->format = 00000001", "config->channel_mask = 00000003",
                                             "config->sample_rate = 44100"};
  EXPECT_EQ(log.texts(ANDROID_LOG_WARN), warnings);
  EXPECT_EQ(log.texts(ANDROID_LOG_INFO),
            std::vector<std::string>{"adev_open_output_stream pcm_config.rate = 44100, pcm_config.channels = 2"});
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.tag, "usb_audio_hw");
  }
}

TEST_F(ModuleTest, StreamAnswersTheQueriesItDoesNotServe) {
  audio_stream_out* out = dev.open_stream();
  audio_stream& s = out->common;
  uint32_t frames = 0;
  // The setters report success but change nothing: after asking for 8000 the rate is still 44100.
  EXPECT_EQ(s.set_sample_rate(&s, 8000), 0);
  EXPECT_EQ(s.set_format(&s, 5), 0);
  EXPECT_EQ(s.get_sample_rate(&s), 44100u);
  EXPECT_EQ(s.dump(&s, 2), 0);
  EXPECT_TRUE(is_empty_string(s.get_parameters(&s, "card")));
  EXPECT_EQ(s.add_audio_effect(&s, nullptr), 0);
  EXPECT_EQ(s.remove_audio_effect(&s, nullptr), 0);
  EXPECT_EQ(out->set_volume(out, 1.0f, 1.0f), -ENOSYS);
  EXPECT_EQ(out->get_render_position(out, &frames), -EINVAL);
  EXPECT_EQ(out->query(out, &frames), -EINVAL);
  // out_fill_operations leaves these slots alone, so they keep the null that calloc gave them.
  EXPECT_EQ(s.get_device, nullptr);
  EXPECT_EQ(s.set_device, nullptr);
  for (auto* slot : out->reserved) {
    EXPECT_EQ(slot, nullptr);
  }
  for (auto* slot : out->reserved_tail) {
    EXPECT_EQ(slot, nullptr);
  }
}

TEST_F(ModuleTest, EachStreamKeepsItsOwnRateAndChannels) {
  // The surround stream opens first, so the stereo one would show its values if they had leaked
  // into the shared pcm_config.
  audio_stream_out* surround = dev.open_stream({48000, AUDIO_CHANNEL_OUT_5POINT1, 1});
  audio_stream_out* stereo = dev.open_stream();

  EXPECT_EQ(surround->common.get_sample_rate(&surround->common), 48000u);
  EXPECT_EQ(surround->common.get_channels(&surround->common), 0x3fu);
  // 1024 frames of six 16-bit samples, 12 bytes a frame.
  EXPECT_EQ(surround->common.get_buffer_size(&surround->common), 12288u);
  // 4096 frames at 48000 Hz last 85.33 ms, cut to 85.
  EXPECT_EQ(surround->get_latency(surround), 85u);
  EXPECT_EQ(stereo->common.get_sample_rate(&stereo->common), 44100u);
  EXPECT_EQ(stereo->common.get_channels(&stereo->common), 0x3u);
  EXPECT_EQ(stereo->common.get_buffer_size(&stereo->common), 4096u);

  // Each plays with its own configuration, even after the other opened.
  surround->common.set_parameters(&surround->common, "card=1;device=0");
  stereo->common.set_parameters(&stereo->common, "card=2;device=1");
  EXPECT_EQ(write_bytes(surround, pattern(12288, 1)), 12288);
  EXPECT_EQ(write_bytes(stereo, pattern(4096, 2)), 4096);
  auto opens = sink.opens();
  // PCMs are opened by the writes, so the order here is that of the writes: surround, then stereo.
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[0].card, 1u);
  EXPECT_EQ(opens[0].config.rate, 48000u);
  EXPECT_EQ(opens[0].config.channels, 6u);
  EXPECT_EQ(opens[1].card, 2u);
  EXPECT_EQ(opens[1].config.rate, 44100u);
  EXPECT_EQ(opens[1].config.channels, 2u);
}

// proposed is what the caller's config must hold after the call: unchanged when accepted,
// otherwise one that a second attempt could use.
struct ConfigCase {
  const char* what;
  audio_config asked;
  int result;
  audio_config proposed;
};

TEST_F(ModuleTest, OnlyStereoAndFivePointOneIn16BitPcmAreAccepted) {
  // Refused masks are replaced by channel count: 0x63f has eight channels and becomes 5.1, while
  // 0x1 and 0x7 have fewer than six and become stereo. The rate is kept even on refusal, as 32000
  // shows.
  const ConfigCase cases[] = {
      {"stereo is accepted", {44100, 0x3, 1}, 0, {44100, 0x3, 1}},
      {"5.1 is accepted", {48000, 0x3f, 1}, 0, {48000, 0x3f, 1}},
      {"mono is refused for stereo", {44100, 0x1, 1}, -EINVAL, {44100, 0x3, 1}},
      {"three channels are refused for stereo", {44100, 0x7, 1}, -EINVAL, {44100, 0x3, 1}},
      {"7.1 is refused for 5.1", {48000, 0x63f, 1}, -EINVAL, {48000, 0x3f, 1}},
      {"8-bit PCM is refused for 16-bit", {44100, 0x3, 2}, -EINVAL, {44100, 0x3, 1}},
      {"both wrong are refused together", {32000, 0x1, 3}, -EINVAL, {32000, 0x3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, because opening writes the completed or proposed config back into it.
    audio_config proposed = c.asked;
    audio_stream_out* out = nullptr;
    EXPECT_EQ(dev.open(proposed, &out), c.result);
    EXPECT_EQ(out != nullptr, c.result == 0);
    EXPECT_EQ(proposed.sample_rate, c.proposed.sample_rate);
    EXPECT_EQ(proposed.channel_mask, c.proposed.channel_mask);
    EXPECT_EQ(proposed.format, c.proposed.format);
  }
}

// card and device are the numbers expected to reach pcm_open, which takes them unsigned.
struct RouteCase {
  const char* route;
  unsigned int card;
  unsigned int device;
};

TEST_F(ModuleTest, RoutingParametersChooseTheCardAndDeviceToOpen) {
  // The order of kRouteKeys decides, not that of the text: in the third case device=2 is stored
  // first and ext_device=4 then replaces it. Parsing stops at the first non-digit, so 7abc gives
  // 7, and a number too large for an int becomes 2147483647.
  const RouteCase cases[] = {
      {"card=1;device=0", 1, 0},
      {"card=1;device=0;ext_card=2", 2, 0},
      {"ext_device=4;device=2;card=0", 0, 4},
      {"ext_card=3;ext_device=5;card=1;device=1", 3, 5},
      {"card=7abc;device=0", 7, 0},
      {"card=99999999999999;device=1", 2147483647u, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    // A sink for each case, so that exactly one open is expected in it.
    RecordingSink recording;
    audio_stream_out* out = open_routed(c.route);
    EXPECT_EQ(write_bytes(out, pattern(4096, 0)), 4096);
    auto opens = recording.opens();
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].card, c.card);
    EXPECT_EQ(opens[0].device, c.device);
    EXPECT_EQ(opens[0].flags, PCM_OUT);
    EXPECT_EQ(opens[0].config.period_size, 1024u);
    EXPECT_EQ(opens[0].config.period_count, 4u);
    EXPECT_EQ(opens[0].config.format, PCM_FORMAT_S16_LE);
    dev.close_stream(out);
  }
  // The last message comes from the last case's routing; writing and closing add no information
  // lines after it.
  EXPECT_EQ(log.texts(ANDROID_LOG_INFO).back(), "card = 2147483647, device = 1");
}

TEST_F(ModuleTest, ParametersWithoutTextAreRefusedAndOnesWithoutRoutingKeysChangeNothing) {
  audio_stream_out* out = dev.open_stream();
  EXPECT_EQ(out->common.set_parameters(&out->common, nullptr), -EINVAL);
  // Text without a known key is still a success. Keys must match exactly, so cards and devices set
  // nothing, and the stream keeps its initial -1 for both.
  for (const char* text : {"", ";;==;", "=5", "volume=3", "cards=1;devices=0"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(out->common.set_parameters(&out->common, text), 0);
  }
  EXPECT_EQ(write_bytes(out, pattern(4096, 0)), 4096);
  EXPECT_TRUE(sink.opens().empty());
}

// pause is the expected sleep in microseconds for a write of that many bytes.
struct UnroutedCase {
  const char* what;
  audio_config config;
  const char* route;
  size_t bytes;
  uint64_t pause;
};

TEST_F(ModuleTest, AWriteWithNoCardTakesThePlayTimeAndReportsEveryByte) {
  // The pause is bytes * 1000000 / frame size / rate. 4096 stereo bytes and 12288 bytes of 5.1 are
  // both 1024 frames, which gives 23219 at 44100 Hz; at 48000 Hz it is 21333. Both card and device
  // must be set before a PCM is opened, so having one of them is not enough.
  const UnroutedCase cases[] = {
      {"4096 stereo bytes before any parameter", {}, "", 4096, 23219},
      {"12288 bytes of 5.1 at 44.1 kHz", {44100, 0x3f, 1}, "", 12288, 23219},
      {"a card but no device", {}, "card=1", 4096, 23219},
      {"a device but no card", {48000, 0x3, 1}, "device=0", 4096, 21333},
      {"a card set back to unset", {}, "card=-1;device=0", 4096, 23219},
      {"nothing to write", {}, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Its constructor empties the shared list, so each case sees only its own pause.
    SleepRecorder recorded;
    audio_stream_out* out = open_routed(c.route, c.config);
    const auto data = pattern(c.bytes, 3);
    EXPECT_EQ(out->write(out, data.data(), c.bytes), static_cast<ssize_t>(c.bytes));
    // An empty write without a route still goes through the sleep function once, with zero.
    EXPECT_EQ(recorded.pauses(), std::vector<uint64_t>{c.pause});
    dev.close_stream(out);
  }
  EXPECT_TRUE(sink.opens().empty());
}

TEST_F(ModuleTest, APcmThatIsNotReadyLeavesTheStreamInStandbyAndLogsOnce) {
  audio_stream_out* out = open_routed("card=1;device=0");
  sink.fail_opens(true);
  EXPECT_EQ(write_bytes(out, pattern(4096, 0)), 4096);
  EXPECT_EQ(write_bytes(out, pattern(4096, 0)), 4096);
  // A failed open costs the caller the play time of the buffer, just as a missing route does.
  EXPECT_EQ(sleeps.pauses(), (std::vector<uint64_t>{23219, 23219}));
  EXPECT_EQ(sink.opens().size(), 2u);  // still in standby: each write tries again
  // The PCM that pcm_open returned is closed even though it never became ready.
  EXPECT_EQ(sink.open_pcms(), 0);

  sink.fail_opens(false);
  EXPECT_EQ(write_bytes(out, pattern(4096, 0)), 4096);
  EXPECT_EQ(sink.open_pcms(), 1);
  EXPECT_EQ(sleeps.pauses().size(), 2u);
  // The failing flag stays set across both failed writes, so only the first is logged.
  EXPECT_EQ(log.texts(ANDROID_LOG_ERROR), std::vector<std::string>{"pcm_open() failed: no card 1"});
}

TEST_F(ModuleTest, BytesReachTheCardUnchangedAndStandbyClosesUntilTheNextWrite) {
  audio_stream_out* out = open_routed("card=1;device=0");
  const auto first = pattern(4096, 11);
  const auto second = pattern(4096, 200);
  EXPECT_EQ(write_bytes(out, first), 4096);
  EXPECT_EQ(write_bytes(out, second), 4096);
  EXPECT_EQ(out->common.standby(&out->common), 0);
  EXPECT_EQ(out->common.standby(&out->common), 0);  // already in standby: nothing changes

  // A new route waits for the next open; the PCM that is open keeps playing.
  out->common.set_parameters(&out->common, "card=3");
  const auto third = pattern(4096, 5);
  EXPECT_EQ(write_bytes(out, third), 4096);

  auto opens = sink.opens();
  ASSERT_EQ(opens.size(), 2u);
  std::vector<uint8_t> played = first;
  played.insert(played.end(), second.begin(), second.end());
  // Two writes without a standby between them go to the same PCM, one after the other.
  EXPECT_EQ(opens[0].bytes, played);
  EXPECT_TRUE(opens[0].closed);
  EXPECT_EQ(opens[1].card, 3u);
  EXPECT_EQ(opens[1].bytes, third);
  EXPECT_FALSE(opens[1].closed);
  // Writes that play never use the sleep function; here pcm_write sets the pace.
  EXPECT_TRUE(sleeps.pauses().empty());
}

TEST_F(ModuleTest, AWriteErrorClosesThePcmSoThatAReplugOpensItAgain) {
  audio_stream_out* out = open_routed("card=1;device=0");
  EXPECT_EQ(write_bytes(out, pattern(4096, 0)), 4096);
  // The failure hits a PCM that is already open, so this write closes it; the next one opens a new
  // PCM, which fails in turn.
  sink.fail_writes(-ENODEV);
  EXPECT_EQ(write_bytes(out, pattern(4096, 0)), 4096);
  EXPECT_EQ(sink.open_pcms(), 0);
  EXPECT_EQ(write_bytes(out, pattern(4096, 0)), 4096);
  EXPECT_EQ(sleeps.pauses(), (std::vector<uint64_t>{23219, 23219}));

  sink.fail_writes(0);
  const auto after = pattern(4096, 9);
  EXPECT_EQ(write_bytes(out, after), 4096);
  auto opens = sink.opens();
  // One open for the first write, one for the second failing write and one after recovery; the
  // first failing write used the PCM already open.
  ASSERT_EQ(opens.size(), 3u);
  EXPECT_EQ(opens.back().bytes, after);
  // Reopening does not end a run of failures, only a completed write does, so the second failure
  // is not logged.
  EXPECT_EQ(log.texts(ANDROID_LOG_ERROR), std::vector<std::string>{"pcm_write() failed: card gone"});

  // A new run of failures is logged again.
  sink.fail_writes(-EIO);
  EXPECT_EQ(write_bytes(out, pattern(4096, 0)), 4096);
  EXPECT_EQ(log.texts(ANDROID_LOG_ERROR).size(), 2u);
}

TEST_F(ModuleTest, AWriteWithoutABufferIsRefused) {
  audio_stream_out* out = open_routed("card=1;device=0");
  // Refused before any lock is taken or PCM opened; a null buffer passes only with zero bytes.
  EXPECT_EQ(out->write(out, nullptr, 4096), -EINVAL);
  EXPECT_TRUE(sink.opens().empty());
}

TEST_F(ModuleTest, StreamsOutliveTheDeviceClosedUnderThem) {
  audio_stream_out* first = open_routed("card=1;device=0");
  audio_stream_out* second = dev.open_stream();
  // Two streams are open, so the device is only marked closed and its lock remains usable for the
  // calls below.
  dev.close_before_streams();

  const auto data = pattern(4096, 4);
  EXPECT_EQ(write_bytes(first, data), 4096);
  EXPECT_EQ(first->common.standby(&first->common), 0);
  dev.close_stream(first);
  dev.close_stream(second);  // the last one takes the device with it

  auto opens = sink.opens();
  // The second stream was never written to, so it opened nothing.
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].bytes, data);
  EXPECT_EQ(sink.open_pcms(), 0);
}

}  // namespace
