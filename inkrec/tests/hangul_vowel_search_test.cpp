/*
 * Checks the search that finds vowel hypotheses in sampled ink. Search prepares ink into
 * _udPrepData, samples it into _udSampling and runs SRCH_SearchVowel; SearchRecord puts a record
 * made by hand straight into _udSampling. The search leaves its runs of one direction in
 * _udHVsegment and its hypotheses in _udJungCand, with the counts in _cHVsegment and _cJungCand,
 * and the tests read these globals afterwards. The next search overwrites them, so results must be
 * checked before searching again. The automaton that joins runs into vowels is also tested by
 * itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hangul/jaso_stages.h"
#include "hangul/vowel_codes.h"
#include "hangul/vowel_search.h"
#include "support/ink_fixture.h"
#include "support/jamo_syllable.h"
#include "support/prep_record.h"

namespace {

RCCONTEXT Ctx(u32 mode) { return RCCONTEXT{5, mode, 0, 0, 0, 0, 0}; }

// Prepares and samples the ink as the syllable recogniser does, then
// searches; the search's answer, or -1 when the ink never got that far.
int Search(InkC ink, u32 mode) {
  RCCONTEXT rc = Ctx(mode);
  // A refusal here gives -1, which keeps it apart from a 0 of the search itself; the test with ink
  // at the edges of the range depends on the difference.
  if (!PREP_Preprocessing(&rc, &ink)) return -1;
  if (!PREP_SameIntervalSampling(&ink, &_udPrepData, &_udSampling)) return -1;
  return SRCH_SearchVowel(&rc, &_udSampling);
}

int SearchRecord(const PREPDATA& rec, u32 mode) {
  // The record is copied because the search accepts only the address of _udSampling; a record held
  // elsewhere is answered with 0.
  _udSampling = rec;
  RCCONTEXT rc = Ctx(mode);
  return SRCH_SearchVowel(&rc, &_udSampling);
}

// The first hypothesis of that vowel, or null.
const JUNGCAND* Find(u16 jung) {
  for (int i = 0; i < _cJungCand; ++i) {
    // The pointer leads into the shared list, so it shows other data after the next search.
    if (_udJungCand[i].jung == jung) return &_udJungCand[i];
  }
  return nullptr;
}

// One vowel can be in the list more than once, for instance over a stem taken whole and over the
// same stem cut short.
int Count(u16 jung) {
  int n = 0;
  for (int i = 0; i < _cJungCand; ++i) n += _udJungCand[i].jung == jung;
  return n;
}

constexpr u16 kG = 0x3131, kN = 0x3134, kM = 0x3141, kNg = 0x3147, kS = 0x3145, kH = 0x314E;

// Strokes are numbered from 0 through the whole syllable, so firstStroke equals the number of
// strokes in the initial. In 뭐 the ㅁ takes strokes 0 to 2 and the vowel 3 to 6.
struct Drawn {
  const char* what;
  JamoPick initial, vowel, final;
  u16 jung;
  int firstStroke, lastStroke;  // of the vowel
};

// The vowel has to be offered, not ranked best. Find returns the first hypothesis of it, so the
// stroke numbers are checked on that one alone. In 각 the vowel must stop at stroke 2 and leave
// stroke 3 to the final.
TEST(HangulVowelSearch, DrawnSyllablesOfferTheirVowel) {
  const Drawn cases[] = {
      {"가: ㄱ then ㅏ's stem and bar", {kG}, {0x314F}, {}, kJungA, 1, 2},
      {"고: ㄱ over ㅗ", {kG}, {0x3157}, {}, kJungO, 1, 2},
      {"과: ㄱ with ㅗ and ㅏ", {kG}, {0x3158}, {}, kJungWa, 1, 4},
      {"의: ㅇ with ㅡ and ㅣ", {kNg}, {0x3162}, {}, kJungUi, 1, 2},
      {"뭐: ㅁ with ㅜ and ㅓ", {kM}, {0x315D}, {}, kJungWo, 3, 6},
      {"각: ㄱ, ㅏ and a final ㄱ", {kG}, {0x314F}, {kG}, kJungA, 1, 2},
      {"너: ㄴ then ㅓ", {kN}, {0x3153}, {}, kJungEo, 1, 2},
      {"수: ㅅ over ㅜ", {kS}, {0x315C}, {}, kJungU, 2, 3},
      {"하: ㅎ then ㅏ", {kH}, {0x314F}, {}, kJungA, 3, 4},
      {"게: ㄱ then ㅔ", {kG}, {0x3154}, {}, kJungE, 1, 3},
      {"그: ㄱ over ㅡ", {kG}, {0x3161}, {}, kJungEu, 1, 1},
      {"기: ㄱ then ㅣ", {kG}, {0x3163}, {}, kJungI, 1, 1},
  };
  for (const auto& c : cases) {
    for (unsigned seed : {0u, 3u, 11u}) {
      bool ok = false;
      const InkC ink = WriteSyllable(c.initial, c.vowel, c.final, seed, &ok);
      ASSERT_TRUE(ok) << c.what;
      ASSERT_EQ(Search(ink, RM_HANGUL_KSC), 1) << c.what << " seed " << seed;
      const JUNGCAND* j = Find(c.jung);
      ASSERT_NE(j, nullptr) << c.what << " seed " << seed;
      EXPECT_EQ(j->firstStroke, c.firstStroke) << c.what << " seed " << seed;
      EXPECT_EQ(j->lastStroke, c.lastStroke) << c.what << " seed " << seed;
    }
  }
}

// The first hypothesis of that vowel over exactly those strokes, or null.
const JUNGCAND* FindOver(u16 jung, int firstStroke, int lastStroke) {
  for (int i = 0; i < _cJungCand; ++i) {
    const JUNGCAND& j = _udJungCand[i];
    // The span has to match too, because a look-alike over fewer strokes may be a fair hypothesis;
    // only one over the same strokes contradicts the expected vowel.
    if (j.jung == jung && j.firstStroke == firstStroke && j.lastStroke == lastStroke) return &j;
  }
  return nullptr;
}

// Ways of writing in the jamo data with a bar drawn after its stem.
constexpr int kEoStemFirst = 5, kAeStemsFirst = 5, kWoStemFirst = 5, kWaeStemsFirst = 5, kWeStemFirst = 15;
// And with stems before their bars.
constexpr int kYeoStemFirst = 4, kYeStemFirst = 2, kYaeStemsFirst = 3;
constexpr u16 kYeo = 0x3155, kYe = 0x3156, kYae = 0x3152;
constexpr u16 kEo = 0x3153, kAe = 0x3150, kYo = 0x315B, kA = 0x314F, kWo = 0x315D, kWae = 0x3159, kWe = 0x315E;

// The initial ㄱ is stroke 0, so the vowel starts at stroke 1 and lastStroke equals its stroke
// count, such as 5 for ㅞ. A wrong of 0 means no look-alike is checked.
TEST(HangulVowelSearch, BarsWrittenAfterTheirStemsAreRead) {
  // Each vowel is offered over its strokes and its look-alike is not: the
  // orders with a bar after its stem, and beside them ㅏ and ㅛ drawn with the
  // same pieces in their usual order.
  const struct {
    const char* what;
    JamoPick vowel;
    u16 jung, wrong;
    int lastStroke;
  } cases[] = {
      {"거: ㅓ's stem, then its bar, is no ㅏ", {kEo, kEoStemFirst}, kJungEo, kJungA, 2},
      {"거: the other hand's stem first", {kEo, kEoStemFirst + 1}, kJungEo, kJungA, 2},
      {"개: ㅐ's two stems, then its bar, is no ㅛ", {kAe, kAeStemsFirst}, kJungAe, kJungYo, 3},
      {"궈: ㅜ, then ㅓ stem first", {kWo, kWoStemFirst}, kJungWo, 0, 4},
      {"괘: ㅗ, then ㅐ's two stems first", {kWae, kWaeStemsFirst}, kJungWae, 0, 5},
      {"궤: ㅜ, then ㅔ stem first", {kWe, kWeStemFirst}, kJungWe, 0, 5},
      {"겨: ㅕ's stem, then its bars, is no ㅑ", {kYeo, kYeoStemFirst}, kJungYeo, kJungYa, 3},
      {"계: ㅖ with ㅕ's stem first is no ㅒ", {kYe, kYeStemFirst}, kJungYe, kJungYae, 4},
      {"걔: ㅒ's two stems, then its bars", {kYae, kYaeStemsFirst}, kJungYae, 0, 4},
      {"가: ㅏ's bar runs right of its stem, no ㅓ", {kA, 0}, kJungA, kJungEo, 2},
      {"가: bar drawn a little off the stem", {kA, 1}, kJungA, kJungEo, 2},
      {"교: ㅛ's ticks stand on its bar, no ㅐ", {kYo, 0}, kJungYo, kJungAe, 3},
      {"교: ticks written wider apart", {kYo, 1}, kJungYo, kJungAe, 3},
  };
  for (const auto& c : cases) {
    for (unsigned seed : {0u, 3u, 11u}) {
      bool ok = false;
      ASSERT_EQ(Search(WriteSyllable({kG}, c.vowel, {}, seed, &ok), RM_HANGUL_KSC), 1) << c.what;
      ASSERT_TRUE(ok) << c.what;
      const JUNGCAND* j = FindOver(c.jung, 1, c.lastStroke);
      ASSERT_NE(j, nullptr) << c.what << " seed " << seed;
      // Entry k + 1 of strokeStart is one past the last point of stroke k, and there is an entry
      // after the last stroke. The points follow the order of writing, not of place: a bar to the
      // left of its stem but drawn second does not move firstPoint.
      const u8* ss = _udSampling.strokeStart;
      EXPECT_EQ(j->firstPoint, ss[1]) << c.what << ": the vowel starts with the stroke written first";
      EXPECT_EQ(j->lastPoint, ss[c.lastStroke + 1] - 1) << c.what << ": and ends with the one written last";
      EXPECT_EQ(j->choEnd, ss[1] - 1) << c.what;
      if (c.wrong) {
        EXPECT_EQ(FindOver(c.wrong, 1, c.lastStroke), nullptr) << c.what << " seed " << seed;
      }
    }
  }
}

// The three parts must meet without gap or overlap: the initial ends one point before the vowel,
// and the final starts one point after it. In 가 no stroke 3 exists, so jongStart is the end entry
// ss[3], just past the last point.
TEST(HangulVowelSearch, HypothesisNamesThePointsOfEachPart) {
  const struct {
    const char* what;
    JamoPick final;
  } cases[] = {{"가 ends with its vowel", {}}, {"각 has a final after the vowel", {kG}}};
  for (const auto& c : cases) {
    bool ok = false;
    ASSERT_EQ(Search(WriteSyllable({kG}, {0x314F}, c.final, 0, &ok), RM_HANGUL_KSC), 1) << c.what;
    const JUNGCAND* j = Find(kJungA);
    ASSERT_NE(j, nullptr) << c.what;
    const u8* ss = _udSampling.strokeStart;
    EXPECT_EQ(j->firstPoint, ss[1]) << c.what;
    EXPECT_EQ(j->choEnd, ss[1] - 1) << c.what;
    EXPECT_EQ(j->lastPoint, ss[3] - 1) << c.what;
    EXPECT_EQ(j->jongStart, ss[3]) << c.what;
    // The stem and the bar make one segment each, so the first start and the second end enclose
    // the whole vowel.
    EXPECT_EQ(j->nSeg, 2) << c.what;
    EXPECT_EQ(j->segFirst[0], ss[1]) << c.what;
    EXPECT_EQ(j->segLast[1], ss[3] - 1) << c.what;
  }
}

TEST(HangulVowelSearch, LoneVowelStrokesAreVowelsWithoutAnInitial) {
  const struct {
    const char* what;
    Stroke stroke;
    u16 jung;
  } cases[] = {
      {"one vertical stroke is ㅣ", Line(100, 100, 102, 400, 30), kJungI},
      {"one long horizontal stroke is ㅡ", Line(100, 300, 400, 305, 30), kJungEu},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Search(MakeInkC({c.stroke}), RM_JASO_VOWEL), 1) << c.what;
    // Everything about j is checked before the second search below refills the list it points
    // into.
    const JUNGCAND* j = Find(c.jung);
    ASSERT_NE(j, nullptr) << c.what;
    EXPECT_EQ(j->score, 0) << c.what;
    EXPECT_EQ(j->firstPoint, 0) << c.what << ": the vowel's own points, not a stale slot";
    EXPECT_EQ(j->lastPoint, _udSampling.nPoints - 1) << c.what;
    // A syllable's vowel leaves room for an initial: parts of the stroke
    // may still be tried as vowels, the whole stroke never.
    EXPECT_EQ(Search(MakeInkC({c.stroke}), RM_HANGUL_KSC), 1) << c.what;
    // At least points 0, 1 and 2 stay outside the vowel, as the room for an initial.
    for (int i = 0; i < _cJungCand; ++i) EXPECT_GT(_udJungCand[i].segFirst[0], 2) << c.what;
  }
}

// ㅕ ㅖ with the stem written first share their runs with ㅑ ㅒ, and ㅒ with
// both stems first shares its first three with ㅐ: where the bars lie tells
// them apart. A bar written after both stems may start well left of them.
TEST(HangulVowelSearch, StemsWrittenBeforeTheirBarsAreRead) {
  // The stems stand at x 150 and x 300 and most bars run between these values. The same two bars
  // therefore lie left of the right stem, giving ㅕ, or right of the left stem, giving ㅑ; nothing
  // but the stem differs between the first two cases.
  const Stroke leftStem = Line(150, 50, 150, 450, 30), rightStem = Line(300, 50, 300, 450, 30);
  const struct {
    const char* what;
    std::vector<Stroke> strokes;
    u16 jung, wrong;
  } cases[] = {
      {"ㅕ: the stem, then two bars left of it, is no ㅑ",
       {rightStem, Line(150, 170, 300, 170, 12), Line(150, 300, 300, 300, 12)},
       kJungYeo,
       kJungYa},
      {"ㅑ: the stem, then two bars right of it, is no ㅕ",
       {leftStem, Line(150, 170, 300, 170, 12), Line(150, 300, 300, 300, 12)},
       kJungYa,
       kJungYeo},
      {"ㅖ: ㅕ's stem, its bars, then the second stem, is no ㅒ",
       {Line(250, 50, 250, 450, 30), Line(120, 170, 250, 170, 12), Line(120, 300, 250, 300, 12),
        Line(330, 50, 330, 450, 30)},
       kJungYe,
       kJungYae},
      {"ㅒ: a stem, two bars right of it, a stem, is no ㅖ",
       {leftStem, Line(150, 170, 280, 170, 12), Line(150, 300, 280, 300, 12), rightStem},
       kJungYae,
       kJungYe},
      {"ㅐ: both stems, then a bar from well left of the first",
       {leftStem, rightStem, Line(120, 200, 300, 200, 14)},
       kJungAe,
       0},
      {"ㅒ: both stems, then both bars across them",
       {leftStem, rightStem, Line(150, 170, 300, 170, 12), Line(150, 300, 300, 300, 12)},
       kJungYae,
       0},
  };
  for (const auto& c : cases) {
    const std::vector<Stroke>& k = c.strokes;
    // MakeInkC is given a braced list, so each stroke count needs its own call. All sizes other
    // than 3 go to the four-stroke call, so a case must have three or four strokes.
    const InkC ink = k.size() == 3 ? MakeInkC({k[0], k[1], k[2]}) : MakeInkC({k[0], k[1], k[2], k[3]});
    ASSERT_EQ(Search(ink, RM_JASO_VOWEL), 1) << c.what;
    EXPECT_NE(Find(c.jung), nullptr) << c.what;
    if (c.wrong) {
      EXPECT_EQ(Find(c.wrong), nullptr) << c.what;
    }
  }
}

// Each case feeds its runs one at a time from state 0. Vowel codes serve as states too, so a
// finished vowel can still grow: H, V, H reaches 3, another V gives kJungWo and one more V gives
// kJungWe. A result of 0 means that no vowel follows the pattern: H, V, V, H reaches 7, from where
// V leads to 8 but H to 0.
TEST(HangulVowelSearch, AutomatonFollowsTheRunPatternsOfVowels) {
  const i16 H = kRunHorizontal, V = kRunVertical;
  const struct {
    std::vector<i16> runs;
    i16 state;
  } cases[] = {
      {{H}, kJungEu},
      {{V}, kJungI},
      {{H, H, V}, kJungYeo},
      {{V, H, H}, kJungYa},
      {{V, H, H, V}, kJungYae},
      {{H, H, V, V}, kJungYe},
      {{V, H, V, H}, kJungWa},
      {{V, H, V, H, V}, kJungWae},
      {{H, V, H, V}, kJungWo},
      {{H, V, H, V, V}, kJungWe},
      {{H, V, H}, 3},
      {{H, V, V}, 0x320},
      {{H, H, H}, 0},
      {{V, V, V}, 0},
      // Bars written after their stems: ㅐ's two stems first (ㅛ or ㅐ), ㅙ
      // with them, ㅝ and ㅞ with ㅓ's stem first, ㅒ's two stems first.
      {{V, V, H}, 4},
      {{V, H, V, V}, 5},
      {{V, H, V, V, H}, 6},
      {{H, V, V, H}, 7},
      {{H, V, V, H, V}, 8},
      {{V, V, H, H}, 9},
      {{H, V, V, H, H}, 0},
  };
  for (const auto& c : cases) {
    i16 s = 0;
    for (i16 d : c.runs) s = SRCH_GetNextState(s, d);
    EXPECT_EQ(s, c.state) << "after " << c.runs.size() << " runs";
  }
  EXPECT_EQ(SRCH_GetNextState(0, 0), 0) << "a piece of no direction";
}

// One stroke of alternating pieces: n pieces of type `first`, each followed
// by an untyped piece.
PREPDATA Pieces(int n, u8 type, u8 lastType) {
  PREPDATA r{};
  r.nStrokes = 1;
  // Even points start a typed piece and odd ones an untyped piece, which keeps neighbours from
  // joining into one run. For n = 25 the loop fills points 0 to 48, and point 48 gets lastType.
  // The record counts 50 points, so the typed piece at 48 still has a point to end on. The
  // remainders keep coordinates below 72.
  for (int k = 0; k < 2 * n - 1; ++k) {
    r.xy[k][0] = static_cast<u8>(k % 72);
    r.xy[k][1] = static_cast<u8>(k / 2 % 72);
    r.pointType[k] = k % 2 ? 0 : (k == 2 * n - 2 ? lastType : type);
  }
  r.nPoints = static_cast<u8>(2 * n);
  r.strokeStart[1] = r.nPoints;
  return r;
}

// A piece of both directions counts as two runs: 24 of them and one horizontal give 49, which
// still fits, while 25 give 50 and the search answers 0. The run count is left at 50 even then, so
// it must not be used as a list length after a refusal.
TEST(HangulVowelSearch, RunListHoldsFortyNineRuns) {
  const struct {
    const char* what;
    PREPDATA rec;
    int answer, runs;
  } cases[] = {
      {"24 pieces of both directions and one horizontal give 49 runs", Pieces(25, kPieceBoth, kPieceHorizontal), 1, 49},
      {"25 pieces of both directions give 50 runs", Pieces(25, kPieceBoth, kPieceBoth), 0, 50},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SearchRecord(c.rec, RM_HANGUL_KSC), c.answer) << c.what;
    EXPECT_EQ(_cHVsegment, c.runs) << c.what;
  }
  // This looks at the search made last, so the overflowing record has to stay the last case.
  EXPECT_EQ(_cJungCand, 0) << "no hypothesis when the run list overflows";
}

TEST(HangulVowelSearch, CurlingStemIsOfferedWholeAndCut) {
  // A stem that curls left at its foot, then a bar to its right.
  const PREPDATA rec = MakePrep({
      {{30, 5, 2}, {30, 14, 2}, {30, 23, 2}, {30, 32, 2}, {30, 41, 2}, {30, 50, 2}, {22, 58, 2}, {15, 64, 0}},
      {{35, 30, 1}, {45, 30, 1}, {55, 30, 1}, {66, 30, 0}},
  });
  // Each point is x, y and the type of the piece that starts there: 2 down the stem, 1 along the
  // bar, 0 at the end of a stroke. The stem has points 0 to 7 and leaves x 30 after point 5, so
  // one copy ends at 5 and the whole run at 7. With the bar that makes three runs, and segIndex
  // follows the place in the list after the insertion.
  ASSERT_EQ(SearchRecord(rec, RM_JASO_VOWEL), 1);
  ASSERT_EQ(_cHVsegment, 3);
  EXPECT_EQ(_udHVsegment[0].last, 5) << "the cut copy comes first";
  EXPECT_EQ(_udHVsegment[1].last, 7) << "then the whole run";
  EXPECT_EQ(_udHVsegment[1].segIndex, 1);
  EXPECT_EQ(_udHVsegment[2].segIndex, 2) << "the later run moved up";
  EXPECT_EQ(Count(kJungI), 2) << "both stems are tested as ㅣ";
  EXPECT_EQ(Count(kJungA), 1) << "only the whole stem grows into ㅏ";
}

TEST(HangulVowelSearch, ShortStemRunningOnIntoAFinalIsAlsoCut) {
  // ㅜ's bar, then a stem of four pieces whose last turns down-left into the
  // first stroke of ㅅ, and ㅅ's second stroke.
  const PREPDATA rec = MakePrep({
      {{5, 30, 1}, {20, 30, 1}, {35, 30, 1}, {50, 30, 1}, {66, 30, 0}},
      {{36, 33, 2}, {36, 42, 2}, {38, 54, 2}, {30, 59, 2}, {22, 64, 0}, {10, 65, 0}},
      {{24, 60, 2}, {30, 66, 2}, {36, 71, 0}},
  });
  // The bar takes points 0 to 4, so the stem starts at 5. It reaches x 38 at point 7 and turns
  // back to 30 at point 8, which makes 7 the cut. The whole run stops at 9, because the piece from
  // 9 to 10 is untyped. Bar, cut stem, whole stem and the last stroke make four runs.
  ASSERT_EQ(SearchRecord(rec, RM_HANGUL_KSC), 1);
  ASSERT_EQ(_cHVsegment, 4);
  EXPECT_EQ(_udHVsegment[1].first, 5);
  EXPECT_EQ(_udHVsegment[1].last, 7) << "the stem cut where it turns";
  EXPECT_EQ(_udHVsegment[2].last, 9) << "then the whole run";
}

TEST(HangulVowelSearch, RecordsThatCannotBeReadAreRefused) {
  PREPDATA backwards = MakePrep({{{10, 10, 2}, {10, 40, 0}}, {{20, 10, 1}, {60, 10, 0}}});
  // Stroke 1 would start at point 3 and end at 2. The next record adds a point count of 200 to
  // that, and the third has a single stroke that ends at 90 with only two points in the record.
  backwards.strokeStart[1] = 3;
  backwards.strokeStart[2] = 2;
  PREPDATA tooMany = backwards;
  tooMany.nPoints = 200;
  PREPDATA strokesPastPoints = MakePrep({{{10, 10, 2}, {10, 40, 0}}});
  strokesPastPoints.strokeStart[1] = 90;
  for (const PREPDATA* r : {&backwards, &tooMany, &strokesPastPoints}) {
    EXPECT_EQ(SearchRecord(*r, RM_HANGUL_KSC), 0);
    EXPECT_EQ(_cJungCand, 0);
  }
  PREPDATA copy = MakePrep({{{10, 10, 2}, {10, 40, 0}}});
  RCCONTEXT rc = Ctx(RM_HANGUL_KSC);
  // The contents of this record are readable; it is refused for its address.
  EXPECT_EQ(SRCH_SearchVowel(&rc, &copy), 0) << "only the sampled record is searched";
  EXPECT_EQ(SRCH_SearchVowel(nullptr, &_udSampling), 0);
  EXPECT_EQ(SRCH_PutHVSegment(nullptr), 0);
}

// Between the two ends of 16 bits lies a distance of 65535, which no longer fits in 16 signed
// bits, so such ink shows whether sizes are worked out in a wider type.
TEST(HangulVowelSearch, InkAtTheEdgesOfTheRangeStaysInsideTheRecords) {
  const struct {
    const char* what;
    InkC ink;
  } cases[] = {
      {"one point", MakeInkC({{{100, 100}}})},
      {"two strokes of one point each", MakeInkC({{{5, 5}}, {{9, 9}}})},
      {"coordinates at both ends of 16 bits",
       MakeInkC({Line(-32768, -32768, -32768, 32767, 40), Line(-32768, 0, 32767, 0, 40)})},
      {"a zigzag the width of the range", MakeInkC({{{-32768, 0}, {32767, 10}, {-32768, 20}, {32767, 30}}})},
  };
  for (const auto& c : cases) {
    for (u32 mode : {RM_HANGUL_KSC, RM_JASO_VOWEL}) {
      const int r = Search(c.ink, mode);
      // Both 1 and -1 pass: ink such as a single point may be refused by the preparation, but once
      // sampled it must not be refused by the search.
      EXPECT_NE(r, 0) << c.what;
      EXPECT_LE(_cJungCand, kJungCandMax) << c.what;
      for (int i = 0; i < _cJungCand; ++i) {
        // Hypotheses are used as indexes into the sampled record, so their strokes and points have
        // to lie inside it.
        EXPECT_LT(_udJungCand[i].lastStroke, _udSampling.nStrokes) << c.what;
        EXPECT_LT(_udJungCand[i].firstPoint, _udSampling.nPoints) << c.what;
      }
    }
  }
}

}  // namespace
