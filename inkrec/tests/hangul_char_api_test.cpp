/*
 * Sends generated syllables, lone jamo and plain strokes through the public calls and checks the
 * candidates that come back. A request runs in a fixed order: points and stroke ends, then the
 * attributes, then recognition, then clearing the ink. Write does the first step and Recognize the
 * rest, so a second reading of the same ink needs a second Write. The fixture creates the engine
 * before a test and closes it afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rel/source/wrapper/qhwr_main.h"
#include "hangul/hangul_codes.h"
#include "support/jamo_syllable.h"

namespace {

constexpr u32 kRead = QHWR_OK;
// Tag and reason share one word, so the tests compare the whole value.
constexpr u32 kNotRead = QHWR_TAG_TAVIK | QHWR_NOT_RECOGNIZED;
constexpr u32 kNoInk = QHWR_TAG_TAVIK | QHWR_NO_INK;

// Korean options of one request.
constexpr i32 kKscOnly = 0x100, kEvery = 0x200, kEveryToo = 0x80000, kConsonants = 0x400, kVowels = 0x1000;

// Splits the recogniser's code into five-bit fields for initial, vowel and final. For 한 the code
// is 0xF844: the fields are 30, 2 and 4, so the initial is 0x3130 + 30 = 0x314E and the final
// 0x3134. A final field of 0 means there is none, and 0 is passed on instead of 0x3130.
InkC Syllable(u16 unicode, unsigned seed) {
  const u32 ksa = CODE_Unicode2Ksa(unicode);
  const u32 f = ksa & 31;
  bool ok = false;
  InkC ink = WriteSyllable({static_cast<u16>(0x3130 + ((ksa >> 10) & 31)), 0}, {_unKsaJung2Unicode[(ksa >> 5) & 31], 0},
                           {static_cast<u16>(f ? 0x3130 + f : 0), 0}, seed, &ok);
  EXPECT_TRUE(ok);
  return ink;
}

InkC Jamo(u16 unicode, unsigned seed) {
  bool ok = false;
  InkC ink = WriteJamo({unicode, 0}, seed, &ok);
  EXPECT_TRUE(ok);
  return ink;
}

struct Answer {
  u32 code = 0;
  std::vector<u16> cands;
};

class HangulCharApi : public ::testing::Test {
 protected:
  void SetUp() override {
    // Closing first gives a fresh start even if something earlier left the engine open.
    QHWRClose();
    ASSERT_EQ(QHWRCreate(), 0u);
  }
  void TearDown() override { QHWRClose(); }

  // Stroke s covers the points from strokeStart[s] up to, but not including, strokeStart[s + 1]. A
  // failed ASSERT leaves this helper, not the calling test.
  void Write(const InkC& ink) {
    for (i32 s = 0; s < ink.nStrokes; ++s) {
      for (i32 k = ink.strokeStart[s]; k < ink.strokeStart[s + 1]; ++k)
        ASSERT_EQ(QHWRAddPoint(ink.points[k].x, ink.points[k].y), 0u);
      ASSERT_EQ(QHWREndStroke(), 0u);
    }
  }

  Answer Recognize(std::vector<QHWRMode> modes, i32 cands = 5) {
    // The type, modes and count are kept in members, so the pointers given to QHWRSetAttribute
    // stay valid during QHWRecognize.
    type_ = 0;
    modes_ = std::move(modes);
    cands_ = cands;
    EXPECT_EQ(QHWRSetAttribute(&type_, modes_.data(), static_cast<i32>(modes_.size()), &cands_), 0u);
    u16* result = nullptr;
    Answer a;
    a.code = QHWRecognize(&result);
    if (a.code == kRead) {
      EXPECT_NE(result, nullptr);
      // Each candidate takes two words, the code and a 0 that ends it, so candidate k sits at 2 *
      // k.
      for (i32 k = 0; result != nullptr && k < cands_; ++k) {
        EXPECT_EQ(result[2 * k + 1], 0) << k;
        a.cands.push_back(result[2 * k]);
      }
    }
    // The codes have been copied by now. Clearing here makes the next Write start from empty ink,
    // after a failed reading too.
    QHWRInkClear();
    return a;
  }

  i32 type_ = 0;
  std::vector<QHWRMode> modes_;
  i32 cands_ = 0;
};

TEST_F(HangulCharApi, EachKoreanOptionAnswersItsOwnClass) {
  const struct {
    const char* what;
    InkC ink;
    i32 options;
    u16 first;
  } cases[] = {
      {"a syllable of KS X 1001", Syllable(u'한', 1), kKscOnly, u'한'},
      {"a syllable, every syllable asked", Syllable(u'한', 1), kEvery, u'한'},
      {"a syllable, the other every-syllable option", Syllable(u'강', 2), kEveryToo, u'강'},
      {"a lone consonant", Jamo(u'ㄹ', 1), kConsonants, u'ㄹ'},
      {"a lone vowel", Jamo(u'ㅑ', 1), kVowels, u'ㅑ'},
      {"a lone consonant among every class", Jamo(u'ㅂ', 3), kKscOnly | kConsonants | kVowels, u'ㅂ'},
  };
  for (const auto& c : cases) {
    Write(c.ink);
    const Answer a = Recognize({{101, c.options}});
    EXPECT_EQ(a.code, kRead) << c.what;
    // The list stays empty when the reading fails, so this must stop the test before cands[0] is
    // touched.
    ASSERT_FALSE(a.cands.empty()) << c.what;
    EXPECT_EQ(a.cands[0], c.first) << c.what;
  }
}

TEST_F(HangulCharApi, OnlyEverySyllableReachesBeyondKsX1001) {
  const u16 ttom = 0xB620;  // 똠
  bool seen = false;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    Write(Syllable(ttom, seed));
    // Twenty candidates are asked so that a low place would show as well. The loop keeps the whole
    // temporary Answer alive while it walks its member.
    for (u16 c : Recognize({{101, kKscOnly}}, 20).cands) EXPECT_NE(c, ttom) << seed;
    Write(Syllable(ttom, seed));
    // One sighting in three seeds is enough here, whereas the KS X 1001 request above must not
    // give the syllable for any of them.
    for (u16 c : Recognize({{101, kEvery}}, 20).cands) seen = seen || c == ttom;
  }
  EXPECT_TRUE(seen);
}

TEST_F(HangulCharApi, ClassesThatWereNotAskedDoNotAnswer) {
  Write(Jamo(u'ㅣ', 2));
  // Consonants end at 0x314E and vowels start at 0x314F. An empty list passes, since the test is
  // about what must not appear.
  for (u16 c : Recognize({{101, kConsonants}}).cands) EXPECT_LE(c, 0x314E);
  Write(Syllable(u'가', 1));
  for (u16 c : Recognize({{101, kVowels}}).cands) EXPECT_GE(c, 0x314F);
}

// At a whole multiple of its size every point keeps its exact place in the
// character's box, so a changed answer can only come from a measure taken
// in ink units. These syllables read otherwise at 2x to 8x while the frame
// counted a side with its end pixel.
TEST_F(HangulCharApi, TheSameInkReadsAlikeAtEveryWholeMultipleOfItsSize) {
  const struct {
    u16 syllable;
    unsigned seed;
  } cases[] = {{u'장', 2}, {u'작', 2}, {u'잔', 2}, {u'잘', 2}, {u'반', 2}, {u'깔', 3}, {u'철', 3}, {u'칼', 3}};
  for (const auto& c : cases) {
    const InkC ink = Syllable(c.syllable, c.seed);
    ASSERT_EQ(QHWRSetWritingArea(0, 0, 1000, 1000, 40), 0u);
    Write(ink);
    const Answer base = Recognize({{101, kKscOnly}});
    ASSERT_FALSE(base.cands.empty()) << std::hex << c.syllable;
    for (const i32 f : {2, 3, 4, 8}) {
      InkC scaled = ink;
      for (i32 k = 0; k < scaled.nPoints; ++k) {
        // Ink inside the 1000-unit area reaches at most 8000 at 8x, so the narrowing to i16 loses
        // nothing.
        scaled.points[k].x = static_cast<i16>(ink.points[k].x * f);
        scaled.points[k].y = static_cast<i16>(ink.points[k].y * f);
      }
      // The area grows by the same factor as the ink, so the character keeps its place in it.
      ASSERT_EQ(QHWRSetWritingArea(0, 0, 1000 * f, 1000 * f, 40), 0u);
      Write(scaled);
      const Answer a = Recognize({{101, kKscOnly}});
      ASSERT_FALSE(a.cands.empty()) << std::hex << c.syllable << " at " << std::dec << f << "x";
      EXPECT_EQ(a.cands[0], base.cands[0]) << std::hex << c.syllable << " at " << std::dec << f << "x";
    }
  }
}

// Gives nine points with both ends included. The division drops fractions, so going from 100 to
// 200 gives 112 after the first step.
std::vector<InkPoint> Line(int x0, int y0, int x1, int y1) {
  std::vector<InkPoint> v;
  for (int k = 0; k <= 8; ++k)
    v.push_back({static_cast<i16>(x0 + (x1 - x0) * k / 8), static_cast<i16>(y0 + (y1 - y0) * k / 8)});
  return v;
}

InkC FromStrokes(const std::vector<std::vector<InkPoint>>& strokes) {
  InkC ink{};
  for (const auto& s : strokes) {
    for (const InkPoint& p : s) ink.points[ink.nPoints++] = p;
    // strokeStart[0] is 0 from the initialiser, and the end of one stroke is the start of the
    // next: two lines of nine points give 0, 9, 18.
    ink.strokeStart[++ink.nStrokes] = ink.nPoints;
  }
  return ink;
}

// Hangul read next to Latin letters and digits: both readings meet in one
// list, and the better one leads.
TEST_F(HangulCharApi, MixedRequestsWeighHangulAgainstLatin) {
  const std::vector<QHWRMode> mixed = {{101, kKscOnly}, {0, 0xC}, {130, 0}};
  const struct {
    const char* what;
    InkC ink;
    bool hangulFirst;
  } cases[] = {
      {"기 written with a Latin request beside", Syllable(u'기', 1), true},
      {"이 written with a Latin request beside", Syllable(u'이', 2), true},
      {"a crossed x", FromStrokes({Line(100, 100, 180, 200), Line(180, 100, 100, 200)}), false},
      {"an upright L", FromStrokes({Line(100, 100, 100, 180), Line(90, 190, 170, 190)}), false},
  };
  for (const auto& c : cases) {
    Write(c.ink);
    const Answer a = Recognize(mixed, 10);
    ASSERT_EQ(a.code, kRead) << c.what;
    ASSERT_FALSE(a.cands.empty()) << c.what;
    // The leader counts as Hangul from 0xAC00, the first syllable, while the list check below also
    // takes lone jamo from 0x3131.
    EXPECT_EQ(a.cands[0] >= 0xAC00, c.hangulFirst) << c.what << std::hex << ": " << a.cands[0];
    bool hangul = false, latin = false;
    for (u16 code : a.cands) {
      hangul = hangul || code >= 0x3131;
      latin = latin || code < 0x80;
    }
    EXPECT_TRUE(latin) << c.what;
    // Latin must be present for every ink, Hangul just where it is expected to lead.
    EXPECT_TRUE(hangul || !c.hangulFirst) << c.what;
  }
}

TEST_F(HangulCharApi, AwkwardInkGetsAClearCode) {
  const i32 every = kKscOnly | kConsonants | kVowels;
  EXPECT_EQ(Recognize({{101, every}}).code, kNoInk) << "no stroke";

  ASSERT_EQ(QHWRAddPoint(40, 40), 0u);
  ASSERT_EQ(QHWREndStroke(), 0u);
  EXPECT_EQ(Recognize({{101, every}}).code, kNotRead) << "one point";

  // Strokes until the ink buffer is full; more than any character holds.
  while (QHWRAddPoint(10, 10) == 0u && QHWREndStroke() == 0u) {}
  // The loop stops at the first call that reports an error, so the test does not depend on the
  // size of the buffer.
  EXPECT_EQ(Recognize({{101, every}}).code, kNotRead) << "thousands of strokes";

  // A syllable stretched over the whole 16-bit range.
  InkC ink = Syllable(u'한', 1);
  for (i32 k = 0; k < ink.nPoints; ++k) {
    // Points fall on 0 or 32767 with 400 as the divide, so the curves collapse onto the four
    // corners.
    ink.points[k].x = static_cast<i16>(ink.points[k].x < 400 ? 0 : 32767);
    ink.points[k].y = static_cast<i16>(ink.points[k].y < 400 ? 0 : 32767);
  }
  Write(ink);
  const Answer extreme = Recognize({{101, every}});
  // No particular reading can be expected from such ink. What counts is that the request ends with
  // one of the two regular codes.
  EXPECT_TRUE(extreme.code == kRead || extreme.code == kNotRead) << std::hex << extreme.code;
}

}  // namespace
