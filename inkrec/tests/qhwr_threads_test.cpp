// A second thread that calls in while a call is running gets QHWR_BUSY (or
// the neutral value of a call that answers a value), logs nothing and leaves
// the running call's work alone. Under AddressSanitizer a call that freed
// what the running call uses fails here; under ThreadSanitizer one that
// touched it unsynchronised.
#include <gtest/gtest.h>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "core/engine_state.h"
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "support/ink_fixture.h"
#include "support/qhwr_calls.h"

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

// What a call left behind, read once it has returned.
struct Trace {
  u32 answer;
  i32 points;
  u32 engineType;
  std::array<i16, 4> area;  // top, left, right, bottom
  i32 sizeRate;
  i32 symbolAllowed;
  bool operator==(const Trace&) const = default;
};

// The calls that log nothing in this session: no callback can hold them
// inside the engine, so no other thread is sent in while they run.
const std::set<std::string> kSilent = {
    "GetRevision",
    "EngineType",
    "GetInkBuff",
    "GetResInfo",
    "GetResultInfo",
    "IsQDF",
    "CheckLangModel",
    "HIsUserSetSymbol",
    "GetUserModelSize",
    "GetUserModelInkPointSize",
    "GetUserModelInkBuff",
    "RegisterUserModel",
    "UnregisterUserModel",
    "LoadUserModel",
    "StoreUserModel",
    "ClearUserModel",
    "PostSingleRecoByTavik",
};

// A session on the template engine with a user set, ink, the whole log and
// the callback; then the call, with another thread sent in at its first
// text when intrude is set.
Trace run_call(const QhwrCall& call, bool intrude, std::vector<u32>* answers, i32* overlaps, bool* held) {
  static i32 type = 0, cands = 5;
  static QHWRMode modes[] = {{104, 0}};
  static const u16 codes[] = {'.', ','};
  QLogClear();
  QHWRClose();
  QHWRCreate();
  cands = 5;
  QHWRSetAttribute(&type, modes, 1, &cands);
  QHWRSetUserCharSet(codes, 2);
  write_a();

  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> inside{false};
  bool armed = false;
  g_onLog = [&](const char*) {
    if (std::this_thread::get_id() != caller || inside.exchange(true)) ++*overlaps;
    if (armed) {
      armed = false;
      *held = true;
      std::thread intruder([&] {
        for (const QhwrCall& other : QhwrCalls()) answers->push_back(other.call());
      });
      intruder.join();
    }
    inside = false;
  };
  u32 level = 4;
  QHWRSetParam(QHWR_PARAM_LOG_CALLBACK, reinterpret_cast<void*>(&on_log));
  QHWRSetParam(QHWR_PARAM_LOG_LEVEL, &level);
  Trace t{};
  armed = intrude;
  t.answer = call.call();
  g_onLog = nullptr;
  QLogClear();
  QHWRGetInkCount(&t.points);
  t.engineType = QHWREngineType();
  t.area = {_rtWritingArea.top, _rtWritingArea.left, _rtWritingArea.right, _rtWritingArea.bottom};
  t.sizeRate = _sizeRate;
  t.symbolAllowed = HIsUserSetSymbol('.');
  QHWRClose();
  return t;
}

TEST(QhwrThreads, EveryCallFromAnotherThreadWhileEachCallRunsIsTurnedAway) {
  std::vector<u32> busy;
  for (const QhwrCall& other : QhwrCalls()) busy.push_back(other.busy);
  std::set<std::string> silent;
  for (const QhwrCall& call : QhwrCalls()) {
    std::vector<u32> answers;
    i32 overlaps = 0;
    bool held = false;
    const Trace alone = run_call(call, false, &answers, &overlaps, &held);
    const Trace intruded = run_call(call, true, &answers, &overlaps, &held);
    if (!held) {
      silent.insert(call.name);
      continue;
    }
    EXPECT_EQ(intruded, alone) << call.name << ": the running call answered or left otherwise";
    EXPECT_EQ(answers, busy) << "while " << call.name << " ran";
    EXPECT_EQ(overlaps, 0) << "the callback ran on another thread while " << call.name << " ran";
  }
  EXPECT_EQ(silent, kSilent) << "calls that never reached the callback";
}

// The template engine's set is replaced over and over while another thread
// asks about a symbol in it: it hears "in the set" or "busy", never a set
// that was freed under it.
TEST(QhwrThreads, TheUserSetIsNeverReadWhileAnotherThreadReplacesIt) {
  QLogClear();
  QHWRClose();
  ASSERT_EQ(QHWRCreate(), QHWR_OK);
  i32 type = 0, cands = 5;
  QHWRMode modes[] = {{104, 0}};
  ASSERT_EQ(QHWRSetAttribute(&type, modes, 1, &cands), QHWR_OK);
  u16 codes[50];
  for (i32 i = 0; i < 50; ++i) codes[i] = static_cast<u16>(0x3001 + i);
  codes[49] = '.';
  ASSERT_EQ(QHWRSetUserCharSet(codes, 50), QHWR_OK);

  std::atomic<bool> done{false};
  std::set<i32> heard;
  std::thread reader([&] {
    while (!done) heard.insert(HIsUserSetSymbol('.'));
  });
  u32 failed = 0;
  for (i32 i = 0; i < 20000; ++i) {
    const u32 r = QHWRSetUserCharSet(codes, 50);
    if (r != QHWR_OK && r != QHWR_BUSY) ++failed;
  }
  done = true;
  reader.join();
  QHWRClose();
  EXPECT_EQ(failed, 0u);
  for (i32 answer : heard) EXPECT_TRUE(answer == 1 || answer == -1) << answer;
}

// Two threads log at the same time into a ring just big enough: the ring's
// header stays inside the block and each thread's texts stay whole.
TEST(QhwrThreads, TwoThreadsLoggingShareTheRingOneCallAtATime) {
  QLogClear();
  QHWRClose();
  ASSERT_EQ(QHWRCreate(), QHWR_OK);
  std::vector<u8> block(QLOG_MIN_BUFFER + 13);
  QHWRLogBufferParam ring = {reinterpret_cast<QLogBuffer*>(block.data()), static_cast<i32>(block.size())};
  ASSERT_EQ(QHWRSetParam(QHWR_PARAM_LOG_BUFFER, &ring), QHWR_OK);
  u32 level = 4;
  ASSERT_EQ(QHWRSetParam(QHWR_PARAM_LOG_LEVEL, &level), QHWR_OK);

  auto logger = [](i16 x) {
    i32 n = 0;
    for (i32 i = 0; i < 3000; ++i) {
      QHWRGetRevision(nullptr);
      QHWRGetResInfo(0, nullptr, &n);
      QHWRAddPoint(x, -1);
      QHWRGetInkCount(&n);
    }
  };
  std::thread other(logger, 7);
  logger(3);
  other.join();
  const auto* header = reinterpret_cast<const QLogBuffer*>(block.data());
  EXPECT_EQ(header->capacity, block.size() - sizeof(QLogBuffer));
  EXPECT_LT(header->position, header->capacity);
  QLogClear();
  QHWRClose();
}

}  // namespace
