/*
 * Pins down the public C-style API: its return codes, its limits and what it keeps between calls.
 * The usual order is Create, attributes, points closed by EndStroke, then Recognize, which writes
 * its answer through the result pointer and the candidate count. Engine, ink, writing area,
 * dictionary and log sinks are global, so the fixture closes and recreates the engine around each
 * test. Attributes and dictionary blocks stay the caller's memory and must outlive their use by
 * the API. Many setters answer 0 even when they ignore a value, so the tests look at the resulting
 * state as well.
 */
#include <gtest/gtest.h>
#include <regex.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "core/engine_state.h"
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "support/ink_fixture.h"
#include "support/qdf_block.h"

namespace {

// The whole of `text` matches the extended regular expression `pattern`.
bool WholeMatch(const std::string& text, const char* pattern) {
  regex_t re;
  // A pattern that does not compile counts as no match. The early return also skips regfree, which
  // may only be given a compiled expression.
  if (regcomp(&re, (std::string("^") + pattern + "$").c_str(), REG_EXTENDED | REG_NOSUB) != 0) return false;
  const bool matched = regexec(&re, text.c_str(), 0, nullptr, 0) == 0;
  regfree(&re);
  return matched;
}

// Global because the log callback is a plain function pointer and has no context argument through
// which to reach a fixture.
std::vector<std::string> g_log;
void collect(const char* text) { g_log.emplace_back(text); }

// Passes the address of its own parameter, which works because the level is read during the call
// and the pointer is not needed later.
u32 set_level(u32 level) { return QHWRSetParam(8, &level); }

class QhwrApi : public ::testing::Test {
 protected:
  // Drops the log sinks first so that closing a leftover engine cannot write to a sink of an
  // earlier test. Close before Create matters because Create on a living engine keeps its ink.
  void SetUp() override {
    QLogClear();
    g_log.clear();
    QHWRClose();
    ASSERT_EQ(QHWRCreate(), 0u);
  }
  void TearDown() override {
    QHWRClose();
    QLogClear();
  }

  // Attributes live in the fixture, as the API keeps pointers to them.
  u32 attribute(i32 type, std::vector<QHWRMode> modes, i32 cands) {
    type_ = type;
    modes_ = std::move(modes);
    cands_ = cands;
    return QHWRSetAttribute(&type_, modes_.data(), static_cast<i32>(modes_.size()), &cands_);
  }
  // A failed assertion here returns from this helper only; the calling test goes on with
  // incomplete ink.
  void stroke(std::initializer_list<InkPoint> points) {
    for (InkPoint p : points) ASSERT_EQ(QHWRAddPoint(p.x, p.y), 0u);
    ASSERT_EQ(QHWREndStroke(), 0u);
  }

  i32 type_ = 0;
  std::vector<QHWRMode> modes_;
  i32 cands_ = 0;
  u16* result_ = nullptr;
};

TEST_F(QhwrApi, CallsThatNeedAnEngineFailBeforeCreateAndAfterClose) {
  const u16 word[] = {'a', 0};
  // The Create at the end of a round gives the second round a new engine to close, so the codes
  // are checked after a repeated cycle too.
  for (int round = 0; round < 2; ++round) {
    QHWRClose();
    u16* result = nullptr;
    i32 x = 7, y = 7;
    const InkPoint ink[1] = {{1, 1}};
    EXPECT_EQ(QHWRecognize(&result), 9u);
    EXPECT_EQ(QHWRCheckWordInDict(word), 9u);
    // The same missing engine has a different code in the ink calls, 3, 5, 2 and 4 here, while
    // recognition and word lookup answer 9. A caller cannot test for one shared value.
    EXPECT_EQ(QHWRAddPoint(1, 1), 3u);
    EXPECT_EQ(QHWREndStroke(), 5u);
    EXPECT_EQ(QHWRInkClear(), 2u);
    EXPECT_EQ(QHWRGetInkPoint(&x, &y, 0), 4u);
    EXPECT_EQ(QHWRSetInkBuff(ink, 1), 3u);
    EXPECT_EQ(zelHwrGetInkBuff(), nullptr);
    EXPECT_EQ(QHWRCreate(), 0u);
  }
}

TEST_F(QhwrApi, CreateOnACreatedEngineKeepsTheInk) {
  stroke({{1, 2}});
  EXPECT_EQ(QHWRCreate(), 0u);
  i32 n = 0;
  EXPECT_EQ(QHWRGetInkCount(&n), 0u);
  // One point and the slot that marks the end of its stroke make two.
  EXPECT_EQ(n, 2);
}

TEST_F(QhwrApi, TheInkBufferStopsAtItsLimits) {
  EXPECT_EQ(QHWREndStroke(), 5u);
  EXPECT_EQ(QHWRAddPoint(-1, 5), 4u);
  EXPECT_EQ(QHWRAddPoint(5, -1), 4u);
  EXPECT_EQ(QHWRAddPoint(32767, 0), 0u);
  // One point before the loop and 2597 in it fill 2598 slots. The next point is refused although
  // the buffer holds 2599, because the last slot is kept for a stroke end; EndStroke then takes it
  // and a further one fails.
  for (int i = 1; i < 2598; ++i) ASSERT_EQ(QHWRAddPoint(static_cast<i16>(i), 1), 0u);
  EXPECT_EQ(QHWRAddPoint(1, 1), 4u);
  EXPECT_EQ(QHWREndStroke(), 0u);
  EXPECT_EQ(QHWREndStroke(), 4u);
  i32 n = 0, x = 0, y = 0;
  QHWRGetInkCount(&n);
  EXPECT_EQ(n, 2599);
  EXPECT_EQ(QHWRGetInkPoint(&x, &y, 2598), 0u);
  // A stroke end is stored as the point (-1, 0). That is why AddPoint refuses negative
  // coordinates: a point with x = -1 could be taken for a marker.
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(QHWRGetInkPoint(&x, &y, 0), 0u);
  EXPECT_EQ(x, 32767);
  // Valid indices run from 0 to the count less one, here 2598.
  EXPECT_EQ(QHWRGetInkPoint(&x, &y, 2599), 4u);
  EXPECT_EQ(QHWRGetInkPoint(&x, &y, -1), 4u);
  EXPECT_EQ(QHWRGetInkPoint(nullptr, &y, 0), 2u);
  EXPECT_EQ(QHWRGetInkCount(nullptr), 2u);
  EXPECT_EQ(QHWRInkClear(), 0u);
  QHWRGetInkCount(&n);
  EXPECT_EQ(n, 0);
}

TEST_F(QhwrApi, SetInkBuffTakesSlotsAsTheyAre) {
  const InkPoint ink[3] = {{5, 6}, {-1, 0}, {-1, 0}};
  struct Case {
    const InkPoint* points;
    i32 n;
    u32 code;
  };
  // The count may be 0 to 2599. A null buffer has its own code, 2, apart from the range error 4.
  const Case cases[] = {{nullptr, 1, 2}, {ink, -1, 4}, {ink, 2600, 4}, {ink, 3, 0}, {ink, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(QHWRSetInkBuff(c.points, c.n), c.code) << c.n;
  QHWRSetInkBuff(ink, 3);
  i32 x = 0, y = 0;
  // The second of two stroke ends in a row is still there, so the slots are stored without
  // tidying.
  EXPECT_EQ(QHWRGetInkPoint(&x, &y, 2), 0u);
  EXPECT_EQ(x, -1);
}

TEST_F(QhwrApi, ARefusedSizeRateLeavesTheWholeAreaAsItWas) {
  EXPECT_EQ(QHWRSetWritingArea(1, 2, 300, 400, 50), 0u);
  // The accepted rates seen here are 50 and 99, with 0 and 100 just outside. The rate has to be
  // judged before any edge is stored, or a refused call would leave half of the new area behind.
  for (i32 rate : {0, 100, -1}) {
    EXPECT_EQ(QHWRSetWritingArea(10, 20, 30, 40, rate), 4u) << rate;
    EXPECT_EQ(_sizeRate, 50) << rate;
    EXPECT_EQ(_rtWritingArea.left, 1) << rate;
    EXPECT_EQ(_rtWritingArea.top, 2) << rate;
    EXPECT_EQ(_rtWritingArea.right, 300) << rate;
    EXPECT_EQ(_rtWritingArea.bottom, 400) << rate;
  }
  EXPECT_EQ(QHWRSetWritingArea(10, 20, 30, 70000, 99), 0u);
  // Edges are cut to 16 bits without an error: 70000 - 65536 = 4464.
  EXPECT_EQ(_rtWritingArea.bottom, static_cast<i16>(70000));
}

TEST_F(QhwrApi, RecognitionAnswersWithTheCodeOfTheChosenEngine) {
  struct Case {
    const char* what;
    i32 type;
    std::vector<QHWRMode> modes;
    i32 cands;
    u32 code;
    i32 count;
  };
  // The top digit of a failure tells the engine, 0x1 for the stroke-model engine and 0x8 for the
  // template engine, and the low digit the reason. A type the API itself refuses gives a bare 6
  // and leaves the count alone.
  const std::vector<Case> cases = {
      {"one Hangul syllable", 0, {{101, 0x100}}, 5, 0x10000001, 5},
      {"a Korean sentence", 1, {{101, 0x100}}, 5, 0x10000001, 0},
      {"one Chinese character", 0, {{104, 0}}, 5, 0, 5},
      {"a Chinese row", 1, {{104, 0}}, 5, 0, 5},
      {"type 2", 2, {{0, 0xC}}, 5, 6, 5},
      {"no candidates clamps to one", 0, {{101, 0x100}}, 0, 0x10000001, 1},
      {"negative candidates clamp to one", 0, {{101, 0x100}}, -3, 0x10000001, 1},
      {"a huge count clamps to thirty", 0, {{101, 0x100}}, 0x7FFFFFFF, 0x10000001, 30},
      // A word answers with every path the search keeps for this ink.
      {"a huge string count", 1, {{0, 0xC}}, 0x40000000, 0, 20},
  };
  // The ink is written once for all the cases, as neither new attributes nor a recognition uses it
  // up.
  stroke({{10, 10}, {20, 30}});
  for (const Case& c : cases) {
    ASSERT_EQ(attribute(c.type, c.modes, c.cands), 0u) << c.what;
    EXPECT_EQ(QHWRecognize(&result_), c.code) << c.what;
    EXPECT_EQ(cands_, c.count) << c.what;
  }
}

// What *pCands holds after a failure, as interfaces.md says: 0 for ink
// read as nothing as a line or by the template engine, the count asked for
// one character the stroke-model engine read as nothing or for no ink.
TEST_F(QhwrApi, AFailureLeavesTheCountTheReferenceSays) {
  std::vector<InkPoint> longStroke;
  // Winds one stroke through rows of 80 points, ten units apart: point 79 is (89, 10), point 80 is
  // (10, 20) and the last, 498, is (28, 70).
  for (i16 i = 0; i < 499; ++i) {
    longStroke.push_back({static_cast<i16>(10 + i % 80), static_cast<i16>(10 + i / 80 * 10)});
  }
  using Ink = std::vector<std::vector<InkPoint>>;
  const Ink none, bar = {{{10, 20}, {10, 80}}}, point = {{{10, 20}}}, longCharacter = {longStroke};
  struct Case {
    const char* what;
    i32 type;
    std::vector<QHWRMode> modes;
    // A reference, so the ink variables above must stay alive as long as the table.
    const Ink& ink;
    u32 code;
    i32 count;
  };
  const Case cases[] = {
      {"one character of 499 points", 0, {{0, 0xC}}, longCharacter, 0x10000001, 7},
      {"a line of a 499-point stroke", 1, {{0, 0xC}}, longCharacter, 0x10000001, 0},
      {"131 alone, one character", 0, {{131, 0}}, bar, 0x10000001, 7},
      {"131 alone, a line", 1, {{131, 0}}, bar, 0x10000001, 0},
      {"the template engine reads nothing", 0, {{104, 0}}, point, 0x80000001, 0},
      {"the template engine reads no line", 1, {{104, 0}}, point, 0x80000001, 0},
      {"no ink, one character", 0, {{0, 0xC}}, none, 0x10000005, 7},
      {"no ink, a line", 1, {{130, 0}}, none, 0x10000005, 7},
      {"no ink, the template engine", 1, {{104, 0}}, none, 0x80000005, 7},
  };
  for (const Case& c : cases) {
    // Strokes add up across recognitions, so without this a case would also read the ink of the
    // one before, and the cases with no ink would have some.
    ASSERT_EQ(QHWRInkClear(), 0u);
    for (const auto& points : c.ink) {
      for (InkPoint p : points) ASSERT_EQ(QHWRAddPoint(p.x, p.y), 0u);
      ASSERT_EQ(QHWREndStroke(), 0u);
    }
    // Seven differs from both 0 and the clamped 1, so an untouched count can be told from one that
    // was written.
    ASSERT_EQ(attribute(c.type, c.modes, 7), 0u) << c.what;
    EXPECT_EQ(QHWRecognize(&result_), c.code) << c.what;
    EXPECT_EQ(cands_, c.count) << c.what;
  }
}

TEST_F(QhwrApi, RecognitionChecksAttributesAndInk) {
  EXPECT_EQ(QHWRecognize(nullptr), 2u);
  EXPECT_EQ(QHWRecognize(&result_), 2u);  // no attributes yet
  ASSERT_EQ(attribute(0, {{0, 0xC}}, 3), 0u);
  // Even without ink the result pointer is set, to a buffer that starts with the terminator, so a
  // caller may read it after this failure.
  EXPECT_EQ(QHWRecognize(&result_), 0x10000005u);
  ASSERT_NE(result_, nullptr);
  EXPECT_EQ(result_[0], 0);
  ASSERT_EQ(attribute(0, {{104, 0}}, 3), 0u);
  EXPECT_EQ(QHWRecognize(&result_), 0x80000005u);
  // Changes the type in place without a new SetAttribute; the next recognition sees it through the
  // pointer it was given.
  type_ = 2;
  EXPECT_EQ(QHWRecognize(&result_), 6u);
  EXPECT_EQ(result_, nullptr);  // the old buffer is gone
  type_ = 0;
  EXPECT_EQ(QHWRSetAttribute(nullptr, modes_.data(), 1, &cands_), 2u);
  EXPECT_EQ(QHWRSetAttribute(&type_, nullptr, 1, &cands_), 2u);
  EXPECT_EQ(QHWRSetAttribute(&type_, modes_.data(), 1, nullptr), 2u);
}

// A refused list keeps the engine, its mode word and the count in force: the
// next recognition reads as before.
TEST_F(QhwrApi, ARefusedModeListLeavesTheAttributesInForce) {
  stroke({{10, 10}, {20, 30}});
  ASSERT_EQ(attribute(0, {{104, 0}}, 3), 0u);
  const u32 before = QHWRecognize(&result_);
  // Copied because the next recognition replaces the buffer. One character takes two units a
  // candidate, hence twice the count.
  const std::vector<u16> read(result_, result_ + 2 * cands_);
  for (i32 nMode : {0, -1}) {
    // These locals end with the loop pass. Had the refused call kept their addresses, the next
    // recognition would read the wrong type and count, and later ones dead memory.
    i32 otherType = 1, otherCands = 9;
    QHWRMode other[] = {{101, 0x100}};
    EXPECT_EQ(QHWRSetAttribute(&otherType, other, nMode, &otherCands), 6u) << nMode;
    EXPECT_EQ(QHWREngineType(), QHWR_ENGINE_HW) << nMode;
    // Set again because the previous recognition wrote its own count here.
    cands_ = 3;
    ASSERT_EQ(QHWRecognize(&result_), before) << nMode;
    EXPECT_EQ(std::vector<u16>(result_, result_ + 2 * cands_), read) << nMode;
  }
}

TEST_F(QhwrApi, TheEngineTypeFollowsTheAttributes) {
  attribute(1, {{0, 0x84}}, 1);
  EXPECT_EQ(QHWREngineType(), 5u);
  // The entry 104 comes second, so the first entry of the list does not settle the engine alone.
  attribute(0, {{130, 0}, {104, 0}}, 1);
  EXPECT_EQ(QHWREngineType(), 8u);
}

TEST_F(QhwrApi, AWordIsFoundOnlyInARealDictionary) {
  const u16 word[] = {'a', 'b', 0};
  const u8 qdf[] = {'Q', 'D', 'W', 'R', 0, 0, 0, 0};
  const u8 other[] = {'X', 'D', 'W', 'R'};
  EXPECT_EQ(QHWRLoadDict(nullptr, 4, nullptr), 2u);
  EXPECT_EQ(QHWRCheckWordInDict(word), 0x10000001u);  // nothing loaded
  EXPECT_EQ(QHWRLoadDict(qdf, sizeof qdf, nullptr), 0u);
  // This flag reflects the magic alone. The header behind it is all zeros, so the lookup below
  // still finds no word; neither the flag nor the 0 from loading proves a usable dictionary.
  EXPECT_EQ(_bIsQDF, 1);
  EXPECT_EQ(_nMainDictSize, sizeof qdf);
  EXPECT_EQ(QHWRCheckWordInDict(word), 0x10000001u);
  EXPECT_EQ(QHWRCheckWordInDict(nullptr), 2u);
  EXPECT_EQ(QHWRLoadDict(qdf, 3, nullptr), 0u);  // too short to carry the magic
  EXPECT_EQ(_bIsQDF, 0);
  EXPECT_EQ(QHWRLoadDict(other, sizeof other, nullptr), 0u);
  EXPECT_EQ(QHWRCheckWordInDict(word), 0x10000001u);
  EXPECT_EQ(QHWRLoadDict(qdf, sizeof qdf, nullptr), 0u);
  // Close has to forget the block, as its owner may free it from then on; the new engine starts
  // without one.
  QHWRClose();
  EXPECT_EQ(_pMainDict, nullptr);
  EXPECT_EQ(_bIsQDF, 0);
  EXPECT_EQ(QHWRCreate(), 0u);
  EXPECT_EQ(QHWRCheckWordInDict(word), 0x10000001u);
}

// The main block is read at every lookup for as long as the engine keeps it,
// and only that long: what forgets it lets the caller free it.
TEST_F(QhwrApi, TheDictionaryIsKeptUntilTheNextLoadOrClose) {
  const u16 on[] = {'o', 'n', 0};
  const u16 in[] = {'i', 'n', 0};
  const std::vector<u8> other = MakeQdfBlock({u"in"}, 1, 2);
  struct Case {
    const char* what;
    // Loads the block while no engine exists. The load answers 0 all the same, but the Create that
    // follows starts without a dictionary.
    bool loadBeforeCreate;
    std::function<void()> then;
    bool kept;
    bool replaced;  // the other block is in use
  };
  const Case cases[] = {
      {"a second Create keeps it", false, [] { EXPECT_EQ(QHWRCreate(), 0u); }, true, false},
      {"new attributes keep it", false,
       [this] {
         attribute(1, {{0, 0xC}}, 3);
       },
       true, false},
      {"Close forgets it", false,
       [] {
         QHWRClose();
         QHWRCreate();
       },
       false, false},
      {"the Create after a load without an engine forgets it", true, [] { EXPECT_EQ(QHWRCreate(), 0u); }, false, false},
      {"the next load replaces it", false,
       [&] { EXPECT_EQ(QHWRLoadDict(other.data(), static_cast<u32>(other.size()), nullptr), 0u); }, false, true},
  };
  for (const Case& c : cases) {
    QHWRClose();
    if (!c.loadBeforeCreate) {
      ASSERT_EQ(QHWRCreate(), 0u);
    }
    // Held on the heap so that the caller's release can be played out in the middle of a case,
    // after the step under test.
    auto block = std::make_unique<std::vector<u8>>(MakeQdfBlock({u"an", u"on"}, 1, 2));
    ASSERT_EQ(QHWRLoadDict(block->data(), static_cast<u32>(block->size()), nullptr), 0u);
    c.then();
    if (c.kept) {
      EXPECT_EQ(QHWRCheckWordInDict(on), 0u) << c.what << ": still read, so still the caller's to keep";
    } else {
      block.reset();  // the caller frees it; AddressSanitizer sees any later read
      EXPECT_EQ(QHWRCheckWordInDict(on), 0x10000001u) << c.what;
      // The replacement holds "in" and the first block "on", so the two lookups tell a replaced
      // dictionary from one that was merely forgotten.
      EXPECT_EQ(QHWRCheckWordInDict(in), c.replaced ? 0u : 0x10000001u) << c.what;
    }
  }
}

// The mode list is read when the attributes are set; the type and the
// wanted count are read again at every recognition.
TEST_F(QhwrApi, AModeListChangedInPlaceWaitsForTheNextSetAttribute) {
  struct Case {
    const char* what;
    QHWRMode changed;
  };
  const Case cases[] = {
      {"the language becomes digits", {130, 0}},
      {"the case flags become upper case only", {0, 0x4}},
  };
  // The ink is a lower-case a, which neither digits nor capitals can answer; that makes the moment
  // a changed mode list takes effect visible in the first code.
  for (InkPoint p : kLowerA) ASSERT_EQ(QHWRAddPoint(p.x, p.y), 0u);
  ASSERT_EQ(QHWREndStroke(), 0u);
  for (const Case& c : cases) {
    ASSERT_EQ(attribute(0, {{0, 0xC}}, 5), 0u) << c.what;
    ASSERT_EQ(QHWRecognize(&result_), 0u) << c.what;
    ASSERT_EQ(result_[0], u'a') << c.what;
    const std::vector<u16> before(result_, result_ + 2 * cands_);

    modes_[0] = c.changed;
    // Restores the wanted count so that the two answers have the same length and can be compared
    // unit by unit.
    cands_ = 5;
    ASSERT_EQ(QHWRecognize(&result_), 0u) << c.what;
    EXPECT_EQ(std::vector<u16>(result_, result_ + 2 * cands_), before) << c.what << ": read with the old list";
    cands_ = 2;
    QHWRecognize(&result_);
    EXPECT_EQ(cands_, 2) << c.what << ": the wanted count is read again";

    cands_ = 5;
    // Hands over the same pointers as before. The call is what makes the API read the list again,
    // not a change of address.
    QHWRSetAttribute(&type_, modes_.data(), 1, &cands_);
    QHWRecognize(&result_);
    EXPECT_NE(result_[0], u'a') << c.what << ": the new list is in force";
  }
}

TEST_F(QhwrApi, LanguageModelHeadersAreCheckedWithinTheirLength) {
  std::vector<u8> block(40, 0);
  std::copy_n("QHWR", 4, block.begin());
  // The slot is stored low byte first: 0x07 + 0x01 x 256 = 0x107.
  block[22] = 0x07;
  block[23] = 0x01;
  u32 slot = 0;
  EXPECT_EQ(QHWRCheckLangModel(block.data(), 40, &slot), 0u);
  EXPECT_EQ(slot, 0x107u);
  EXPECT_EQ(QHWRLoadLangModel(block.data(), 40), 0u);
  // 26 bytes is the shortest header taken. At 25 the check fails before the slot is read, so the
  // slot keeps the caller's value.
  EXPECT_EQ(QHWRLoadLangModel(block.data(), 26), 0u);
  block[0] = 'X';
  slot = 0;
  EXPECT_EQ(QHWRCheckLangModel(block.data(), 40, &slot), 8u);
  EXPECT_EQ(slot, 0x107u);  // the slot is reported even so
  EXPECT_EQ(QHWRLoadLangModel(block.data(), 40), 8u);
  block[0] = 'Q';
  slot = 0;
  EXPECT_EQ(QHWRCheckLangModel(block.data(), 25, &slot), 8u);
  EXPECT_EQ(slot, 0u);
  EXPECT_EQ(QHWRLoadLangModel(block.data(), 25), 8u);
  EXPECT_EQ(QHWRLoadLangModel(nullptr, 40), 2u);
  EXPECT_EQ(QHWRCheckLangModel(block.data(), 40, nullptr), 2u);
}

TEST_F(QhwrApi, ParametersSetTheLogAndTheUnistrokeState) {
  u32 level = 3;
  EXPECT_EQ(QHWRSetParam(8, &level), 0u);
  EXPECT_EQ(QLogGetLevel(), 3u);
  // Level 5 is ignored but still answered with 0, so the return value does not show whether a
  // level took effect.
  level = 5;
  EXPECT_EQ(QHWRSetParam(8, &level), 0u);
  EXPECT_EQ(QLogGetLevel(), 3u);
  EXPECT_EQ(QHWRSetParam(8, nullptr), 0u);
  EXPECT_EQ(QHWRSetParam(9, reinterpret_cast<void*>(&collect)), 0u);
  EXPECT_EQ(QHWRSetParam(9, nullptr), 0u);
  u16 rotation = 1;
  EXPECT_EQ(QHWRSetParam(7, &rotation), 0u);
  EXPECT_EQ(QHWRSetParam(11, nullptr), 0u);
  // Unknown parameter numbers also answer 0, so a mistyped number goes unnoticed by the caller.
  EXPECT_EQ(QHWRSetParam(12345, nullptr), 0u);

  u32 state = 0x55;
  attribute(0, {{0, 0xC}}, 1);
  // Parameter 27 is handled by the engine in force: null is an error for the stroke-model engine,
  // while the template engine answers 0 to it.
  EXPECT_EQ(QHWRSetParam(27, &state), 0u);
  EXPECT_EQ(QHWRSetParam(27, nullptr), 0x10000002u);
  u32 got = 0;
  EXPECT_EQ(QHWRGetParam(27, &got), 0u);
  EXPECT_EQ(got, 0x55u);
  EXPECT_EQ(QHWRGetParam(27, nullptr), 0x10000002u);
  EXPECT_EQ(QHWRGetParam(7, nullptr), 0u);
  attribute(0, {{104, 0}}, 1);
  EXPECT_EQ(QHWRSetParam(27, nullptr), 0u);  // the template engine keeps no state
}

TEST_F(QhwrApi, TheRingParameterRegistersOnlyABlockBigEnough) {
  std::vector<u8> block(400, 0);
  auto* ring = reinterpret_cast<QLogBuffer*>(block.data());
  QHWRLogBufferParam small = {ring, 200};
  EXPECT_EQ(QHWRSetParam(10, &small), 0u);
  // A block that is too small is left unwritten; this flag is the way to tell, because the call
  // answers 0 either way.
  EXPECT_EQ(ring->flag, 0u);
  QHWRLogBufferParam fits = {ring, 400};
  EXPECT_EQ(QHWRSetParam(10, &fits), 0u);
  // The header takes 12 of the 400 bytes, which leaves 388 for text.
  EXPECT_EQ(ring->capacity, 388u);
  set_level(3);
  QHWRInkClear();
  // The length comes from the ring's position, so the text need not end in a zero.
  const std::string text(reinterpret_cast<char*>(QLogBufferText(ring)), ring->position);
  EXPECT_NE(text.find("QHWRInkClear: Clear\n"), std::string::npos) << text;
  QLogClear();  // the ring goes out of scope
}

// A sink stays until another replaces it: NULL, or a ring too small for one
// text, leaves the one in place receiving the texts.
TEST_F(QhwrApi, ANullCallbackOrATooSmallRingLeavesTheSinkInPlace) {
  // Exactly the smallest accepted size and one byte less, so the limit is tested from both sides.
  std::vector<u8> block(QLOG_MIN_BUFFER, 0);
  std::vector<u8> small(QLOG_MIN_BUFFER - 1, 0);
  auto* ring = reinterpret_cast<QLogBuffer*>(block.data());
  QHWRLogBufferParam fits = {ring, QLOG_MIN_BUFFER};
  QHWRLogBufferParam tooSmall = {reinterpret_cast<QLogBuffer*>(small.data()), QLOG_MIN_BUFFER - 1};
  ASSERT_EQ(QHWRSetParam(QHWR_PARAM_LOG_CALLBACK, reinterpret_cast<void*>(&collect)), 0u);
  ASSERT_EQ(QHWRSetParam(QHWR_PARAM_LOG_BUFFER, &fits), 0u);
  EXPECT_EQ(QHWRSetParam(QHWR_PARAM_LOG_CALLBACK, nullptr), 0u);
  EXPECT_EQ(QHWRSetParam(QHWR_PARAM_LOG_BUFFER, nullptr), 0u);
  EXPECT_EQ(QHWRSetParam(QHWR_PARAM_LOG_BUFFER, &tooSmall), 0u);
  EXPECT_EQ(reinterpret_cast<QLogBuffer*>(small.data())->flag, 0u) << "a block of 267 bytes is taken";
  set_level(3);
  // Drops what the calls above logged, so that the last entry can only come from the InkClear
  // below.
  g_log.clear();
  QHWRInkClear();
  ASSERT_FALSE(g_log.empty()) << "the callback was removed";
  EXPECT_NE(g_log.back().find("Clear"), std::string::npos) << g_log.back();
  const std::string text(reinterpret_cast<char*>(QLogBufferText(ring)), ring->position);
  EXPECT_NE(text.find("QHWRInkClear: Clear\n"), std::string::npos) << "the ring was removed: " << text;
  QLogClear();  // the ring goes out of scope
}

TEST_F(QhwrApi, IsQdfTakesABlockOfFourBytesOrMoreThatStartsWithTheMagic) {
  const u8 qdf[] = {'Q', 'D', 'W', 'R'};
  const u8 other[] = {'Q', 'D', 'W', 'X'};
  EXPECT_EQ(IsQDF(qdf, 4), 1);
  EXPECT_EQ(IsQDF(qdf, 3), 0);
  EXPECT_EQ(IsQDF(other, 4), 0);
  EXPECT_EQ(IsQDF(nullptr, 4), 0);
}

// The engine bits stay as the last accepted attributes chose them, across a
// Close and the next Create, which set no attributes.
TEST_F(QhwrApi, TheEngineTypeOutlivesClose) {
  attribute(0, {{104, 0}}, 1);
  QHWRClose();
  EXPECT_EQ(QHWREngineType(), QHWR_ENGINE_HW);
  ASSERT_EQ(QHWRCreate(), 0u);
  EXPECT_EQ(QHWREngineType(), QHWR_ENGINE_HW);
  // The engine choice survives Close but the attribute pointers do not, so recognition stops at
  // the missing attributes.
  EXPECT_EQ(QHWRecognize(&result_), 2u) << "no attributes since Create";
}

// The edges are not judged: an inverted or empty area is the caller's to avoid.
TEST_F(QhwrApi, AnAreaIsTakenWhateverItsEdges) {
  // An inverted area, an empty one and one with negative edges; each is stored unchanged and
  // answered with 0.
  const InkRect areas[] = {{100, 200, 50, 20}, {5, 5, 5, 5}, {-30, -40, -10, -20}};
  for (const InkRect& a : areas) {
    EXPECT_EQ(QHWRSetWritingArea(a.left, a.top, a.right, a.bottom, 40), 0u) << a.left << "," << a.top;
    EXPECT_EQ(_rtWritingArea.left, a.left);
    EXPECT_EQ(_rtWritingArea.top, a.top);
    EXPECT_EQ(_rtWritingArea.right, a.right);
    EXPECT_EQ(_rtWritingArea.bottom, a.bottom);
  }
}

TEST_F(QhwrApi, UserCharacterSetsCheckTheirCount) {
  // 51 entries, so that even the refused count of 51 stays within the array.
  const u16 codes[51] = {0x20AC, 'A'};
  attribute(0, {{0, 0xC}}, 1);
  struct Case {
    const u16* codes;
    i32 n;
    u32 code;
  };
  // Which rules apply depends on the attributes set just before. The stroke-model engine wants 1
  // to 50 codes, so 0 is an error here.
  const Case tavik[] = {{codes, 2, 0}, {codes, 51, 4}, {codes, 0, 4}, {codes, -1, 4}, {nullptr, 2, 2}};
  for (const Case& c : tavik) {
    EXPECT_EQ(QHWRSetUserCharSet(c.codes, c.n), c.code) << c.n;
    EXPECT_EQ(QHWRSetUserVowelCharSet(c.codes, c.n), c.code) << c.n;
  }
  attribute(0, {{104, 0}}, 1);
  // The template engine also takes a count of 0, even with a null list; null with a positive count
  // is refused, and 51 is too many for it as well.
  const Case templ[] = {{codes, 2, 0}, {codes, 0, 0}, {nullptr, 0, 0}, {codes, 51, 4}, {nullptr, 1, 2}};
  for (const Case& c : templ) EXPECT_EQ(QHWRSetUserCharSet(c.codes, c.n), c.code) << c.n;
  EXPECT_EQ(QHWRFreeUserCharSet(), 0u);
  EXPECT_EQ(QHWRFreeUserVowelCharSet(), 0u);
}

TEST_F(QhwrApi, CallsThatKeepNoDataAnswerTheirFixedCodes) {
  // Points to itself so that it starts non-null; together with the sizes of 9, this lets the
  // checks at the end notice an output that was never written.
  void* block = &block;
  u32 size = 9;
  u16 size16 = 9;
  const QHWRUserModel model = {'A', 0};
  const QHWRCallbacks callbacks = {nullptr, nullptr, nullptr};
  const u16 word[] = {'a', 0};
  struct Case {
    const char* what;
    std::function<u32()> call;
    u32 code;
  };
  const std::vector<Case> cases = {
      {"GetUserModelSize", [&] { return QHWRGetUserModelSize(&size16); }, 0},
      {"GetUserModelSize null", [] { return QHWRGetUserModelSize(nullptr); }, 0},
      {"GetUserModelInkPointSize", [&] { return QHWRGetUserModelInkPointSize('A', &size); }, 0},
      {"GetUserModelInkBuff", [] { return QHWRGetUserModelInkBuff('A', nullptr, nullptr); }, 0},
      {"RegisterUserModel", [&] { return QHWRRegisterUserModel(&model); }, 0},
      {"UnregisterUserModel", [] { return QHWRUnregisterUserModel('A'); }, 6},
      {"LoadUserModel", [] { return QHWRLoadUserModel(nullptr, 0); }, 0},
      {"StoreUserModel null", [&] { return QHWRStoreUserModel(nullptr, &size); }, 2},
      {"ClearUserModel", [] { return QHWRClearUserModel(); }, 0},
      {"SaveUADB null", [&] { return QHWRSaveUADB(&block, nullptr); }, 2},
      {"LoadUADB", [&] { return QHWRLoadUADB(word); }, 1},
      {"LoadUADB null", [] { return QHWRLoadUADB(nullptr); }, 2},
      {"ClearUAInfo", [] { return QHWRClearUAInfo(); }, 0},
      {"ConfirmCand", [] { return QHWRConfirmCand(0); }, 1},
      {"Add3DPoint", [] { return QHWRAdd3DPoint(1, 2, 3, 4); }, 0},
      {"SpellCheckWord", [&] { return QHWRSpellCheckWord(word, nullptr, 0, 0); }, 0},
      {"SaveUserDict", [&] { return QHWRSaveUserDict(nullptr, &size); }, 0},
      {"SaveUserDict null size", [] { return QHWRSaveUserDict(nullptr, nullptr); }, 2},
      {"AddWordToUserDict", [&] { return QHWRAddWordToUserDict(word); }, 0},
      {"RegisterCallback", [&] { return QHWRegisterCallback(&callbacks); }, 0},
      {"RegisterCallback null", [] { return QHWRegisterCallback(nullptr); }, 2},
      {"GetResultInfo", [] { return QHWRGetResultInfo(); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.code) << c.what;
  EXPECT_EQ(size16, 0);
  EXPECT_EQ(QHWRStoreUserModel(&block, &size), 0u);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 0u);
  const char* revision = nullptr;
  EXPECT_EQ(QHWRGetRevision(&revision), 0u);
  EXPECT_STREQ(revision, "QHWR ver3.31.2495");
}

TEST_F(QhwrApi, ResInfoCountsTheUnitsAfterTheHeader) {
  // Two header units come first, then text up to a zero: a, b and c count, while the d after the
  // zero does not.
  u16 buffer[20] = {1, 3, 'a', 'b', 'c', 0, 'd'};
  i32 count = -1;
  EXPECT_EQ(QHWRGetResInfo(0, buffer, &count), 0u);
  EXPECT_EQ(count, 3);
  // Fills units 2 to 19, so no zero ends the text and the count stops at 20 - 2 = 18.
  for (int i = 2; i < 20; ++i) buffer[i] = 'x';
  EXPECT_EQ(QHWRGetResInfo(0, buffer, &count), 0u);
  EXPECT_EQ(count, 18);
  count = -1;
  // Another index answers 0 but leaves count alone, so the caller has to set it beforehand.
  EXPECT_EQ(QHWRGetResInfo(1, buffer, &count), 0u);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(QHWRGetResInfo(0, nullptr, &count), 2u);
}

TEST_F(QhwrApi, LogLinesNameTheFunctionAndTheCodeMessage) {
  QHWRSetParam(9, reinterpret_cast<void*>(&collect));
  // At level 1 errors are logged but traces are not, so of the three calls below Close adds no
  // text and exactly two lines are left.
  set_level(1);
  g_log.clear();
  QHWRAddPoint(-1, 0);
  QHWRClose();
  u16* result = nullptr;
  QHWRecognize(&result);
  ASSERT_EQ(g_log.size(), 2u);
  // The path and the line number are left open, so moving the logging call inside its source does
  // not break the test.
  EXPECT_TRUE(WholeMatch(g_log[0], "\\[E\\] [^ ]*qhwr_main\\.cpp\\([0-9]+\\) QHWRAddPoint: Out of range\n"))
      << g_log[0];
  EXPECT_TRUE(WholeMatch(g_log[1], "\\[E\\] [^ ]*qhwr_main\\.cpp\\([0-9]+\\) QHWRecognize: not Initiallized\n"))
      << g_log[1];
}

TEST_F(QhwrApi, TheRecognitionTraceListsTheCandidates) {
  QHWRSetParam(9, reinterpret_cast<void*>(&collect));
  set_level(3);
  attribute(0, {{101, 0x100}}, 2);
  stroke({{1, 1}});
  // Removes the traces of setting up, so the search below covers the recognition alone.
  g_log.clear();
  EXPECT_EQ(QHWRecognize(&result_), 0x10000001u);
  std::string all;
  // The texts are joined because a printed line may reach the callback in several pieces.
  for (const std::string& s : g_log) all += s;
  EXPECT_NE(all.find("result: 0x10000001, _attribute.pCands:2\n"), std::string::npos) << all;
  // The second candidate slot is listed although the recognition failed, since the count asked for
  // stays in force.
  EXPECT_NE(all.find("pResult[1]: 0x"), std::string::npos) << all;
  EXPECT_NE(all.find("\t\n"), std::string::npos) << all;
}

}  // namespace
