// A second thread that calls in while a recognition is running gets
// QHWR_BUSY and leaves the running call's work alone.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "support/ink_fixture.h"

namespace {

std::function<void(const char*)> g_onLog;
void on_log(const char* text) {
  if (g_onLog) g_onLog(text);
}

// A lower-case a in one stroke.
void write_a() {
  for (InkPoint p : kLowerA) ASSERT_EQ(QHWRAddPoint(p.x, p.y), QHWR_OK);
  ASSERT_EQ(QHWREndStroke(), QHWR_OK);
}

std::vector<u16> units(const u16* result, i32 count) { return {result, result + 2 * count}; }

TEST(QhwrThreads, ACallFromAnotherThreadDuringRecognitionIsBusyAndChangesNothing) {
  QLogClear();
  QHWRClose();
  ASSERT_EQ(QHWRCreate(), QHWR_OK);
  i32 type = 0, cands = 5;
  QHWRMode modes[] = {{0, 0xC}};
  ASSERT_EQ(QHWRSetAttribute(&type, modes, 1, &cands), QHWR_OK);
  write_a();
  u16* result = nullptr;
  ASSERT_EQ(QHWRecognize(&result), QHWR_OK);
  ASSERT_GT(cands, 0);
  const i32 alone = cands;
  const std::vector<u16> expected = units(result, cands);

  // The intruder runs while the recognition is inside the engine: the
  // engine's own trace line, delivered on the recognising thread, lets it in
  // and waits for it to finish.
  std::vector<u32> codes;
  bool armed = true;
  i32 otherType = 1, otherCands = 20;
  QHWRMode otherModes[] = {{101, 0x110}};
  u16* otherResult = nullptr;
  g_onLog = [&](const char* text) {
    if (!armed || std::strstr(text, "pwResult:") == nullptr) return;
    armed = false;
    std::thread intruder([&] {
      codes = {QHWRSetAttribute(&otherType, otherModes, 1, &otherCands),
               QHWRInkClear(),
               QHWRAddPoint(5, 5),
               QHWRSetWritingArea(0, 0, 10, 10, 90),
               QHWRecognize(&otherResult),
               QHWRClose()};
    });
    intruder.join();
  };
  u32 level = 3;
  ASSERT_EQ(QHWRSetParam(9, reinterpret_cast<void*>(&on_log)), QHWR_OK);
  ASSERT_EQ(QHWRSetParam(8, &level), QHWR_OK);
  cands = 5;
  ASSERT_EQ(QHWRecognize(&result), QHWR_OK);
  g_onLog = nullptr;
  QLogClear();

  EXPECT_FALSE(armed) << "the recognition never reached its trace line";
  EXPECT_EQ(codes, std::vector<u32>(6, QHWR_BUSY));
  EXPECT_EQ(otherResult, nullptr);
  EXPECT_EQ(cands, alone);
  EXPECT_EQ(units(result, cands), expected);
  i32 points = 0;
  EXPECT_EQ(QHWRGetInkCount(&points), QHWR_OK);
  EXPECT_EQ(points, 17) << "the ink is as it was";

  // Once the call has returned, another thread gets in.
  u32 later = QHWR_BUSY;
  std::thread([&] { later = QHWRInkClear(); }).join();
  EXPECT_EQ(later, QHWR_OK);
  QHWRClose();
}

}  // namespace
