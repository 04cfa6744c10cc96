/*
 * Draws syllables with a seeded writer and checks what the recogniser reads in them, then checks
 * the composing stage alone. In the ink tests PartsOf splits a syllable into jamo, Written turns
 * them into ink, Read runs the recogniser and Rank looks up the wanted code among the candidates.
 * The composition tests use no ink: they fill _udSampling, _udJungCand and _cJungCand by hand and
 * call MAIN_MakeResultListing before MAIN_GetBestCandidate. Those globals outlive a test, so a
 * test that composes from them has to set them first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hangul/hangul_codes.h"
#include "hangul/hangul_recog.h"
#include "hangul/jaso_stages.h"
#include "hangul/jung_cand_info.h"
#include "hangul/syllable_compose.h"
#include "support/jamo_syllable.h"

namespace {

// The syllable's jamo as the writer takes them.
struct Parts {
  JamoPick initial, vowel, final;
};

// A KSA code holds three fields of five bits: initial, vowel, final. 한 is 0xF844, which gives
// initial 30 (0x314E, ㅎ), vowel index 2 and final 4 (0x3134, ㄴ). Consonant fields are offsets from
// 0x3130, while the vowel goes through a table. A final field of 0 has to stay 0, or it would turn
// into the code 0x3130.
Parts PartsOf(u16 syllable, int way = 0) {
  const u32 ksa = CODE_Unicode2Ksa(syllable);
  const u32 f = ksa & 31;
  return {{static_cast<u16>(0x3130 + ((ksa >> 10) & 31)), way},
          {_unKsaJung2Unicode[(ksa >> 5) & 31], 0},
          {static_cast<u16>(f ? 0x3130 + f : 0), 0}};
}

InkC Written(u16 syllable, unsigned seed, int way = 0) {
  const Parts p = PartsOf(syllable, way);
  bool ok = false;
  InkC ink = WriteSyllable(p.initial, p.vowel, p.final, seed, &ok);
  EXPECT_TRUE(ok) << std::hex << syllable;
  return ink;
}

// The ink comes by value because the recogniser takes a pointer it may write through, so callers
// can read the same ink again. The result is cleared first, so a call that writes nothing counts
// as no candidates.
RCRESULT Read(u32 mode, InkC ink, u16 nCand = 5, JUNGCANDINFO* info = nullptr) {
  RCCONTEXT rc{nCand, mode, 0, 0, 0, 0, 0};
  RCRESULT r;
  std::memset(&r, 0, sizeof r);
  zelRecognizeHangul(&rc, &ink, &r, info);
  return r;
}

// Gives 0 for the best candidate and -1 for a code that is absent, so callers test for 0 or for a
// sign.
i32 Rank(const RCRESULT& r, u16 code) {
  for (i32 i = 0; i < r.nCand; ++i)
    if (r.cand[i].code == code) return i;
  return -1;
}

constexpr u32 kKsc = RM_HANGUL_KSC;
constexpr u32 kKssm = 0x4;

// 36 syllables with 3 seeds make 108 readings. The limits are shares, not single cases: at least
// 92 must come first and at least 98 must be among the five candidates that Read asks for by
// default. Multiplying by 100 keeps the comparison in whole numbers.
TEST(SyllableRecogniser, WrittenSyllablesAreReadAmongTheFirstCandidates) {
  const u16 syllables[] = {u'가', u'나', u'다', u'라', u'마', u'바', u'사', u'아', u'자', u'하', u'고', u'노',
                           u'무', u'수', u'그', u'기', u'거', u'더', u'어', u'저', u'한', u'국', u'글', u'말',
                           u'을', u'는', u'일', u'있', u'과', u'의', u'원', u'생', u'학', u'밥', u'강', u'물'};
  int first = 0, top5 = 0, total = 0;
  for (u16 s : syllables) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      const i32 k = Rank(Read(kKsc | RM_UNICODE, Written(s, seed)), s);
      first += k == 0;
      top5 += k >= 0;
      ++total;
    }
  }
  EXPECT_GE(first * 100, total * 85) << first << " of " << total;
  EXPECT_GE(top5 * 100, total * 90) << top5 << " of " << total;
}

TEST(SyllableRecogniser, VowelsWrittenWithTheirBarAfterTheStemAreRead) {
  // Ways of the jamo data that draw the bar after the stems it meets.
  const struct {
    u16 syllable;
    int vowelWay;
  } cases[] = {{u'거', 5}, {u'너', 6}, {u'서', 5}, {u'개', 5}, {u'내', 6}, {u'새', 5}, {u'궈', 5}, {u'괘', 5}};
  int first = 0, total = 0;
  for (const auto& c : cases) {
    Parts p = PartsOf(c.syllable);
    // Only the vowel's way changes; the initial keeps way 0, so a miss points to the order of stem
    // and bar. Of the 24 readings 21 must come first.
    p.vowel.way = c.vowelWay;
    for (unsigned seed = 1; seed <= 3; ++seed) {
      bool ok = false;
      const InkC ink = WriteSyllable(p.initial, p.vowel, p.final, seed, &ok);
      ASSERT_TRUE(ok);
      first += Rank(Read(kKsc | RM_UNICODE, ink), c.syllable) == 0;
      ++total;
    }
  }
  EXPECT_GE(first * 100, total * 85) << first << " of " << total;
}

TEST(SyllableRecogniser, CodesLeaveInTheAskedCodeSet) {
  const struct {
    const char* what;
    u16 written;
    u32 mode;
    u16 code;
  } cases[] = {
      {"가 in Unicode", u'가', kKsc | RM_UNICODE, 0xAC00},
      {"가 in KS X 1001", u'가', kKsc, 0xB0A1},
      {"가 in johab", u'가', kKsc | kKssm, 0x8861},
      {"한 in KS X 1001", u'한', kKsc, 0xC7D1},
      {"한 as KSA with every syllable", u'한', RM_HANGUL_ALL, 0xF844},
  };
  for (const auto& c : cases) {
    const RCRESULT r = Read(c.mode, Written(c.written, 1));
    ASSERT_GT(r.nCand, 0) << c.what;
    EXPECT_EQ(r.cand[0].code, c.code) << c.what;
  }
}

// KS X 1001 has no code for 똠, so that mode must not offer it even in a list of 20. With every
// syllable allowed the answer comes in KSA, hence the converted code to look for. One hit in three
// seeds is enough.
TEST(SyllableRecogniser, SyllablesOutsideKsX1001NeedEverySyllable) {
  const u16 ttom = 0xB620;  // 똠
  const u16 ttomKsa = static_cast<u16>(CODE_Unicode2Ksa(ttom));
  int found = 0;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    const InkC ink = Written(ttom, seed);
    EXPECT_LT(Rank(Read(kKsc | RM_UNICODE, ink, 20), ttom), 0) << seed;
    found += Rank(Read(RM_HANGUL_ALL, ink, 20), ttomKsa) >= 0;
  }
  EXPECT_GT(found, 0);
}

TEST(SyllableRecogniser, TheCandidateCountIsKeptWithinTwenty) {
  const InkC ink = Written(u'한', 2);
  // The count is corrected in the caller's context: 30 becomes 20 after the call. A count of 0 is
  // not raised but refused, and since r is not cleared between the calls, the refusal itself has
  // to set nCand to 0.
  RCCONTEXT rc{30, kKsc | RM_UNICODE, 0, 0, 0, 0, 0};
  InkC copy = ink;
  RCRESULT r;
  EXPECT_EQ(zelRecognizeHangul(&rc, &copy, &r, nullptr), 1);
  EXPECT_EQ(rc.nCand, 20);
  EXPECT_LE(r.nCand, 20);
  rc.nCand = 0;
  copy = ink;
  EXPECT_EQ(zelRecognizeHangul(&rc, &copy, &r, nullptr), 0);
  EXPECT_EQ(r.nCand, 0);
}

TEST(SyllableRecogniser, EveryCandidateCarriesTheBoxOfTheWholeInk) {
  const RCRESULT r = Read(kKsc | RM_UNICODE, Written(u'말', 3), 10);
  ASSERT_GT(r.nCand, 0);
  for (i32 i = 1; i < r.nCand; ++i) {
    EXPECT_EQ(r.cand[i].box.left, r.cand[0].box.left) << i;
    EXPECT_EQ(r.cand[i].box.bottom, r.cand[0].box.bottom) << i;
  }
  EXPECT_LT(r.cand[0].box.left, r.cand[0].box.right);
}

TEST(SyllableRecogniser, TheBestHypothesisIsHandedBack) {
  JUNGCANDINFO info{};
  const RCRESULT r = Read(kKsc | RM_UNICODE, Written(u'고', 1), 5, &info);
  ASSERT_GT(r.nCand, 0);
  // The info points at the shared sampled record instead of holding a copy, so its point numbers
  // fit only until the next ink is sampled.
  EXPECT_EQ(info.sampling, &_udSampling);
  EXPECT_EQ(info.best.jung, 0x180);  // ㅗ
  EXPECT_LT(info.best.choEnd, info.best.firstPoint);
}

TEST(SyllableRecogniser, InkThatIsNoSyllableReadsNothing) {
  InkC dot{};
  dot.nStrokes = 1;
  dot.nPoints = 1;
  dot.strokeStart[1] = 1;
  dot.points[0] = {5, 5};
  InkC empty{};
  InkC backwards = Written(u'가', 1);
  // Stroke 1 now starts one point after stroke 2 does, which would give it a negative length.
  backwards.strokeStart[1] = static_cast<u16>(backwards.strokeStart[2] + 1);
  const struct {
    const char* what;
    InkC ink;
  } cases[] = {{"one point", dot}, {"no stroke", empty}, {"strokes running backwards", backwards}};
  for (const auto& c : cases) {
    const RCRESULT r = Read(kKsc | RM_UNICODE, c.ink);
    EXPECT_EQ(r.nCand, 0) << c.what;
  }
}

TEST(SyllableRecogniser, CoordinatesAtTheEndsOfTheRangeAreRead) {
  const InkC ink = Written(u'한', 1);
  // The unspread ink must come first as well, or a miss below would say nothing about the range.
  ASSERT_EQ(Rank(Read(kKsc | RM_UNICODE, ink), u'한'), 0);
  for (bool toHigh : {false, true}) {
    const InkC spread = SpreadOverRange(ink, -32768, 32767, toHigh);
    EXPECT_EQ(Rank(Read(kKsc | RM_UNICODE, spread), u'한'), 0) << (toHigh ? "at the high end" : "at the low end");
  }
}

TEST(SyllableRecogniser, InkPushedIntoTheCornersOfTheRangeGivesOnlySyllables) {
  InkC ink = Written(u'한', 1);
  InkC stretched = ink;
  for (i32 k = 0; k < ink.nPoints; ++k) {
    // Every point lands on one of four corners: (100, 500) becomes (-32768, 32767). The shape is
    // lost, so no syllable is expected, only a count from 0 to 20 and codes from 0xAC00 up.
    stretched.points[k].x = static_cast<i16>(ink.points[k].x < 400 ? -32768 : 32767);
    stretched.points[k].y = static_cast<i16>(ink.points[k].y < 400 ? -32768 : 32767);
  }
  const RCRESULT r = Read(kKsc | RM_UNICODE, stretched, 20);
  EXPECT_GE(r.nCand, 0);
  EXPECT_LE(r.nCand, 20);
  for (i32 i = 0; i < r.nCand; ++i) EXPECT_GE(r.cand[i].code, 0xAC00) << i;
}

// A hypothesis of 가 or 각 with made-up jaso readings, for the composition.
JUNGCAND Hypothesis(u16 cho, u16 jong, i16 jongScore) {
  JUNGCAND j{};
  j.firstStroke = 1;
  j.lastStroke = 2;
  // Points 10 to 29 are strokes 1 and 2 as SetSampling lays them out; the two have to change
  // together.
  j.firstPoint = 10;
  j.lastPoint = 29;
  j.jung = 0x40;  // ㅏ
  j.score = 40;
  j.choWidth = 33;
  j.choHeight = 44;
  j.jungWidth = 23;
  j.jungHeight = 69;
  j.cho[0] = {cho, 0, 50};
  j.cho[1] = {0, 0, 300};
  // With jong 0 and score 0 the final stays all zero, meaning there is none. With jong 0 and score
  // 300 it has a size but no accepted reading, which drops the whole hypothesis.
  if (jong != 0 || jongScore == 300) {
    j.jongWidth = 41;
    j.jongHeight = 26;
    j.jong[0] = {jong, 0, jongScore};
    j.jong[1] = {0, 0, 300};
  }
  return j;
}

// Four strokes of ten points each: stroke 0 is left for the initial, 1 and 2 for the vowel, 3 for
// a final.
void SetSampling() {
  std::memset(&_udSampling, 0, sizeof _udSampling);
  _udSampling.nStrokes = 4;
  const u8 starts[] = {0, 10, 20, 30, 40};
  std::memcpy(_udSampling.strokeStart, starts, sizeof starts);
}

// The expected codes are sums of fields. Initial 0x0400 is already in place and so is vowel 0x40,
// which with the top bit gives 0x8440. A final is read in the initial's position and moves down
// ten bits, so 0x0400 adds 1 and gives 0x8441. These two calls answer in KSA although the mode
// asks for KS X 1001.
TEST(SyllableComposition, HypothesesBecomeRankedSyllables) {
  SetSampling();
  RCCONTEXT rc{5, kKsc, 0, 0, 0, 0, 0};
  const struct {
    const char* what;
    std::vector<JUNGCAND> hypotheses;
    std::vector<u16> codes;
  } cases[] = {
      {"one initial, no final", {Hypothesis(0x0400, 0, 0)}, {0x8440}},
      {"one initial and one final", {Hypothesis(0x0400, 0x0400, 40)}, {0x8441}},
      {"a rejected final leaves nothing", {Hypothesis(0x0400, 0, 300)}, {}},
      {"two hypotheses of one syllable give one entry", {Hypothesis(0x0400, 0, 0), Hypothesis(0x0400, 0, 0)}, {0x8440}},
  };
  for (const auto& c : cases) {
    std::memset(_udJungCand, 0, sizeof _udJungCand);
    for (size_t i = 0; i < c.hypotheses.size(); ++i) _udJungCand[i] = c.hypotheses[i];
    _cJungCand = static_cast<i8>(c.hypotheses.size());
    MAIN_MakeResultListing(&rc, nullptr);
    RCRESULT r;
    MAIN_GetBestCandidate(&rc, &r);
    ASSERT_EQ(r.nCand, static_cast<i16>(c.codes.size())) << c.what;
    for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(r.cand[i].code, c.codes[i]) << c.what;
  }
}

TEST(SyllableComposition, AFinalRunOnFromAnyVowelJoinsIt) {
  SetSampling();
  RCCONTEXT rc{5, kKsc, 0, 0, 0, 0, 0};
  const struct {
    const char* what;
    u16 jung, jong, code;
  } cases[] = {
      {"극: ㄱ after ㅡ", 0x340, 0x0400, 0x8741}, {"글: ㄹ after ㅡ", 0x340, 0x2400, 0x8749},
      {"곰: ㅁ after ㅗ", 0x180, 0x4400, 0x8591}, {"군: ㄴ after ㅜ", 0x260, 0x1000, 0x8664},
      {"갑: ㅂ after ㅏ", 0x40, 0x4800, 0x8452},
  };
  for (const auto& c : cases) {
    JUNGCAND j = Hypothesis(0x0400, c.jong, 40);
    j.jung = c.jung;
    // Point 25 lies inside stroke 2, which runs from 20 to 29, so the vowel ends in mid-stroke.
    j.lastPoint = 25;  // the vowel's stroke goes on into the final
    std::memset(_udJungCand, 0, sizeof _udJungCand);
    _udJungCand[0] = j;
    _cJungCand = 1;
    MAIN_MakeResultListing(&rc, nullptr);
    RCRESULT r;
    MAIN_GetBestCandidate(&rc, &r);
    ASSERT_EQ(r.nCand, 1) << c.what;
    EXPECT_EQ(r.cand[0].code, c.code) << c.what;
  }
}

// Scores 100 to 119 fill the list. A newcomer at 119 only ties with the worst and is turned away;
// one at 50 gets in. It lands in the last slot although its score is the lowest, so slot order is
// no ranking here.
TEST(SyllableComposition, AFullListKeepsTheLowestScores) {
  HANGULCAND list[20];
  i8 count = 0;
  for (i16 s = 100; s < 120; ++s) {
    const HANGULCAND c{static_cast<u16>(0x8441 + s), 0, s};
    MAIN_InsertJohapResult(list, 20, &c, &count);
  }
  ASSERT_EQ(count, 20);
  const HANGULCAND worse{1, 0, 119}, better{2, 0, 50};
  MAIN_InsertJohapResult(list, 20, &worse, &count);
  for (const HANGULCAND& c : list) EXPECT_NE(c.code, 1);
  MAIN_InsertJohapResult(list, 20, &better, &count);
  EXPECT_EQ(list[19].code, 2);  // it took the place of the worst
}

}  // namespace
