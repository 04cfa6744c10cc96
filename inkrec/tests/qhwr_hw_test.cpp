/*
 * Puts a double in place of the recognition engine and checks what the wrapper hands it and how it
 * turns the answer into results. The fixture swaps the global function pointer after creating the
 * engine; a test then writes ink, sets the record the double will write, and calls the wrapper. A
 * record of 16-bit units starts with 1 and a count for single characters, or with 2, the
 * characters, the candidates and a 0 for a row. The kana and symbol tests call their helpers
 * directly and need no record.
 */
#include "engine/rel/source/wrapper/qhwr_hw.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "engine/rel/source/wrapper/qhwr_tavik.h"

namespace {

// What the engine double saw and answers.
struct Engine {
  std::vector<u16> answer;  // written at the start of the record
  i32 value = 0;
  i32 calls = 0;
  attrib request{};
  const u16* ink = nullptr;
  bool zeroed = false;
};
Engine g_engine;

// The request is copied so that a test can read it after the call has returned, while of the ink
// only the address is kept. The answer is copied without a length check, so it must fit the record
// of the kind asked for.
i32 FakeHWRecognize(const u16* ink, attrib* request, void* result) {
  ++g_engine.calls;
  g_engine.request = *request;
  g_engine.ink = ink;
  u16* record = static_cast<u16*>(result);
  const u32 units = (request->kind == HW_KIND_ROW ? HW_RESULT_ROW_BYTES : HW_RESULT_ONE_CHAR_BYTES) / 2;
  // Looked at before the answer is written, since afterwards the record would no longer be all 0.
  // A short answer relies on this: the units it leaves out read as 0.
  g_engine.zeroed = std::all_of(record, record + units, [](u16 u) { return u == 0; });
  std::copy(g_engine.answer.begin(), g_engine.answer.end(), record);
  return g_engine.value;
}

constexpr u16 A1 = 'a', A2 = 'b', A3 = 'c', B1 = 'x', B2 = 'y', B3 = 'z';

class TemplateWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    QHWRClose();
    ASSERT_EQ(QHWRCreate(), 0u);
    g_engine = Engine{};
    _pfnHWRecognize = FakeHWRecognize;
  }
  void TearDown() override {
    // The pointer is global, so the real engine goes back in before the next test in the process.
    _pfnHWRecognize = HWRecognize;
    QHWRClose();
  }
  // One stroke in the default 100 x 100 area; the size rate is 40.
  void ink(bool large) {
    // Large spans 70 units of height, from 10 to 80, and small spans 10, which puts them on either
    // side of the size rate.
    QHWRInkClear();
    ASSERT_EQ(QHWRAddPoint(10, 10), 0u);
    ASSERT_EQ(QHWRAddPoint(20, large ? 80 : 20), 0u);
    ASSERT_EQ(QHWREndStroke(), 0u);
  }
  u32 recognize(i32 type, i32* count) {
    // Room for the most candidates at full length, each with its ending 0. Refilled on each call,
    // so no case reads what an earlier one left.
    result_.assign(MAX_RESULT_CANDS * (MAX_RESULT_CHARS + 1), 0);
    return HRecognize(result_.data(), &type, count);
  }

  std::vector<u16> result_;
  i32 type_ = 0;
  std::vector<QHWRMode> modes_;
  i32 cands_ = 0;
};

TEST_F(TemplateWrapper, TheRequestCarriesCountKindModeAndWorkMemory) {
  const QHWRMode mode = {112, 0x10000};
  ASSERT_EQ(HSetRecogMode(&mode, 1), 0u);
  ink(false);
  for (i32 type : {0, 1}) {
    // Set again for each type, because the call writes the number of candidates found back into
    // it.
    i32 count = 50;
    recognize(type, &count);
    ASSERT_EQ(g_engine.calls, type + 1);
    EXPECT_EQ(g_engine.request.nCand, 30u) << "50 asked for is 30";
    EXPECT_EQ(g_engine.request.kind, static_cast<u32>(type + 1));
    EXPECT_EQ(g_engine.request.mode, 0x40040u);
    EXPECT_EQ(g_engine.request.ram, _pRamBuff);
    EXPECT_EQ(g_engine.request.model, static_cast<const void*>(_HWModel));
    EXPECT_TRUE(g_engine.zeroed);
    ASSERT_EQ(g_engine.ink, reinterpret_cast<const u16*>(zelHwrGetInkBuff()));
    // Points are pairs of x and y, so the two points of the stroke take units 0 to 3 and the end
    // marks start at unit 4.
    EXPECT_EQ(g_engine.ink[4], 0xFFFF);
    EXPECT_EQ(g_engine.ink[5], 0) << "the stroke end";
    EXPECT_EQ(g_engine.ink[6], 0xFFFF);
    EXPECT_EQ(g_engine.ink[7], 0xFFFF) << "the ink end follows the last point";
    EXPECT_EQ(count, 0) << "an empty answer";
  }
}

TEST_F(TemplateWrapper, OneCharacterAnswersBecomeCodeSlots) {
  struct Case {
    const char* what;
    bool large;
    i32 n;
    std::vector<u16> answer;
    i32 value;
    std::vector<u16> codes;
    u32 code;
  };
  // In the third case ッ is not in the list, so it is put in front and the list keeps its length of
  // 2: ツ moves to second place and ソ drops out. In the fifth the ink is large and ぁ would swap
  // with あ, but the engine's value of -4 prevents that, and the call still answers 0.
  const std::vector<Case> cases = {
      {"small ぁ written large turns large", true, 5, {1, 3, u'ぁ', u'あ', u'い'}, 0, {u'あ', u'ぁ', u'い'}, 0},
      {"small ぁ written small stays", false, 5, {1, 3, u'ぁ', u'あ', u'い'}, 0, {u'ぁ', u'あ', u'い'}, 0},
      {"large ツ written small is pushed down by ッ", false, 5, {1, 2, u'ツ', u'ソ'}, 0, {u'ッ', u'ツ'}, 0},
      {"large ツ written large stays", true, 5, {1, 2, u'ツ', u'ソ'}, 0, {u'ツ', u'ソ'}, 0},
      {"a failing engine's list is left as it is", true, 5, {1, 2, u'ぁ', u'あ'}, -4, {u'ぁ', u'あ'}, 0},
      {"no more than asked for", false, 2, {1, 3, 'A', 'B', 'C'}, 0, {'A', 'B'}, 0},
      {"a count past the record is cut to the request", false, 3, {1, 60000, 'A', 'B', 'C'}, 0, {'A', 'B', 'C'}, 0},
      {"no candidates", false, 5, {1, 0}, 0, {}, 0x80000001},
      {"a row record", false, 5, {2, 1, 1, 0, 'A'}, 0, {}, 0x80000001},
      {"nothing written", false, 5, {}, -1, {}, 0x80000001},
  };
  for (const Case& c : cases) {
    ink(c.large);
    g_engine.answer = c.answer;
    g_engine.value = c.value;
    i32 count = c.n;
    EXPECT_EQ(recognize(0, &count), c.code) << c.what;
    ASSERT_EQ(count, static_cast<i32>(c.codes.size())) << c.what;
    std::vector<u16> slots;
    // Each code fills two units, itself and a 0, so A and B read A 0 B 0. The extra 0 pushed after
    // the loop checks that nothing follows the last slot; with no codes it is the only unit
    // compared.
    for (u16 code : c.codes) slots.insert(slots.end(), {code, 0});
    slots.push_back(0);
    EXPECT_EQ(std::vector<u16>(result_.begin(), result_.begin() + static_cast<long>(slots.size())), slots) << c.what;
  }
}

TEST_F(TemplateWrapper, KanaCaseSwapsWithinTheFirstTenOrPushesIn) {
  std::vector<u16> far = {u'ツ', 1, 2, 3, 4, 5, 6, 7, 8, 9, u'ッ'};
  // ChangeKanaCase is given only the list and takes the size from the ink, so a small stroke must
  // be written first.
  ink(false);
  ChangeKanaCase(far.data());
  // The only ッ is at index 10, past the ten that are searched, so one is pushed in at the front: ツ
  // and 1 to 8 move down a place, 9 falls off, and the old ッ stays where it was.
  EXPECT_EQ(far, (std::vector<u16>{u'ッ', u'ツ', 1, 2, 3, 4, 5, 6, 7, 8, u'ッ'})) << "the eleventh is not looked at";
  std::vector<u16> near = {u'ツ', 1, u'ッ', 3};
  ChangeKanaCase(near.data());
  EXPECT_EQ(near, (std::vector<u16>{u'ッ', 1, u'ツ', 3}));
  std::vector<u16> latin = {'A', 'B'};
  ChangeKanaCase(latin.data());
  EXPECT_EQ(latin, (std::vector<u16>{'A', 'B'}));
  // Null must be accepted; returning from the call is the whole check.
  ChangeKanaCase(nullptr);
}

TEST_F(TemplateWrapper, RowAnswersBecomeOneStringPerCandidateRank) {
  struct Case {
    const char* what;
    i32 n;
    std::vector<u16> answer;
    std::u16string strings;  // each ended by its 0
    i32 count;
    u32 code;
  };
  // The engine lists all candidates of one character, then those of the next, and the wrapper
  // reads across them by rank: A1 A2 A3 B1 B2 B3 gives A1 B1, A2 B2, A3 B3. With two wanted, the
  // third rank is dropped. Sizes that do not fit are refused whole, not cut down.
  const std::vector<Case> cases = {
      {"two characters, three candidates",
       3,
       {2, 2, 3, 0, A1, A2, A3, B1, B2, B3},
       std::u16string{A1, B1, 0, A2, B2, 0, A3, B3, 0},
       3,
       0},
      {"fewer wanted than answered",
       2,
       {2, 2, 3, 0, A1, A2, A3, B1, B2, B3},
       std::u16string{A1, B1, 0, A2, B2, 0},
       2,
       0},
      {"the first code empty", 3, {2, 2, 3, 0, 0, A2, A3, B1, B2, B3}, u"", 0, 0x80000001},
      {"no characters", 3, {2, 0, 3, 0, A1}, u"", 0, 0x80000001},
      {"more characters than a string holds", 3, {2, 21, 1, 0, A1}, u"", 0, 0x80000001},
      {"a matrix past the record", 3, {2, 2, 2000, 0, A1}, u"", 0, 0x80000001},
      {"a one-character record", 3, {1, 1, A1}, u"", 0, 0x80000001},
      {"nothing written", 3, {}, u"", 0, 0x80000001},
  };
  ink(false);
  for (const Case& c : cases) {
    g_engine.answer = c.answer;
    i32 count = c.n;
    EXPECT_EQ(recognize(1, &count), c.code) << c.what;
    EXPECT_EQ(count, c.count) << c.what;
    // One unit more than the strings is compared, so a 0 must follow the last string, and a
    // refused record must leave the first unit 0.
    EXPECT_EQ(std::u16string(result_.begin(), result_.begin() + static_cast<long>(c.strings.size()) + 1),
              c.strings + u'\0')
        << c.what;
  }
}

TEST_F(TemplateWrapper, BadCallsAnswerTaggedCodes) {
  i32 count = 5, type = 0;
  u16 slot[2] = {};
  EXPECT_EQ(HRecognize(nullptr, &type, &count), 0x80000002u);
  EXPECT_EQ(HRecognize(slot, nullptr, &count), 0x80000002u);
  EXPECT_EQ(HRecognize(slot, &type, nullptr), 0x80000002u);
  EXPECT_EQ(recognize(0, &count), 0x80000005u) << "no ink";
  ink(false);
  count = 0;
  EXPECT_EQ(recognize(1, &count), 0x80000004u) << "a row of no candidates";
  count = 5;
  EXPECT_EQ(recognize(2, &count), 0u) << "an unknown type is left alone";
  // Everything up to here was answered before the engine was reached. From here on, a count of 0
  // for single characters does reach it, unlike for a row.
  EXPECT_EQ(g_engine.calls, 0);
  count = 0;
  EXPECT_EQ(recognize(0, &count), 0x80000001u);
  EXPECT_EQ(g_engine.request.nCand, 0u);
  count = -7;
  EXPECT_EQ(recognize(0, &count), 0x80000001u);
  EXPECT_EQ(g_engine.request.nCand, 0u) << "a negative count is no huge request";
}

TEST_F(TemplateWrapper, TheApiHandsBothAnswersBack) {
  // These are fixture members because the wrapper keeps their addresses: further down type_
  // changes without another QHWRSetAttribute and the next call follows it, and cands_ receives the
  // count. They must live until TearDown closes the engine.
  type_ = 1;
  modes_ = {{104, 0}};
  cands_ = 3;
  ASSERT_EQ(QHWRSetAttribute(&type_, modes_.data(), 1, &cands_), 0u);
  ink(false);
  g_engine.answer = {2, 2, 3, 0, A1, A2, A3, B1, B2, B3};
  u16* result = nullptr;
  EXPECT_EQ(QHWRecognize(&result), 0u);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(cands_, 3);
  EXPECT_EQ(std::u16string(result, result + 10), (std::u16string{A1, B1, 0, A2, B2, 0, A3, B3, 0, 0}));

  type_ = 0;
  g_engine.answer = {1, 2, 'A', 'B'};
  EXPECT_EQ(QHWRecognize(&result), 0u);
  EXPECT_EQ(cands_, 2);
  EXPECT_EQ(std::u16string(result, result + 4), (std::u16string{'A', 0, 'B', 0}));
}

TEST_F(TemplateWrapper, SymbolsOutsideTheUserSetAreRefused) {
  struct Case {
    u16 code;
    i32 symbol;
  };
  const Case cases[] = {
      {'!', 1},    {'/', 1},    {'0', 0},    {'@', 1},    {'A', 0},    {'`', 1},    {'~', 1},    {127, 0},
      {140, 1},    {141, 0},    {143, 1},    {160, 0},    {191, 1},    {215, 1},    {216, 0},    {247, 1},
      {0x2010, 1}, {0x205F, 0}, {0x20B8, 1}, {0x3000, 0}, {0x3001, 1}, {0x3041, 0}, {0xFF01, 1}, {0xFFEF, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsHSymbol(c.code), c.symbol) << std::hex << c.code;
    // With no user set only symbols are refused, so the answer is the opposite of IsHSymbol.
    EXPECT_EQ(HIsUserSetSymbol(c.code), 1 - c.symbol) << "empty set " << std::hex << c.code;
  }
  // The array is 51 long so that the refused count of 51 below still names real elements.
  const u16 set[51] = {'!', 0x3001};
  ASSERT_EQ(HSetUserCharSet(set, 2), 0u);
  // The first two pass because they are in the set, A because it is no symbol; a sum of 3 needs
  // all of them to answer 1.
  EXPECT_EQ(HIsUserSetSymbol('!') + HIsUserSetSymbol(0x3001) + HIsUserSetSymbol('A'), 3);
  EXPECT_EQ(HIsUserSetSymbol('?'), 0);
  EXPECT_EQ(HSetUserCharSet(set, 51), 4u);
  EXPECT_EQ(HIsUserSetSymbol('!'), 1) << "a refused set leaves the old one";
  EXPECT_EQ(HSetUserCharSet(set, 0), 0u);
  EXPECT_EQ(HIsUserSetSymbol('!'), 0);
}

}  // namespace
