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

// Arguments of the inner calls: valid for the whole session.
i32 s_type = 0, s_modeCount = 1, s_cands = 3, s_x = 0, s_y = 0;
QHWRMode s_modes[] = {{130, 0}};
u16* s_result = nullptr;
u32 s_u32 = 0;
u16 s_u16 = 0;
const char* s_text = nullptr;
void* s_block = nullptr;
const InkPoint s_ink[] = {{5, 5}, {QHWR_INK_END_X, 0}};
const u16 s_codes[] = {'1'};
const u16 s_word[] = {'o', 'n', 0};
const u8 s_bytes[QHWR_LANGMODEL_HEADER + 4] = {'Q', 'H', 'W', 'R'};
u16 s_units[20] = {};
QHWRLogBufferParam s_ring = {nullptr, 0};
QHWRUserModel s_model = {'a', 0};
QHWRCallbacks s_callbacks = {};
ZelInk s_zelInk = {};
void quiet(const char*) {}

struct InnerCall {
  const char* name;
  u32 (*call)();
  bool reads;  // a reading call: it answers from the callback
};

const InnerCall kInnerCalls[] = {
    {"GetInkCount", [] { return QHWRGetInkCount(&s_x); }, true},
    {"GetInkPoint", [] { return QHWRGetInkPoint(&s_x, &s_y, 0); }, true},
    {"GetParamUnistroke", [] { return QHWRGetParam(QHWR_PARAM_UNISTROKE, &s_u32); }, true},
    {"GetParamRotation", [] { return QHWRGetParam(QHWR_PARAM_ROTATION, &s_u32); }, true},
    {"GetRevision", [] { return QHWRGetRevision(&s_text); }, true},
    {"EngineType", [] { return QHWREngineType(); }, true},
    {"GetInkBuff", [] { return static_cast<u32>(zelHwrGetInkBuff() != nullptr); }, true},
    {"GetResInfo", [] { return QHWRGetResInfo(0, s_units, &s_x); }, true},
    {"GetResultInfo", [] { return QHWRGetResultInfo(); }, true},
    {"IsQDF", [] { return static_cast<u32>(IsQDF(s_bytes, sizeof s_bytes)); }, true},
    {"CheckLangModel", [] { return QHWRCheckLangModel(s_bytes, sizeof s_bytes, &s_u32); }, true},
    {"HIsUserSetSymbol", [] { return static_cast<u32>(HIsUserSetSymbol('1')); }, true},
    {"GetUserModelSize", [] { return QHWRGetUserModelSize(&s_u16); }, true},
    {"GetUserModelInkPointSize", [] { return QHWRGetUserModelInkPointSize('a', &s_u32); }, true},
    {"GetUserModelInkBuff", [] { return QHWRGetUserModelInkBuff('a', &s_u16, s_units); }, true},
    {"Create", [] { return QHWRCreate(); }, false},
    {"Close", [] { return QHWRClose(); }, false},
    {"SetAttribute", [] { return QHWRSetAttribute(&s_type, s_modes, s_modeCount, &s_cands); }, false},
    {"AddPoint", [] { return QHWRAddPoint(5, 5); }, false},
    {"EndStroke", [] { return QHWREndStroke(); }, false},
    {"InkClear", [] { return QHWRInkClear(); }, false},
    {"Recognize", [] { return QHWRecognize(&s_result); }, false},
    {"SetInkBuff", [] { return QHWRSetInkBuff(s_ink, 2); }, false},
    {"SetWritingArea", [] { return QHWRSetWritingArea(0, 0, 10, 10, 90); }, false},
    {"SetParamRotation", [] { return QHWRSetParam(QHWR_PARAM_ROTATION, &s_u16); }, false},
    {"SetParamLevel", [] { return QHWRSetParam(QHWR_PARAM_LOG_LEVEL, &s_u32); }, false},
    {"SetParamCallback", [] { return QHWRSetParam(QHWR_PARAM_LOG_CALLBACK, reinterpret_cast<void*>(&quiet)); }, false},
    {"SetParamRing", [] { return QHWRSetParam(QHWR_PARAM_LOG_BUFFER, &s_ring); }, false},
    {"SetParamUnistroke", [] { return QHWRSetParam(QHWR_PARAM_UNISTROKE, &s_u32); }, false},
    {"LoadDict", [] { return QHWRLoadDict(s_bytes, sizeof s_bytes, nullptr); }, false},
    {"CheckWordInDict", [] { return QHWRCheckWordInDict(s_word); }, false},
    {"LoadLangModel", [] { return QHWRLoadLangModel(s_bytes, sizeof s_bytes); }, false},
    {"SetUserCharSet", [] { return QHWRSetUserCharSet(s_codes, 1); }, false},
    {"FreeUserCharSet", [] { return QHWRFreeUserCharSet(); }, false},
    {"SetUserVowelCharSet", [] { return QHWRSetUserVowelCharSet(s_codes, 1); }, false},
    {"FreeUserVowelCharSet", [] { return QHWRFreeUserVowelCharSet(); }, false},
    {"RegisterUserModel", [] { return QHWRRegisterUserModel(&s_model); }, false},
    {"UnregisterUserModel", [] { return QHWRUnregisterUserModel('a'); }, false},
    {"LoadUserModel", [] { return QHWRLoadUserModel(s_bytes, sizeof s_bytes); }, false},
    {"StoreUserModel", [] { return QHWRStoreUserModel(&s_block, &s_u32); }, false},
    {"ClearUserModel", [] { return QHWRClearUserModel(); }, false},
    {"SaveUADB", [] { return QHWRSaveUADB(&s_block, &s_u32); }, false},
    {"LoadUADB", [] { return QHWRLoadUADB(s_bytes); }, false},
    {"ClearUAInfo", [] { return QHWRClearUAInfo(); }, false},
    {"ConfirmCand", [] { return QHWRConfirmCand(0); }, false},
    {"Add3DPoint", [] { return QHWRAdd3DPoint(1, 2, 3, 4); }, false},
    {"SpellCheckWord", [] { return QHWRSpellCheckWord(s_word, s_units, 20, 0); }, false},
    {"SaveUserDict", [] { return QHWRSaveUserDict(s_block, &s_u32); }, false},
    {"AddWordToUserDict", [] { return QHWRAddWordToUserDict(s_word); }, false},
    {"RegisterCallback", [] { return QHWRegisterCallback(&s_callbacks); }, false},
    {"PostSingleRecoByTavik", [] { return PostSingleRecoByTavik(s_units, nullptr, &s_x, 1, &s_zelInk); }, false},
};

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

class QhwrReentry : public ::testing::TestWithParam<std::tuple<InnerCall, u32>> {};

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

std::string CaseName(const ::testing::TestParamInfo<std::tuple<InnerCall, u32>>& info) {
  return std::string(std::get<0>(info.param).name) + "_level" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryCallAtEveryLevel, QhwrReentry,
                         ::testing::Combine(::testing::ValuesIn(kInnerCalls), ::testing::Range(0u, 5u)), CaseName);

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
  g_inner = [] { return QHWRGetInkPoint(&s_x, &s_y, 99); };  // logs an error line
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
