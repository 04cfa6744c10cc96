/*
 * Runs synthetic handwriting of single jamo through the recogniser's entry for lone letters.
 * Written draws a letter from a seed, distorts it and packs it as a ZelInk; ReadJamo reads that
 * ink under a mode word, and Rank looks a code up in the answer. The tests check accuracy, output
 * codes, letter class, excluded clusters, list length and bad stroke ranges.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hangul/hangul_recog.h"
#include "syllable_writer.h"

namespace {

const std::vector<jamo::Jamo>& AllJamo() {
  static const std::vector<jamo::Jamo> all = jamo::LoadJamo(std::string(HANGUL_DATA_DIR) + "/jamo.txt");
  return all;
}

const strokes::Distortion kWriting = {60, 200, 0.15, 0.15, 5.0, 0.03, 0.015, 0.10, 0.05, 3.0, 8.0};

ZelInk ToZelInk(const strokes::Ink& ink) {
  ZelInk z;
  std::memset(&z, 0, sizeof z);
  for (const auto& stroke : ink) {
    z.strokeStart[z.nStrokes++] = z.nPoints;
    for (const InkPoint& p : stroke)
      z.points[z.nPoints++] = {static_cast<u16>(p.x), static_cast<u16>(p.y)};
  }
  // The entry after the last stroke holds the point total, so stroke k spans strokeStart[k] to
  // strokeStart[k + 1]. Strokes of 5 and 3 points give 0, 5, 8.
  z.strokeStart[z.nStrokes] = z.nPoints;
  return z;
}

ZelInk Written(u16 unicode, u64 seed) {
  strokes::Rng rng(seed);
  const strokes::Shape shape = jamo::WriteHangul(AllJamo(), unicode, rng);
  return ToZelInk(strokes::Distort(shape, rng, kWriting));
}

RCRESULT ReadJamo(u32 mode, const ZelInk& ink, u16 nCand = 5) {
  RCCONTEXT rc{nCand, mode, 0, 0, 0, 0, 0};
  // The entry gets a pointer to a copy, so the caller's const ink can be read again under another
  // mode.
  ZelInk copy = ink;
  InkC buf;
  RCRESULT r;
  std::memset(&r, 0, sizeof r);
  zelRecognizeHangulJasoIn(&rc, &copy, 0, copy.nStrokes, &buf, &r);
  return r;
}

// Gives the zero-based place of the code, or -1 when it is absent, so callers must test for k >= 0
// before comparing with a limit.
i32 Rank(const RCRESULT& r, u16 code) {
  for (i32 i = 0; i < r.nCand; ++i)
    if (r.cand[i].code == code) return i;
  return -1;
}

constexpr u16 kConsonants[] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
                               0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};

TEST(LoneJamo, WrittenConsonantsAreReadAmongTheFirstCandidates) {
  i32 first = 0, top3 = 0, total = 0;
  for (u16 c : kConsonants) {
    for (u64 seed = 1; seed <= 3; ++seed) {
      const RCRESULT r = ReadJamo(RM_JASO_CONSONANT | RM_UNICODE, Written(c, seed));
      const i32 k = Rank(r, c);
      first += k == 0;
      top3 += k >= 0 && k < 3;
      ++total;
    }
  }
  // Shares are compared in whole numbers. 19 letters with 3 seeds make 57 samples, so 80% needs 46
  // first places and 95% needs 55 among the top three.
  EXPECT_GE(first * 10, total * 8) << first << " of " << total;
  EXPECT_GE(top3 * 20, total * 19) << top3 << " of " << total;
}

TEST(LoneJamo, CodesLeaveInTheAskedCodeSet) {
  const struct {
    const char* what;
    u16 written;
    u32 mode;
    u16 code;
  } cases[] = {
      {"ㄱ in Unicode", 0x3131, RM_UNICODE, 0x3131},
      {"ㄱ in KS X 1001", 0x3131, 0, 0xA4A1},
      {"ㄱ in johab is a lone final", 0x3131, 0x4, 0x8442},
      {"ㄸ in johab stays an initial", 0x3138, 0x4, 0x9841},
      {"ㅎ in KS X 1001", 0x314E, 0, 0xA4BE},
  };
  // Johab holds a set top bit and three 5-bit fields. 0x8442 is empty initial, empty vowel, final
  // ㄱ (1, 2, 2); 0x9841 is initial ㄸ, empty vowel, empty final (6, 2, 1), as ㄸ cannot end a
  // syllable.
  for (const auto& c : cases) {
    const RCRESULT r = ReadJamo(RM_JASO_CONSONANT | c.mode, Written(c.written, 2));
    ASSERT_GT(r.nCand, 0) << c.what;
    EXPECT_EQ(r.cand[0].code, c.code) << c.what;
  }
}

TEST(LoneJamo, OnlyTheAskedClassAnswers) {
  const ZelInk ink = Written(0x3131, 1);
  const RCRESULT none = ReadJamo(RM_UNICODE | RM_HANGUL_KSC, ink);
  EXPECT_EQ(none.nCand, 0);
  const RCRESULT consonants = ReadJamo(RM_UNICODE | RM_JASO_CONSONANT, ink);
  for (i32 i = 0; i < consonants.nCand; ++i) {
    EXPECT_GE(consonants.cand[i].code, 0x3131);
    EXPECT_LE(consonants.cand[i].code, 0x314E);
  }
}

TEST(LoneJamo, ClustersThatCannotBeInitialsAreNeverReadAlone) {
  for (u16 c : {0x3133, 0x313A, 0x3144}) {
    for (u64 seed = 1; seed <= 3; ++seed) {
      // Twenty candidates are asked for instead of five, so that a cluster low in the list is not
      // hidden by the cut.
      const RCRESULT r = ReadJamo(RM_JASO_CONSONANT | RM_UNICODE, Written(c, seed), 20);
      for (u16 cluster : {0x3133, 0x3135, 0x3136, 0x313A, 0x313B, 0x313C, 0x313D, 0x313E, 0x313F, 0x3140, 0x3144})
        EXPECT_LT(Rank(r, cluster), 0) << std::hex << c;
    }
  }
}

TEST(LoneJamo, TheListIsCutToTheAskedCountAndTheRestCleared) {
  const RCRESULT r = ReadJamo(RM_JASO_CONSONANT | RM_UNICODE, Written(0x3139, 4), 2);
  ASSERT_EQ(r.nCand, 2);
  for (i32 i = 2; i < kMaxCands; ++i) EXPECT_EQ(r.cand[i].code, 0) << i;
}

TEST(LoneJamo, AnEmptyStrokeRangeReadsNothing) {
  ZelInk ink = Written(0x3131, 1);
  RCCONTEXT rc{5, RM_JASO_CONSONANT | RM_JASO_VOWEL, 0, 0, 0, 0, 0};
  InkC buf;
  RCRESULT r;
  const struct {
    const char* what;
    i32 first, end;
  } cases[] = {{"first = end", 1, 1}, {"backwards", 2, 0}, {"past the ink", 0, 30}, {"negative", -1, 1}};
  for (const auto& c : cases) {
    // The fill makes nCand nonzero beforehand, so a zero afterwards must have been written by the
    // call.
    std::memset(&r, 0x5A, sizeof r);
    EXPECT_EQ(zelRecognizeHangulJasoIn(&rc, &ink, c.first, c.end, &buf, &r), 0) << c.what;
    EXPECT_EQ(r.nCand, 0) << c.what;
  }
}

}  // namespace
