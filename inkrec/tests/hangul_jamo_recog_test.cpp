/*
 * Reads lone consonants and vowels, written from stroke data, through zelRecognizeHangulJasoIn.
 * Written makes the ink, ReadJamo runs the engine on a copy of it, and Rank finds the expected
 * code in the list. The first tests measure how far in front the right jamo comes out; the others
 * pin code sets, class limits, damaged stroke tables, extreme coordinates and the user set. The
 * user set and the recognition mode are engine globals, so the last test puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "core/engine_state.h"
#include "core/user_sets.h"
#include "driver/zel_entry.h"
#include "hangul/hangul_recog.h"
#include "jamo_source.h"
#include "support/jamo_syllable.h"

namespace {

// How many ways of writing the data gives a jamo.
int Ways(u16 unicode) {
  // The data is loaded on the first call and kept. A jamo it lacks has 0 ways, so a loop over its
  // ways does nothing.
  static const std::vector<jamo::Jamo> all = jamo::LoadJamo(INKREC_JAMO_DATA);
  for (const auto& j : all)
    if (j.unicode == unicode) return static_cast<int>(j.shapes.size());
  return 0;
}

ZelInk ToZelInk(const InkC& c) {
  ZelInk z;
  std::memset(&z, 0, sizeof z);
  z.nStrokes = c.nStrokes;
  z.nPoints = c.nPoints;
  // The <= also copies the closing entry, which marks the end of the last stroke.
  for (int s = 0; s <= c.nStrokes; ++s) z.strokeStart[s] = c.strokeStart[s];
  // The cast keeps the bits, so a signed -1 becomes 65535.
  for (int i = 0; i < c.nPoints; ++i) z.points[i] = {static_cast<u16>(c.points[i].x), static_cast<u16>(c.points[i].y)};
  return z;
}

ZelInk Written(u16 unicode, int way, unsigned seed) {
  bool ok = false;
  const InkC c = WriteJamo({unicode, way}, seed, &ok);
  EXPECT_TRUE(ok);
  return ToZelInk(c);
}

RCRESULT ReadJamo(u32 mode, const ZelInk& ink, u16 nCand = 5) {
  // The context is filled by position: count and mode first, the rest zero.
  RCCONTEXT rc{nCand, mode, 0, 0, 0, 0, 0};
  // The engine is handed a writable ink, so it gets a copy and the caller's ink stays as it was.
  ZelInk copy = ink;
  InkC buf;
  RCRESULT r;
  std::memset(&r, 0, sizeof r);
  // The stroke range is half open: 0 to nStrokes takes in the whole ink.
  zelRecognizeHangulJasoIn(&rc, &copy, 0, copy.nStrokes, &buf, &r);
  return r;
}

// Places count from 0, and -1 means not listed. As -1 would also pass a test such as rank < 3, the
// lower bound has to be checked too.
i32 Rank(const RCRESULT& r, u16 code) {
  for (i32 i = 0; i < r.nCand; ++i)
    if (r.cand[i].code == code) return i;
  return -1;
}

struct Tally {
  int first = 0, top3 = 0, total = 0;
  void Add(i32 rank) {
    first += rank == 0;
    top3 += rank >= 0 && rank < 3;
    ++total;
  }
};

// These are the nineteen consonants that can begin a syllable. The clusters left out are covered
// by ClustersThatCannotBeInitialsAreNeverReadAlone.
constexpr u16 kConsonants[] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
                               0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};

std::vector<u16> Vowels() {
  std::vector<u16> v;
  for (u16 c = 0x314F; c <= 0x3163; ++c) v.push_back(c);
  return v;
}

TEST(LoneJamo, WrittenJamoAreReadAmongTheFirstCandidates) {
  const struct {
    const char* what;
    std::vector<u16> jamo;
    u32 mode;
  } cases[] = {
      {"consonants", std::vector<u16>(std::begin(kConsonants), std::end(kConsonants)), RM_JASO_CONSONANT},
      {"vowels", Vowels(), RM_JASO_VOWEL},
  };
  for (const auto& c : cases) {
    Tally t;
    for (u16 j : c.jamo)
      for (int way = 0; way < Ways(j); ++way)
        for (unsigned seed = 1; seed <= 2; ++seed) t.Add(Rank(ReadJamo(c.mode | RM_UNICODE, Written(j, way, seed)), j));
    // In whole numbers, 80 percent must come first: of 100 inks, at least 80.
    EXPECT_GE(t.first * 10, t.total * 8) << c.what << ": " << t.first << " of " << t.total;
    // Likewise 95 percent must be among the first three, or 19 in 20.
    EXPECT_GE(t.top3 * 20, t.total * 19) << c.what << ": " << t.top3 << " of " << t.total;
  }
}

TEST(LoneJamo, VowelsWrittenWithTheirBarAfterTheStemAreRead) {
  // The last two ways of ㅓ and ㅐ in the data put the bar after the stems;
  // ㅏ and ㅛ, drawn with the same pieces, stay what they are. A stem-first
  // ㅓ alone still competes with ㅗ, whose models are scored in another
  // frame, so it is asked among the first three.
  const struct {
    const char* what;
    u16 jamo;
    int way;
    // This is the lowest place allowed, counted from 0, so 2 accepts the first three.
    i32 rank;
  } cases[] = {
      {"ㅓ stem first", 0x3153, Ways(0x3153) - 2, 2},
      {"ㅓ stem first, bar sloping", 0x3153, Ways(0x3153) - 1, 2},
      {"ㅐ both stems first", 0x3150, Ways(0x3150) - 2, 0},
      {"ㅐ both stems first, leaning", 0x3150, Ways(0x3150) - 1, 0},
      {"ㅏ", 0x314F, 0, 0},
      {"ㅛ", 0x315B, 0, 0},
  };
  for (const auto& c : cases) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      const i32 rank = Rank(ReadJamo(RM_JASO_VOWEL | RM_UNICODE, Written(c.jamo, c.way, seed)), c.jamo);
      EXPECT_GE(rank, 0) << c.what << " seed " << seed;
      EXPECT_LE(rank, c.rank) << c.what << " seed " << seed;
    }
  }
}

TEST(LoneJamo, CodesLeaveInTheAskedCodeSet) {
  // With neither RM_UNICODE nor 0x4 the codes leave in KS X 1001. In johab ㄱ moves to the final
  // field, so it is 0x8442 and not 0x8841, while ㄸ has no final form and keeps the initial field.
  const struct {
    const char* what;
    u16 written;
    u32 mode;
    u16 code;
  } cases[] = {
      {"ㄱ in Unicode", 0x3131, RM_JASO_CONSONANT | RM_UNICODE, 0x3131},
      {"ㄱ in KS X 1001", 0x3131, RM_JASO_CONSONANT, 0xA4A1},
      {"ㄱ in johab is a lone final", 0x3131, RM_JASO_CONSONANT | 0x4, 0x8442},
      {"ㄸ in johab stays an initial", 0x3138, RM_JASO_CONSONANT | 0x4, 0x9841},
      {"ㅎ in KS X 1001", 0x314E, RM_JASO_CONSONANT, 0xA4BE},
      {"ㅏ in KS X 1001", 0x314F, RM_JASO_VOWEL, 0xA4BF},
      {"ㅣ in Unicode", 0x3163, RM_JASO_VOWEL | RM_UNICODE, 0x3163},
  };
  for (const auto& c : cases) {
    const RCRESULT r = ReadJamo(c.mode, Written(c.written, 0, 2));
    ASSERT_GT(r.nCand, 0) << c.what;
    EXPECT_EQ(r.cand[0].code, c.code) << c.what;
  }
}

TEST(LoneJamo, OnlyTheAskedClassAnswers) {
  const ZelInk bar = Written(0x3163, 0, 1);
  // A request with a syllable class but no jamo class gets nothing from this entry.
  EXPECT_EQ(ReadJamo(RM_UNICODE | RM_HANGUL_KSC, bar).nCand, 0);
  const RCRESULT consonants = ReadJamo(RM_UNICODE | RM_JASO_CONSONANT, bar);
  // An empty list passes here, since a bar need not resemble a consonant; the vowel request below
  // must answer.
  for (i32 i = 0; i < consonants.nCand; ++i) EXPECT_LE(consonants.cand[i].code, 0x314E) << i;
  const RCRESULT vowels = ReadJamo(RM_UNICODE | RM_JASO_VOWEL, bar);
  ASSERT_GT(vowels.nCand, 0);
  for (i32 i = 0; i < vowels.nCand; ++i) EXPECT_GE(vowels.cand[i].code, 0x314F) << i;
}

TEST(LoneJamo, ClustersThatCannotBeInitialsAreNeverReadAlone) {
  for (u16 c : {0x3133, 0x313A, 0x3144}) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      // The ink really is a cluster, and 20 candidates are asked so that a low place would show
      // too.
      const RCRESULT r = ReadJamo(RM_JASO_CONSONANT | RM_UNICODE, Written(c, 0, seed), 20);
      for (u16 cluster : {0x3133, 0x3135, 0x3136, 0x313A, 0x313B, 0x313C, 0x313D, 0x313E, 0x313F, 0x3140, 0x3144})
        EXPECT_LT(Rank(r, cluster), 0) << std::hex << c;
    }
  }
}

TEST(LoneJamo, TheListIsCutToTheAskedCountAndTheRestCleared) {
  const RCRESULT r = ReadJamo(RM_JASO_CONSONANT | RM_JASO_VOWEL | RM_UNICODE, Written(0x3139, 0, 4), 2);
  ASSERT_EQ(r.nCand, 2);
  // ReadJamo zeroes the result beforehand, so a code found here would have been written by the
  // engine past the count.
  for (i32 i = 2; i < kMaxCands; ++i) EXPECT_EQ(r.cand[i].code, 0) << i;
}

TEST(LoneJamo, AStrokeRangeOutsideTheInkReadsNothing) {
  ZelInk ink = Written(0x3131, 0, 1);
  RCCONTEXT rc{5, RM_JASO_CONSONANT | RM_JASO_VOWEL, 0, 0, 0, 0, 0};
  InkC buf;
  RCRESULT r;
  const struct {
    const char* what;
    i32 first, end;
  } cases[] = {{"first = end", 1, 1}, {"backwards", 2, 0}, {"past the ink", 0, 30}, {"negative", -1, 1}};
  for (const auto& c : cases) {
    // Filling the result with 0x5A shows that the call itself sets nCand to 0.
    std::memset(&r, 0x5A, sizeof r);
    EXPECT_EQ(zelRecognizeHangulJasoIn(&rc, &ink, c.first, c.end, &buf, &r), 0) << c.what;
    EXPECT_EQ(r.nCand, 0) << c.what;
  }
}

TEST(LoneJamo, AStrokeTableRunningBackwardsReadsNothing) {
  ZelInk ink = Written(0x3142, 0, 1);  // ㅂ, four strokes
  // Entry 2 of the stroke table is altered below, so the ink must really have that stroke.
  ASSERT_GE(ink.nStrokes, 3);
  const struct {
    const char* what;
    int stroke;
    u16 start;
  } cases[] = {
      {"a start before the previous one", 2, 1},
      {"a start past the points", 2, 3000},
      {"the first start after the second", 0, 40},
  };
  for (const auto& c : cases) {
    // A fresh copy per case keeps the damage to one entry.
    ZelInk bad = ink;
    bad.strokeStart[c.stroke] = c.start;
    const RCRESULT r = ReadJamo(RM_JASO_CONSONANT | RM_JASO_VOWEL | RM_UNICODE, bad);
    EXPECT_EQ(r.nCand, 0) << c.what;
  }
}

TEST(LoneJamo, CoordinatesAtTheEndsOfTheRangeAreRead) {
  const u32 mode = RM_JASO_CONSONANT | RM_JASO_VOWEL | RM_UNICODE;
  const ZelInk ink = Written(0x3141, 0, 1);  // ㅁ
  // The ink must read as ㅁ before it is spread; a miss further down is then due to the range.
  ASSERT_EQ(Rank(ReadJamo(mode, ink), 0x3141), 0);
  // The engine's ink carries the API's signed coordinates in unsigned words.
  for (bool toHigh : {false, true}) {
    // -32768 is stored as 32768 and 32767 stays 32767, so comparing the raw words would put the
    // left edge to the right of the right one.
    const ZelInk spread = SpreadOverRange(ink, -32768, 32767, toHigh);
    EXPECT_EQ(Rank(ReadJamo(mode, spread), 0x3141), 0) << (toHigh ? "at the high end" : "at the low end");
  }
}

TEST(LoneJamo, InkPushedIntoTheCornersOfTheRangeGivesAtMostTheCandidatesAskedFor) {
  ZelInk ink = Written(0x3141, 0, 1);  // ㅁ
  for (i32 k = 0; k < ink.nPoints; ++k) {
    // As signed values x becomes 0 or -1 and y 32767 or -32768. The box is then one step wide and
    // as high as the range, with both axes turned round.
    ink.points[k].x = static_cast<u16>(ink.points[k].x < 400 ? 0 : 65535);
    ink.points[k].y = static_cast<u16>(ink.points[k].y < 400 ? 32767 : 32768);
  }
  const RCRESULT r = ReadJamo(RM_JASO_CONSONANT | RM_JASO_VOWEL | RM_UNICODE, ink);
  EXPECT_GE(r.nCand, 0);
  // 5 is the count ReadJamo asks for by default; which jamo is read is left open.
  EXPECT_LE(r.nCand, 5);
}

TEST(LoneJamo, AUserVowelSetKeepsOtherVowelsOut) {
  u16 onlyA[] = {0x314F};  // ㅏ
  // The global points to a local array, so it has to be cleared before the test ends.
  _pwUserVowelCharSet = onlyA;
  _nUserVowelCharSet = 1;
  const ZelInk eo = Written(0x3153, 0, 1);  // ㅓ
  // The engine's own mode decides whether the set applies, since ReadJamo is given the same
  // request mode both times. With RM_HANGUL_KSC in it the set keeps ㅓ out.
  zelSetRecogMode(RM_HANGUL_KSC | RM_JASO_VOWEL | RM_UNICODE);
  const RCRESULT limited = ReadJamo(RM_JASO_VOWEL | RM_UNICODE, eo);
  zelSetRecogMode(RM_JASO_VOWEL | RM_UNICODE);
  const RCRESULT plain = ReadJamo(RM_JASO_VOWEL | RM_UNICODE, eo);
  _pwUserVowelCharSet = nullptr;
  _nUserVowelCharSet = 0;
  zelSetRecogMode(0);
  EXPECT_LT(Rank(limited, 0x3153), 0);
  EXPECT_EQ(Rank(plain, 0x3153), 0) << "without a syllable class the set is not read";
}

}  // namespace
