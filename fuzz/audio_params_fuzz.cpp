// The audio module as the audio service drives it, on the recording sink:
// key-value strings to set and get, stream configurations, write sizes,
// standby and close, in an order taken from the input.
#include <fuzzer/FuzzedDataProvider.h>
#include <hardware/audio.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "recording_sink.h"
#include "usb_audio_hw.h"

namespace {

// Returns at once, so that a wait the module asks for costs the run no time.
void NoSleep(uint64_t) {}

// A key-value string, often built from the keys the module knows.
std::string KeyValues(FuzzedDataProvider& in) {
  // The last three entries make malformed pairs: "=" followed by the text "ab" comes out as
  // "==ab;".
  static const char* const kKeys[] = {"card",     "device",        "ext_card", "ext_device", "routing", "format",
                                      "channels", "sampling_rate", "",         "=",          ";"};
  if (in.ConsumeBool()) return in.ConsumeRandomLengthString(96);
  std::string kv;
  for (int n = in.ConsumeIntegralInRange(1, 4); n > 0; --n) {
    kv += in.PickValueInArray(kKeys);
    kv += "=" + in.ConsumeRandomLengthString(12) + ";";
  }
  return kv;
}

// Each field is drawn on its own, from a short list or from all 32-bit values, so a listed rate
// can meet an arbitrary mask or format.
audio_config Config(FuzzedDataProvider& in) {
  audio_config c{};
  c.sample_rate = in.ConsumeBool() ? in.PickValueInArray({0u, 8000u, 44100u, 48000u, 96000u, 192000u})
                                   : in.ConsumeIntegral<uint32_t>();
  c.channel_mask = in.ConsumeBool() ? in.PickValueInArray({0u, 1u, 3u, 0xFu}) : in.ConsumeIntegral<uint32_t>();
  c.format = static_cast<audio_format_t>(in.ConsumeBool() ? in.PickValueInArray({0u, 1u, 2u, 3u, 4u})
                                                          : in.ConsumeIntegral<uint32_t>());
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RecordingSink sink;
  usb_audio_set_sleep(NoSleep);
  FuzzedDataProvider in(data, size);
  hw_device_t* device = nullptr;
  // A device that does not open ends the run as a crash; returning here would let every input pass
  // with nothing tested.
  if (HMI.methods->open(&HMI, AUDIO_HARDWARE_INTERFACE, &device) != 0) std::abort();
  auto* hw = reinterpret_cast<audio_hw_device*>(device);
  std::vector<audio_stream_out*> streams;
  std::vector<uint8_t> frames;
  while (in.remaining_bytes() > 0) {
    const int op = in.ConsumeIntegralInRange(0, 9);
    // Picked before the switch, so the input pays for the index even where the operation needs no
    // stream. The empty case must be split off first: size() - 1 would wrap around to the largest
    // size_t.
    audio_stream_out* out =
        streams.empty() ? nullptr : streams[in.ConsumeIntegralInRange<size_t>(0, streams.size() - 1)];
    switch (op) {
      case 0: hw->set_parameters(hw, KeyValues(in).c_str()); break;
      // The string comes back on the heap and belongs to the caller, hence the free.
      case 1: std::free(hw->get_parameters(hw, KeyValues(in).c_str())); break;
      case 2: {
        audio_config c = Config(in);
        audio_stream_out* s = nullptr;
        hw->open_output_stream(hw, 0, 0, 0, &c, &s);
        // The call's status is ignored; a stream counts as open only if the pointer was filled in.
        if (s != nullptr) streams.push_back(s);
        break;
      }
      case 3:
        if (out) out->common.set_parameters(&out->common, KeyValues(in).c_str());
        break;
      case 4:
        if (out) std::free(out->common.get_parameters(&out->common, KeyValues(in).c_str()));
        break;
      case 5:
      case 6:
        if (out) {
          // Any byte count from 0 to 8192, so a write may be empty or end in the middle of a
          // frame.
          frames.assign(in.ConsumeIntegralInRange<size_t>(0, 8192), 0x5A);
          out->write(out, frames.data(), frames.size());
        }
        break;
      case 7:
        if (out) out->common.standby(&out->common);
        break;
      case 8:
        if (out) {
          out->common.get_buffer_size(&out->common);
          out->get_latency(out);
          out->common.get_sample_rate(&out->common);
          out->common.set_sample_rate(&out->common, in.ConsumeIntegral<uint32_t>());
        }
        break;
      case 9:
        if (out) {
          hw->close_output_stream(hw, out);
          // A closed stream must leave the list at once, or a later operation or the closing loop
          // below would use it again.
          std::erase(streams, out);
        }
        break;
    }
  }
  // Streams still open go before the device they came from, and the sleep function is put back
  // only after both.
  for (audio_stream_out* s : streams) hw->close_output_stream(hw, s);
  hw->common.close(&hw->common);
  usb_audio_set_sleep(nullptr);
  return 0;
}
