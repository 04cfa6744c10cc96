/*
 * Checks the logger from the setting of its level to the text that reaches a callback or a ring
 * buffer. The settings and the line info are shared state: QLogSetLineInfo stores the message
 * level that the following QLog or QLogPrintf is gated by, so it has to come first. Texts sent to
 * the callback collect in g_lines, while the ring tests read the block itself.
 */
#include "core/qlog.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_lines;
void collect(const char* text) { g_lines.emplace_back(text); }

// Clearing on both sides keeps settings from leaking between tests. QLogClear puts the level back
// to 0, which silences even errors, so no later text is logged into a Ring that died with its
// test.
class QLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QLogClear();
    g_lines.clear();
  }
  void TearDown() override { QLogClear(); }
};

// Prefix and text arrive in one callback. The value prints as 0xbeef because the formatter does
// not pad to the width.
TEST_F(QLogTest, ALineCarriesLevelSourceLineAndFunction) {
  QLogSetCallback(collect);
  QLogSetLevel(3);
  QLogSetLineInfo("wrapper/qhwr_main.cpp", 42, "QHWRecognize", QLOG_ERROR);
  QLog("pwResult:0x%08x %s\n", 0xBEEFu, "x");
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_EQ(g_lines[0], "[E] wrapper/qhwr_main.cpp(42) QHWRecognize: pwResult:0xbeef x\n");
}

// A message passes when its level is not above the set one: 4 is dropped at 3 and passes at 4.
// Both calls obey the same line info, hence two texts or none.
TEST_F(QLogTest, TheLevelGatesLinesAndPrintf) {
  QLogSetCallback(collect);
  struct Case {
    u32 level;
    u32 message;
    bool emitted;
  };
  const Case cases[] = {{0, 1, false}, {1, 1, true}, {3, 4, false}, {4, 4, true}, {3, 1, true}};
  for (const Case& c : cases) {
    g_lines.clear();
    QLogSetLevel(c.level);
    QLogSetLineInfo("f", 1, "g", c.message);
    QLog("a\n");
    QLogPrintf("b");
    EXPECT_EQ(g_lines.size(), c.emitted ? 2u : 0u) << "level " << c.level << " message " << c.message;
  }
}

// A refused setting leaves the old one in force: the level stays 3 and collect still gets the
// line.
TEST_F(QLogTest, SettingsIgnoreOutOfRangeLevelsAndNullCallbacks) {
  QLogSetLevel(3);
  QLogSetLevel(5);
  EXPECT_EQ(QLogGetLevel(), 3u);
  QLogSetCallback(collect);
  QLogSetCallback(nullptr);
  QLogSetLineInfo("f", 1, "g", 1);
  QLog("kept\n");
  EXPECT_EQ(g_lines.size(), 1u);
  QLogClear();
  EXPECT_EQ(QLogGetLevel(), 0u);
}

// The high flag bits do not affect the message, so 0x80000003 reads as 3, but they stay in the
// returned code.
TEST_F(QLogTest, CodesLogTheirMessageAndComeBackUnchanged) {
  QLogSetCallback(collect);
  QLogSetLevel(1);
  struct Case {
    u32 code;
    const char* message;
  };
  const Case cases[] = {
      {0, "Unknown error\n"},          {1, "Unknown error\n"},         {2, "Null Pointer\n"},
      {3, "Out of memory\n"},          {4, "Out of range\n"},          {5, "Unknown error\n"},
      {6, "Invalid arguments\n"},      {8, "Unknown error\n"},         {9, "Unknown error\n"},
      {0x80000003, "Out of memory\n"}, {0x10000002, "Null Pointer\n"}, {0x10000001, "Unknown error\n"},
  };
  for (const Case& c : cases) {
    g_lines.clear();
    EXPECT_STREQ(QLogGetCodeMessage(c.code), c.message);
    EXPECT_EQ(QLogCode("src.cpp", 7, "Fn", QLOG_ERROR, c.code), c.code);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], std::string("[E] src.cpp(7) Fn: ") + c.message);
  }
}

TEST_F(QLogTest, TextsAreCutToTheirLimit) {
  QLogSetCallback(collect);
  QLogSetLevel(4);
  const std::string long_text(300, 'x');
  QLogSetLineInfo("f", 1, "g", 4);
  QLogPrintf("%s", long_text.c_str());  // one piece too long: dropped
  // The first 200 characters fit and the next 100 do not, so the second piece is dropped whole.
  QLogPrintf("%s%s", long_text.substr(0, 200).c_str(), long_text.substr(0, 100).c_str());
  ASSERT_EQ(g_lines.size(), 1u);
  EXPECT_EQ(g_lines[0].size(), 200u);
}

// A block of 12 header bytes and 300 text bytes, aligned so that it can be used as a QLogBuffer.
// text copies raw bytes and does not follow the wrap, so from + n must stay within 300.
struct Ring {
  static constexpr i32 kSize = 12 + 300;
  alignas(QLogBuffer) u8 block[kSize];
  QLogBuffer* header() { return reinterpret_cast<QLogBuffer*>(block); }
  std::string text(u32 from, u32 n) { return std::string(reinterpret_cast<char*>(QLogBufferText(header())) + from, n); }
};

TEST_F(QLogTest, TheRingWrapsATextInTwoPieces) {
  Ring ring{};
  QLogSetBuffer(ring.header(), Ring::kSize);
  EXPECT_EQ(ring.header()->capacity, 300u);
  EXPECT_EQ(ring.header()->flag, 1u);
  QLogSetLevel(3);
  QLogSetLineInfo("f", 1, "g", 3);
  // Ten bytes remain before the end at 300, so the 20 characters split into 290..299 and 0..9, and
  // position ends at 10.
  ring.header()->position = 290;
  QLogPrintf("%s", "ABCDEFGHIJabcdefghij");
  EXPECT_EQ(ring.header()->position, 10u);
  EXPECT_EQ(ring.text(290, 10), "ABCDEFGHIJ");
  EXPECT_EQ(ring.text(0, 10), "abcdefghij");
  // A position equal to the capacity leaves no room at the end, so the whole text starts at 0.
  ring.header()->position = 300;
  QLogPrintf("%s", "xy");
  EXPECT_EQ(ring.header()->position, 2u);
  EXPECT_EQ(ring.text(0, 2), "xy");
}

// The smallest accepted block holds one text of QLOG_MAX_TEXT and one byte more. A refused block
// keeps flag at 0.
TEST_F(QLogTest, ARingTooSmallForOneTextIsRefused) {
  Ring ring{};
  for (i32 size : {0, 255, 256, QLOG_MIN_BUFFER - 1}) {
    QLogSetBuffer(ring.header(), size);
    EXPECT_EQ(ring.header()->flag, 0u) << size;
  }
  QLogSetBuffer(nullptr, Ring::kSize);
  QLogSetLevel(3);
  QLogSetLineInfo("f", 1, "g", 3);
  // Passes the level gate with no ring or callback set, and must simply return.
  QLogPrintf("nothing installed");
  QLogSetBuffer(ring.header(), QLOG_MIN_BUFFER);
  EXPECT_EQ(ring.header()->capacity, QLOG_MAX_TEXT + 1);
}

}  // namespace
