// A log callback that does not return normally: one that throws, at the first
// or the last text a call logs, and a thread cancelled inside it. The call that
// logged answers and reads as it does with a quiet callback, no exception
// reaches the caller, and afterwards every call works, on that thread and on
// another, and the callback receives texts again.
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "support/ink_fixture.h"
#include "support/qdf_block.h"
#include "support/qhwr_calls.h"

namespace {

struct Thrown {};

i32 g_texts = 0;     // texts the callback received
i32 g_throwAt = -1;  // the text at which it throws; -1 never
void counting(const char*) {
  if (g_texts++ == g_throwAt) throw Thrown{};
}

i32 s_type = 0, s_cands = 5, s_count = 0, s_x = 0, s_y = 0;
QHWRMode s_modes[] = {{0, 0xC}};
u16* s_result = nullptr;
const u16 s_codes[] = {'a', 'b'};
const u16 s_word[] = {'o', 'n', 0};
const std::vector<u8> s_dict = MakeQdfBlock({u"an", u"on"}, 1, 2);

// One call that logs.
struct LoggingCall {
  const char* name;
  u32 (*call)();
};

const LoggingCall kLoggingCalls[] = {
    {"SetAttribute", [] { return QHWRSetAttribute(&s_type, s_modes, 1, &s_cands); }},
    {"SetAttributeRefused", [] { return QHWRSetAttribute(&s_type, s_modes, 0, &s_cands); }},
    {"Create", [] { return QHWRCreate(); }},
    {"Close", [] { return QHWRClose(); }},
    {"AddPoint", [] { return QHWRAddPoint(50, 50); }},
    {"AddPointRefused", [] { return QHWRAddPoint(-1, 0); }},
    {"EndStroke", [] { return QHWREndStroke(); }},
    {"InkClear", [] { return QHWRInkClear(); }},
    {"Recognize", [] { return QHWRecognize(&s_result); }},
    {"GetInkCount", [] { return QHWRGetInkCount(&s_count); }},
    {"GetInkPointRefused", [] { return QHWRGetInkPoint(&s_x, &s_y, 9999); }},
    {"SetWritingAreaRefused", [] { return QHWRSetWritingArea(0, 0, 100, 100, 0); }},
    {"LoadDict", [] { return QHWRLoadDict(s_dict.data(), static_cast<u32>(s_dict.size()), nullptr); }},
    {"CheckWordInDict", [] { return QHWRCheckWordInDict(s_word); }},
    {"SetUserCharSet", [] { return QHWRSetUserCharSet(s_codes, 2); }},
    {"FreeUserCharSet", [] { return QHWRFreeUserCharSet(); }},
};

// A created engine with its attributes, a dictionary and an a written, the
// callback installed and the log open.
void set_up() {
  QLogClear();
  QHWRClose();
  g_throwAt = -1;
  ASSERT_EQ(QHWRCreate(), QHWR_OK);
  s_type = 0;
  s_cands = 5;
  ASSERT_EQ(QHWRSetAttribute(&s_type, s_modes, 1, &s_cands), QHWR_OK);
  ASSERT_EQ(QHWRLoadDict(s_dict.data(), static_cast<u32>(s_dict.size()), nullptr), QHWR_OK);
  for (InkPoint p : kLowerA) ASSERT_EQ(QHWRAddPoint(p.x, p.y), QHWR_OK);
  ASSERT_EQ(QHWREndStroke(), QHWR_OK);
  ASSERT_EQ(QHWRSetParam(QHWR_PARAM_LOG_CALLBACK, reinterpret_cast<void*>(&counting)), QHWR_OK);
  u32 level = QLOG_DEBUG;
  ASSERT_EQ(QHWRSetParam(QHWR_PARAM_LOG_LEVEL, &level), QHWR_OK);
  s_result = nullptr;
  g_texts = 0;
}

// What one call answered and left behind for its caller.
struct Outcome {
  u32 code;
  i32 cands;
  i32 count;
  std::vector<u16> result;
  bool operator==(const Outcome&) const = default;
};

Outcome run(const LoggingCall& call) {
  Outcome o{call.call(), s_cands, s_count, {}};
  if (s_result != nullptr) o.result.assign(s_result, s_result + 2 * s_cands);
  return o;
}

// The calls of the interface that answer as they do while the engine is
// held by another call: none, once every call has returned.
std::vector<std::string> turned_away() {
  std::vector<std::string> busy;
  for (const QhwrCall& call : QhwrCalls()) {
    if (call.call() == call.busy && call.busy != 1) busy.push_back(call.name);
  }
  return busy;
}

enum class Text { First, Last };

class QhwrCallbackThrows : public ::testing::TestWithParam<std::tuple<LoggingCall, Text>> {};

TEST_P(QhwrCallbackThrows, TheCallGoesOnAndTheEngineServesEveryLaterCall) {
  const auto& [call, text] = GetParam();
  set_up();
  const Outcome quiet = run(call);
  const i32 texts = g_texts;
  ASSERT_GT(texts, 0) << call.name << " logs nothing";

  set_up();
  g_throwAt = text == Text::First ? 0 : texts - 1;
  Outcome thrown{};
  EXPECT_NO_THROW(thrown = run(call));
  EXPECT_EQ(thrown, quiet) << "the throw changed what " << call.name << " did";
  EXPECT_EQ(g_texts, texts) << "the texts after the throw still reach the callback";

  g_throwAt = -1;
  g_texts = 0;
  EXPECT_EQ(QHWRCreate(), QHWR_OK) << "on the thread whose callback threw";
  EXPECT_EQ(turned_away(), std::vector<std::string>{}) << "on the thread whose callback threw";
  EXPECT_GT(g_texts, 0) << "the callback is called again";
  set_up();
  std::vector<std::string> other;
  std::thread([&] { other = turned_away(); }).join();
  EXPECT_EQ(other, std::vector<std::string>{}) << "on another thread";
  QLogClear();
  QHWRClose();
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<LoggingCall, Text>>& info) {
  return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Text::First ? "_first" : "_last");
}

INSTANTIATE_TEST_SUITE_P(EveryCallThatLogs, QhwrCallbackThrows,
                         ::testing::Combine(::testing::ValuesIn(kLoggingCalls),
                                            ::testing::Values(Text::First, Text::Last)),
                         CaseName);

// The thread is cancelled at a cancellation point inside the callback: its
// unwinding leaves the engine free for the others.
thread_local bool t_doomed = false;
void cancelling(const char*) {
  if (!t_doomed) return;
  pthread_cancel(pthread_self());
  pthread_testcancel();
}

void* set_attribute_and_be_cancelled(void*) {
  t_doomed = true;
  QHWRSetParam(QHWR_PARAM_LOG_CALLBACK, reinterpret_cast<void*>(&cancelling));
  QHWRSetAttribute(&s_type, s_modes, 1, &s_cands);
  return nullptr;
}

TEST(QhwrCallbackCancelled, AThreadCancelledInsideTheCallbackLeavesTheEngineFree) {
  set_up();
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, nullptr, set_attribute_and_be_cancelled, nullptr), 0);
  void* answer = nullptr;
  ASSERT_EQ(pthread_join(thread, &answer), 0);
  EXPECT_EQ(answer, PTHREAD_CANCELED);

  ASSERT_EQ(QHWRSetParam(QHWR_PARAM_LOG_CALLBACK, reinterpret_cast<void*>(&counting)), QHWR_OK);
  g_texts = 0;
  EXPECT_EQ(turned_away(), std::vector<std::string>{});
  EXPECT_GT(g_texts, 0) << "the callback is called again";
  QLogClear();
  QHWRClose();
}

}  // namespace
