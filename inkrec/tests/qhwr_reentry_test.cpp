// A log callback that calls back into the engine, at every text of a whole
// session and at every log level: the reading calls answer, every other call
// is QHWR_BUSY, and the session reads and returns exactly what it does when
// the callback calls nothing. Under AddressSanitizer a call that freed or
// replaced what the running call uses fails here.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "support/ink_fixture.h"
#include "support/qdf_block.h"
#include "support/qhwr_calls.h"

namespace {

// What one session answered: every code and every result it read.
struct Session {
  std::vector<u32> codes;
  std::vector<std::vector<u16>> results;
  bool operator==(const Session&) const = default;
};

// The inner call and what it answered each time the callback ran.
u32 (*g_inner)() = nullptr;
std::vector<u32> g_innerAnswers;

// Calls only for the running call's own texts, not for those of the inner
// call (whether they reach it is the second test's matter).
void call_back(const char*) {
  static bool inside = false;
  if (g_inner == nullptr || inside) return;
  inside = true;
  g_innerAnswers.push_back(g_inner());
  inside = false;
}

// Reads every unit of the result the call handed out.
std::vector<u16> read_result(const u16* result, i32 units) {
  if (result == nullptr) return {};
  return {result, result + units};
}

// A whole session, with the log at level and the callback installed; every
// kind of call logs, some of them an error.
Session run_session(u32 level) {
  Session s;
  const std::vector<u8> dict = MakeQdfBlock({u"an", u"on"}, 1, 2);
  i32 type = 0, cands = 5;
  QHWRMode modes[] = {{0, 0xC}};
  const u16 codes[] = {'a', 'b'};
  const u16 word[] = {'o', 'n', 0};
  u32 state = 3;
  u16* result = nullptr;
  auto note = [&](u32 code) { s.codes.push_back(code); };
  auto recognize = [&](i32 units) {
    note(QHWRecognize(&result));
    note(static_cast<u32>(cands));
    s.results.push_back(read_result(result, units));
  };

  note(QHWRSetParam(QHWR_PARAM_LOG_CALLBACK, reinterpret_cast<void*>(&call_back)));
  note(QHWRSetParam(QHWR_PARAM_LOG_LEVEL, &level));
  note(QHWRCreate());
  note(QHWRCreate());
  note(QHWRLoadDict(dict.data(), static_cast<u32>(dict.size()), nullptr));
  note(QHWRSetAttribute(&type, modes, 1, &cands));
  note(QHWRSetParam(QHWR_PARAM_UNISTROKE, &state));
  for (InkPoint p : kLowerA) note(QHWRAddPoint(p.x, p.y));
  note(QHWREndStroke());
  note(QHWRAddPoint(-1, 0));
  recognize(2 * 5);
  cands = 5;
  recognize(2 * 5);
  note(QHWRCheckWordInDict(word));
  note(QHWRSetUserCharSet(codes, 2));
  note(QHWRSetUserCharSet(codes, 0));
  note(QHWRFreeUserCharSet());
  note(QHWRSetWritingArea(0, 0, 100, 100, 0));
  type = 1;
  cands = 3;
  note(QHWRSetAttribute(&type, modes, 1, &cands));
  recognize(3 * (QHWR_MAX_RESULT_CHARS + 1));
  type = 0;
  cands = 4;
  modes[0] = {104, 0};
  note(QHWRSetAttribute(&type, modes, 1, &cands));
  recognize(2 * 4);
  i32 count = 0, x = 0, y = 0;
  note(QHWRGetInkCount(&count));
  note(static_cast<u32>(count));
  note(QHWRGetInkPoint(&x, &y, 99));
  note(QHWRInkClear());
  note(QHWRClose());
  note(QHWRecognize(&result));
  note(QHWRClose());
  return s;
}

// A session without the callback's calls: what every session must answer.
const Session& baseline(u32 level) {
  static std::map<u32, Session> sessions;
  if (!sessions.contains(level)) {
    g_inner = nullptr;
    QLogClear();
    QHWRClose();
    sessions[level] = run_session(level);
    QLogClear();
  }
  return sessions[level];
}

class QhwrReentry : public ::testing::TestWithParam<std::tuple<QhwrCall, u32>> {};

TEST_P(QhwrReentry, ACallFromTheLogCallbackNeverDisturbsTheRunningCall) {
  const auto& [inner, level] = GetParam();
  const Session& expected = baseline(level);

  g_innerAnswers.clear();
  g_inner = inner.call;
  QLogClear();
  QHWRClose();
  const Session got = run_session(level);
  g_inner = nullptr;
  QLogClear();
  QHWRClose();

  EXPECT_EQ(got, expected) << "the session read or answered otherwise";
  EXPECT_EQ(g_innerAnswers.empty(), level == 0) << "the callback runs at every level but 0";
  for (u32 answer : g_innerAnswers) EXPECT_EQ(answer == QHWR_BUSY, !inner.reads) << "answered " << answer;
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<QhwrCall, u32>>& info) {
  return std::string(std::get<0>(info.param).name) + "_level" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryCallAtEveryLevel, QhwrReentry,
                         ::testing::Combine(::testing::ValuesIn(QhwrCalls()), ::testing::Range(0u, 5u)), CaseName);

// The engine's own text that starts a line of the recognition trace, and the
// pieces that follow it, reach the ring in order, with the reading call the
// callback made between them logged there too.
TEST(QhwrReentryLog, TheCallbacksOwnCallsLogToTheRingAndNeverReenterIt) {
  QLogClear();
  QHWRClose();
  ASSERT_EQ(QHWRCreate(), QHWR_OK);
  std::vector<u8> block(4096);
  QHWRLogBufferParam ring = {reinterpret_cast<QLogBuffer*>(block.data()), static_cast<i32>(block.size())};
  ASSERT_EQ(QHWRSetParam(QHWR_PARAM_LOG_BUFFER, &ring), QHWR_OK);
  g_innerAnswers.clear();
  g_inner = [] {
    i32 x = 0, y = 0;
    return QHWRGetInkPoint(&x, &y, 99);  // logs an error line
  };
  ASSERT_EQ(QHWRSetParam(QHWR_PARAM_LOG_CALLBACK, reinterpret_cast<void*>(&call_back)), QHWR_OK);
  u32 level = 2;
  ASSERT_EQ(QHWRSetParam(QHWR_PARAM_LOG_LEVEL, &level), QHWR_OK);
  EXPECT_EQ(QHWRAddPoint(-1, 0), QHWR_OUT_OF_RANGE);
  g_inner = nullptr;
  QLogClear();
  QHWRClose();

  // One text reached the callback; the ring holds it and the inner call's line.
  EXPECT_EQ(g_innerAnswers, std::vector<u32>{QHWR_OUT_OF_RANGE});
  const auto* header = reinterpret_cast<const QLogBuffer*>(block.data());
  const std::string text(reinterpret_cast<const char*>(block.data() + sizeof(QLogBuffer)), header->position);
  const size_t outer = text.find("QHWRAddPoint: Out of range\n");
  const size_t nested = text.find("QHWRGetInkPoint: Out of range\n");
  EXPECT_NE(outer, std::string::npos) << text;
  EXPECT_NE(nested, std::string::npos) << text;
  EXPECT_LT(outer, nested) << text;
}

}  // namespace
