/*
 * Exercises the PCM calls from the caller's side. Most tests put a RecordingSink under them, whose
 * constructor clears earlier records, and compare what the caller sees with what reached the
 * backend. The null-PCM test needs no backend, and the last test installs no sink, so its open
 * goes to ALSA itself.
 */
#include <tinyalsa/pcm.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "recording_sink.h"

namespace {

const pcm_config kStereo = {2, 44100, 1024, 4, PCM_FORMAT_S16_LE, 0, 0, 0, 0};

TEST(Pcm, PlaysThroughTheBackendWithTheOpenArgumentsAndBytesUnchanged) {
  RecordingSink sink;
  pcm* p = pcm_open(1, 3, PCM_OUT, &kStereo);
  ASSERT_TRUE(pcm_is_ready(p));
  // Read as little-endian samples these are -32767, 32767, 0 and 8208, so a changed sign, byte
  // order or scale would show, as would a copy that stops at a zero byte.
  const unsigned char frames[8] = {0x01, 0x80, 0xff, 0x7f, 0x00, 0x00, 0x10, 0x20};
  EXPECT_EQ(pcm_write(p, frames, sizeof frames), 0);
  EXPECT_EQ(sink.open_pcms(), 1);
  EXPECT_EQ(pcm_close(p), 0);

  // Taken after pcm_close, since opens gives a snapshot and an earlier one would still show the
  // PCM as open.
  auto opens = sink.opens();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].card, 1u);
  EXPECT_EQ(opens[0].device, 3u);
  EXPECT_EQ(opens[0].config.rate, 44100u);
  EXPECT_EQ(opens[0].config.period_count, 4u);
  EXPECT_EQ(opens[0].bytes, std::vector<uint8_t>(frames, frames + sizeof frames));
  EXPECT_TRUE(opens[0].closed);
}

struct Refusal {
  const char* what;
  unsigned int flags;
  const pcm_config* config;
  // Matters only in the last case; pcm_open turns the other two down before it calls the backend.
  bool backend_fails;
};

TEST(Pcm, AnOpenThatFailsGivesAPcmThatIsNotReadyAndExplainsWhy) {
  const Refusal cases[] = {
      {"capture is asked for", 0x10000000u, &kStereo, false},
      {"no configuration is given", PCM_OUT, nullptr, false},
      {"the backend refuses the card", PCM_OUT, &kStereo, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSink sink;
    sink.fail_opens(c.backend_fails);
    pcm* p = pcm_open(2, 0, c.flags, c.config);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(pcm_is_ready(p));
    EXPECT_STRNE(pcm_get_error(p), "");
    EXPECT_EQ(pcm_write(p, "abcd", 4), -EBADF);
    EXPECT_EQ(pcm_close(p), 0);
    EXPECT_EQ(sink.open_pcms(), 0);
  }
}

TEST(Pcm, AWriteErrorReachesTheCallerWithItsText) {
  RecordingSink sink;
  pcm* p = pcm_open(0, 0, PCM_OUT, &kStereo);
  sink.fail_writes(-ENODEV);
  EXPECT_EQ(pcm_write(p, "abcd", 4), -ENODEV);
  // The sink writes this text straight into the PCM's own buffer, which pcm_write passes down.
  EXPECT_STREQ(pcm_get_error(p), "card gone");
  EXPECT_EQ(pcm_close(p), 0);
}

TEST(Pcm, CallsWithoutAPcmAreRefused) {
  EXPECT_FALSE(pcm_is_ready(nullptr));
  EXPECT_STRNE(pcm_get_error(nullptr), "");
  EXPECT_EQ(pcm_write(nullptr, "abcd", 4), -EBADF);
  EXPECT_EQ(pcm_close(nullptr), -EINVAL);
}

TEST(PcmAlsa, ACardThatDoesNotExistIsNotReady) {
  pcm* p = pcm_open(31, 0, PCM_OUT, &kStereo);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(pcm_is_ready(p));
  // The device name shows that the text tells which card was asked for.
  EXPECT_NE(std::string(pcm_get_error(p)).find("hw:31,0"), std::string::npos) << pcm_get_error(p);
  EXPECT_EQ(pcm_close(p), 0);
}

}  // namespace
