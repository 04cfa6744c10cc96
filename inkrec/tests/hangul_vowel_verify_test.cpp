/*
 * Checks the stage that decides whether a chain of runs found in Hangul ink may stand as a vowel.
 * Some tests run the whole vowel search over a record and look through the candidates it leaves;
 * others hand a chain or a candidate straight to one rule, such as position, shape penalty or
 * stroke count. The stages share globals: a test first puts its points into _udSampling, and
 * accepted vowels turn up in _udJungCand with their number in _cJungCand. A later search or
 * verification reuses that list, so a result must be read or copied before the next call.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "hangul/jaso_stages.h"
#include "hangul/vowel_codes.h"
#include "hangul/vowel_search.h"
#include "support/jamo_syllable.h"
#include "support/prep_record.h"

namespace {

RCCONTEXT Ctx(u32 mode) { return RCCONTEXT{5, mode, 0, 0, 0, 0, 0}; }

// Puts one hand-made record in both globals, so that the search sees the exact points of the test
// with no preprocessing or resampling in between. The candidates stay behind for Find.
int SearchRecord(const PREPDATA& rec) {
  _udSampling = rec;
  _udPrepData = rec;
  RCCONTEXT rc = Ctx(RM_HANGUL_KSC);
  return SRCH_SearchVowel(&rc, &_udSampling);
}

// Matches the whole code, so a reading that carries kJungRereadBits is found only when those bits
// are asked for. The pointer leads into the shared list and goes stale with the next search.
const JUNGCAND* Find(u16 jung) {
  for (int i = 0; i < _cJungCand; ++i) {
    if (_udJungCand[i].jung == jung) return &_udJungCand[i];
  }
  return nullptr;
}

// The runs of a hypothesis as a chain whose last node stands for `jung`.
std::vector<HVSEGMENT> ChainOf(const JUNGCAND& j, u16 jung) {
  std::vector<HVSEGMENT> chain;
  for (int i = 0; i < j.nSeg; ++i) {
    for (int r = 0; r < _cHVsegment; ++r) {
      // A run is recognised by its first and last point together. A segment with no such run is
      // left out of the chain without notice.
      if (_udHVsegment[r].first == j.segFirst[i] && _udHVsegment[r].last == j.segLast[i]) {
        chain.push_back(_udHVsegment[r]);
        break;
      }
    }
  }
  // Only the last node is relabelled. The earlier ones keep the state they have in the run table,
  // so the same ink can be offered as another vowel.
  if (!chain.empty()) chain.back().state = static_cast<i16>(jung);
  return chain;
}

// Verifies the chain alone; the vowels it was appended as.
int Appended(std::vector<HVSEGMENT> chain) {
  RCCONTEXT rc = Ctx(RM_HANGUL_KSC);
  // Emptying the list first makes the returned count this chain's alone. The points still come
  // from _udSampling, so the record the chain was cut from must be in place.
  _cJungCand = 0;
  SRCH_VerifyPutVowel(&rc, chain.data(), static_cast<i16>(chain.size()), &_udSampling);
  return _cJungCand;
}

// Unicode compatibility jamo: ㄱ, ㄴ and ㅅ.
constexpr u16 kG = 0x3131, kN = 0x3134, kS = 0x3145;

TEST(HangulVowelVerify, DrawnVowelPassesAndItsLookAlikesDoNot) {
  const struct {
    const char* what;
    JamoPick initial, vowel;
    u16 jung;
    std::initializer_list<u16> wrong;
  } cases[] = {
      {"가: the stem and bar are no ㅗ", {kG}, {0x314F}, kJungA, {kJungO}},
      {"고: the stem over the bar is no ㅏ", {kG}, {0x3157}, kJungO, {kJungA}},
      {"너: the bar before the stem is no ㅜ, ㅢ or ㅣ", {kN}, {0x3153}, kJungEo, {kJungU, kJungUi, kJungI}},
      {"수: the stem under the bar is no ㅓ or ㅢ", {kS}, {0x315C}, kJungU, {kJungEo, kJungUi}},
  };
  for (const auto& c : cases) {
    for (unsigned seed : {0u, 5u}) {
      bool ok = false;
      InkC ink = WriteSyllable(c.initial, c.vowel, {}, seed, &ok);
      RCCONTEXT rc = Ctx(RM_HANGUL_KSC);
      // The order matters: preprocessing works on the ink before sampling reads it, and the search
      // below needs the sampled record. The chain of && stops at the first step that fails.
      ASSERT_TRUE(ok && PREP_Preprocessing(&rc, &ink) && PREP_SameIntervalSampling(&ink, &_udPrepData, &_udSampling));
      ASSERT_EQ(SRCH_SearchVowel(&rc, &_udSampling), 1) << c.what;
      const JUNGCAND* j = Find(c.jung);
      ASSERT_NE(j, nullptr) << c.what << " seed " << seed;
      // Copied because Appended empties and refills the list that j points into.
      const JUNGCAND found = *j;
      EXPECT_EQ(Appended(ChainOf(found, c.jung)), 1) << c.what << " seed " << seed;
      // The runs and points are the same as in the accepted chain and only the vowel code differs,
      // so a refusal comes from the geometry that code demands.
      for (u16 w : c.wrong) EXPECT_EQ(Appended(ChainOf(found, w)), 0) << c.what << " seed " << seed << " as " << w;
    }
  }
}

// An initial, the bar of ㅜ and its stem, and possibly a final.
PREPDATA OverU(bool thinInitial, bool slantedStem, bool flatFinal) {
  // Both initials have three points, so in each variant the bar is points 3 to 7 and the stem
  // starts at point 8. The thin one is 4 wide and 35 high, beyond five times its width.
  const std::initializer_list<PrepPoint> g = {{10, 5, 1}, {60, 5, 2}, {58, 30, 0}};
  const std::initializer_list<PrepPoint> thin = {{10, 5, 2}, {12, 20, 2}, {14, 40, 0}};
  const std::initializer_list<PrepPoint> bar = {{5, 40, 1}, {20, 40, 1}, {35, 40, 1}, {50, 40, 1}, {66, 40, 0}};
  const std::initializer_list<PrepPoint> stem = {{40, 42, 2}, {40, 52, 2}, {40, 62, 0}};
  // Short, running more left than down, left of the bar's middle.
  const std::initializer_list<PrepPoint> slanted = {{30, 42, 2}, {24, 46, 0}, {24, 48, 0}};
  // 50 wide and 2 high, so far more than five times wider than high.
  const std::initializer_list<PrepPoint> final = {{10, 64, 1}, {60, 66, 0}};
  if (flatFinal) return MakePrep({thinInitial ? thin : g, bar, slantedStem ? slanted : stem, final});
  return MakePrep({thinInitial ? thin : g, bar, slantedStem ? slanted : stem});
}

TEST(HangulVowelVerify, ShapePenaltiesAddUp) {
  // A fault of shape costs 12 here and does not refuse the vowel. The last record has two faults,
  // the thin initial and the flat final, and scores 12 + 12 = 24.
  const struct {
    const char* what;
    PREPDATA rec;
    i16 score;
  } cases[] = {
      {"ㄱ over ㅜ", OverU(false, false, false), 0},
      {"a short stem slanting left", OverU(false, true, false), 12},
      {"an initial five times taller than wide", OverU(true, false, false), 12},
      {"and a final five times wider than high", OverU(true, false, true), 24},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(SearchRecord(c.rec), 1) << c.what;
    const JUNGCAND* j = Find(kJungU);
    ASSERT_NE(j, nullptr) << c.what;
    EXPECT_EQ(j->score, c.score) << c.what;
  }
}

TEST(HangulVowelVerify, RunsPassedOverCostSixAPoint) {
  _udSampling = OverU(false, false, false);
  // The second run is reached after passing over two points, which gives 2 * 6 = 12. With the gap
  // set to 0 the same shapes cost nothing, so the whole 12 comes from the gap.
  HVSEGMENT chain[2] = {{3, 7, 1, 0, 0, 0, kJungEu}, {8, 10, 2, 0, 1, 2, kJungU}};
  EXPECT_EQ(SRCH_AddShapeConfirmPenalty(chain, 2, InkRect{}), 12);
  chain[1].gap = 0;
  EXPECT_EQ(SRCH_AddShapeConfirmPenalty(chain, 2, InkRect{}), 0);
}

TEST(HangulVowelVerify, VowelMustLeaveRoomForAnInitial) {
  _udSampling = OverU(false, false, false);
  _udPrepData = _udSampling;
  RCCONTEXT rc = Ctx(RM_HANGUL_KSC);
  // The initial is points 0 to 2. A vowel from point 0 leaves it nothing, and one from point 1 or
  // 2 cuts into its stroke; from point 3 the initial is whole.
  for (u8 first : {0, 1, 2, 3}) {
    // The stroke index has to agree with the first point: points below 3 lie in stroke 0, point 3
    // opens stroke 1.
    const HVSEGMENT root = {first, 7, static_cast<u8>(first < 3 ? 0 : 1), 0, 0, 0, kJungEu};
    _cJungCand = 0;
    const i16 r = SRCH_VerifyPutVowel(&rc, &root, 1, &_udSampling);
    if (first < 3) {
      EXPECT_EQ(r, 0) << "vowel from point " << int(first);
    } else {
      EXPECT_NE(r, 0) << "vowel from point " << int(first);
    }
  }
}

// ㄱ, then ㅓ whose bar starts inside the ㄱ and ends at barEnd.
PREPDATA KeoBar(u8 barEnd) {
  // The right edge of the ㄱ is x = 40. The bar is points 3 to 6, with point 5 exactly on that
  // edge, and the stem is points 7 to 11 at x = 55.
  return MakePrep({{{10, 10, 1}, {40, 10, 2}, {38, 50, 0}},
                   {{20, 30, 1}, {30, 30, 1}, {40, 30, 1}, {barEnd, 30, 0}},
                   {{55, 5, 2}, {55, 20, 2}, {55, 35, 2}, {55, 50, 2}, {55, 65, 0}}});
}

TEST(HangulVowelVerify, BarReachingOutOfTheInitialIsAlsoSplitOffIt) {
  // The bar ends at 50, which is 10 past the edge, far enough for a second reading that gives the
  // part inside the ㄱ to the initial.
  ASSERT_EQ(SearchRecord(KeoBar(50)), 1);
  const JUNGCAND* whole = Find(kJungEo);
  const JUNGCAND* split = Find(kJungEo | kJungRereadBits);
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split - whole, 1) << "the split reading follows the whole one";
  EXPECT_EQ(whole->firstPoint, 3);
  EXPECT_EQ(split->firstPoint, 5) << "cut where the bar crosses the initial's right edge";
  // The cut point is shared: point 5 both ends the initial and begins the vowel.
  EXPECT_EQ(split->choEnd, 5);
  EXPECT_EQ(split->segFirst[0], 5);

  ASSERT_EQ(SearchRecord(KeoBar(44)), 1);
  EXPECT_NE(Find(kJungEo), nullptr);
  EXPECT_EQ(Find(kJungEo | kJungRereadBits), nullptr) << "a bar ending 4 past the edge stays whole";
}

TEST(HangulVowelVerify, BarWrittenAfterItsStemIsNeverSplitOffTheInitial) {
  // The same ㅓ with its stem written first: its bar cannot have run on from
  // the consonant, and the vowel spans the stem's stroke and the bar's.
  const PREPDATA stemFirst = MakePrep({{{10, 10, 1}, {40, 10, 2}, {38, 50, 0}},
                                       {{55, 5, 2}, {55, 20, 2}, {55, 35, 2}, {55, 50, 2}, {55, 65, 0}},
                                       {{20, 30, 1}, {30, 30, 1}, {40, 30, 1}, {50, 30, 0}}});
  ASSERT_EQ(SearchRecord(stemFirst), 1);
  const JUNGCAND* whole = Find(kJungEo);
  ASSERT_NE(whole, nullptr);
  // Points and strokes are given in writing order, so the vowel reaches from the stem's first
  // point, 3, to the bar's last, 11. The segments below follow the order of the vowel's parts
  // instead, which is why segFirst[0] is larger than segFirst[1].
  EXPECT_EQ(whole->firstStroke, 1);
  EXPECT_EQ(whole->lastStroke, 2);
  EXPECT_EQ(whole->firstPoint, 3);
  EXPECT_EQ(whole->lastPoint, 11);
  EXPECT_EQ(whole->segFirst[0], 8) << "the runs in ㅓ's own order: bar, then stem";
  EXPECT_EQ(whole->segFirst[1], 3);
  EXPECT_EQ(Find(kJungEo | kJungRereadBits), nullptr);
  EXPECT_EQ(Find(kJungA), nullptr) << "a bar left of the stem is no ㅏ";
}

TEST(HangulVowelVerify, TinyInitialStopsTheOtherReadingsOfAChain) {
  // Three points of an initial no bigger than 3 x 3, then ㅓ.
  const PREPDATA rec = MakePrep({{{10, 10, 0}, {11, 10, 0}, {12, 11, 0}},
                                 {{20, 30, 1}, {30, 30, 1}, {44, 30, 0}},
                                 {{50, 5, 2}, {50, 20, 2}, {50, 35, 2}, {50, 50, 2}, {50, 65, 0}}});
  _udSampling = rec;
  _udPrepData = rec;
  RCCONTEXT rc = Ctx(RM_HANGUL_KSC);
  HVSEGMENT chain[2] = {{3, 5, 1, 0, 0, 0, kJungEu}, {6, 10, 2, 0, 1, 0, kJungEo}};
  _cJungCand = 0;
  // The answer 2 differs from the 0 of a refused chain. It tells the search to stop, and the full
  // search below must then leave no candidate made of two runs.
  EXPECT_EQ(SRCH_VerifyPutVowel(&rc, chain, 2, &_udSampling), 2);
  ASSERT_EQ(SearchRecord(rec), 1);
  for (int i = 0; i < _cJungCand; ++i) EXPECT_NE(_udJungCand[i].nSeg, 2) << "jung " << _udJungCand[i].jung;
}

TEST(HangulVowelVerify, ConsonantsMayHoldEightAndSevenStrokes) {
  PREPDATA rec{};
  rec.nStrokes = 21;
  // Each stroke k holds points 2k and 2k + 1. The loop runs to 21 inclusive because the entry
  // after the last stroke marks the end, here point 42.
  for (int k = 0; k <= 21; ++k) rec.strokeStart[k] = static_cast<u8>(2 * k);
  rec.nPoints = 42;
  _udSampling = rec;
  const struct {
    const char* what;
    u8 firstStroke, firstPoint, lastStroke, lastPoint;
    bool pass;
  } cases[] = {
      {"eight initial and seven final strokes", 8, 16, 13, 27, true},
      {"nine initial strokes", 9, 18, 13, 27, false},
      {"a vowel starting inside stroke 8 leaves it to the initial", 8, 17, 13, 27, false},
      {"eight final strokes", 8, 16, 12, 25, false},
      {"a vowel ending inside stroke 13 leaves it to the final", 8, 16, 13, 26, false},
  };
  // With the vowel from stroke 8 to 13, strokes 0 to 7 are the initial's eight and 14 to 20 the
  // final's seven. Starting at point 17 instead of 16 leaves a point of stroke 8 behind, which
  // counts as a ninth initial stroke; ending at 26 leaves point 27 as an eighth final stroke.
  for (const auto& c : cases) {
    JUNGCAND e{};
    e.firstStroke = c.firstStroke;
    e.firstPoint = c.firstPoint;
    e.lastStroke = c.lastStroke;
    e.lastPoint = c.lastPoint;
    EXPECT_EQ(SRCH_CheckJasoStrokeNumber(&e), c.pass) << c.what;
  }
  EXPECT_FALSE(SRCH_CheckJasoStrokeNumber(nullptr));
}

TEST(HangulVowelVerify, FinalMustSitBelowTheVowel) {
  _udSampling = MakePrep({{{0, 0, 0}, {71, 71, 0}}});
  // The vowel is 40 high, so three fifths of it lie above 10 + 24 = 34. A final below ㅏ with its
  // top at 29 is refused, one at 52 passes. For ㅡ the limit is 3 above the vowel's top: 7 passes,
  // 6 does not.
  const InkRect V = {10, 40, 60, 50};  // top, left, right, bottom
  const struct {
    const char* what;
    u16 jung;
    InkRect J;
    bool pass;
  } cases[] = {
      {"ㅏ with a final below", kJungA, {52, 10, 60, 70}, true},
      {"ㅏ with a final beside it, high up", kJungA, {20, 62, 70, 40}, false},
      {"ㅏ with a final starting above three fifths of the vowel", kJungA, {29, 10, 60, 70}, false},
      {"ㅗ with a final reaching below the bar", kJungO, {52, 10, 60, 70}, true},
      {"ㅗ with a final inside the bar's height", kJungO, {52, 10, 60, 50}, false},
      {"ㅡ with a final no more than 3 above it", kJungEu, {7, 10, 60, 70}, true},
      {"ㅡ with a final 4 above it", kJungEu, {6, 10, 60, 70}, false},
  };
  for (const auto& c : cases) {
    const HVSEGMENT chain = {20, 30, 0, 0, 0, 0, static_cast<i16>(c.jung)};
    EXPECT_EQ(SRCH_VerifyJungJongPosition(V, c.J, &chain, 1), c.pass) << c.what;
  }
}

// 각 with the pen running on from the bar of ㅏ into ㄱ: the run down to
// ㄱ's start is the vowel's, so the final's top is ㄱ's own.
TEST(HangulVowelVerify, FinalJoinedFromTheBarIsMeasuredWhereItBegins) {
  const struct {
    const char* what;
    std::initializer_list<PrepPoint> afterBar;
    bool pass;
  } cases[] = {
      {"down and left to ㄱ, then ㄱ",
       {{44, 28}, {36, 34}, {28, 40}, {20, 46}, {30, 46}, {40, 46}, {50, 56}, {50, 66}},
       true},
      {"ㄱ started up at the bar's height", {{56, 22}, {62, 22}, {62, 32}, {62, 42}, {62, 52}}, false},
  };
  for (const auto& c : cases) {
    // The bar of ㅏ at height 22; afterBar carries on in the same stroke without lifting the pen.
    std::vector<PrepPoint> third = {{40, 22}, {46, 22}, {52, 22}};
    third.insert(third.end(), c.afterBar.begin(), c.afterBar.end());
    PREPDATA rec = MakePrep({{{10, 10}, {30, 10}}, {{40, 2}, {40, 12}, {40, 22}, {40, 32}, {40, 42}}});
    // The number of points so far is the index of the bar's first point, so the chain below covers
    // bar to bar + 2 and stops before the joined run.
    const int bar = rec.nPoints;
    for (const PrepPoint& p : third) {
      rec.xy[rec.nPoints][0] = p.x;
      rec.xy[rec.nPoints][1] = p.y;
      ++rec.nPoints;
    }
    rec.nStrokes = 3;
    // Closes the stroke added by hand. Without this entry and the raised stroke count the new
    // points would belong to no stroke.
    rec.strokeStart[3] = rec.nPoints;
    _udSampling = rec;
    const HVSEGMENT chain = {static_cast<u8>(bar), static_cast<u8>(bar + 2), 2, 0, 0, 0, kJungA};
    // Three fifths down this vowel is 2 + 24 = 26. The top of J, 22, would refuse both cases. In
    // the first, the run down to (20, 46) is taken off and the final starts at 46, which passes;
    // in the second, ㄱ itself starts at 22 and is refused.
    const InkRect V = {2, 40, 52, 42};
    const InkRect J = {22, 20, 62, 66};  // the box of the points after the bar, run included
    EXPECT_EQ(SRCH_VerifyJungJongPosition(V, J, &chain, 1), c.pass) << c.what;
  }
}

// The stem of ㅜ hangs below its bar, also when the bar slopes down to the
// right; the pen running on from ㅡ's end down-left into the final of 극 draws
// no stem.
TEST(HangulVowelVerify, StemOfUHangsBelowTheBar) {
  const struct {
    const char* what;
    std::initializer_list<std::initializer_list<PrepPoint>> strokes;
    HVSEGMENT bar, stem;
    bool pass;
  } cases[] = {
      {"a stem of its own under the bar's middle",
       {{{10, 4}, {30, 4}}, {{10, 30}, {35, 30}, {60, 30}}, {{36, 32}, {36, 46}, {36, 60}}},
       {2, 4, 1, 0, 0, 0, kJungEu},
       {5, 7, 2, 0, 0, 0, kJungU},
       true},
      {"the pen turning straight down at the bar's end",
       {{{10, 4}, {30, 4}}, {{10, 30}, {35, 30}, {60, 30}, {58, 45}, {56, 60}}},
       {2, 4, 1, 0, 0, 0, kJungEu},
       {4, 6, 1, 0, 0, 0, kJungU},
       true},
      {"a bar sloping down to the right, the stem's middle above its end",
       {{{10, 4}, {30, 4}}, {{0, 51}, {35, 57}, {71, 64}}, {{39, 53}, {39, 62}, {39, 71}}},
       {2, 4, 1, 0, 0, 0, kJungEu},
       {5, 7, 2, 0, 0, 0, kJungU},
       true},
      {"a stem standing on the bar",
       {{{10, 4}, {30, 4}}, {{10, 30}, {35, 30}, {60, 30}}, {{36, 10}, {36, 20}, {36, 28}}},
       {2, 4, 1, 0, 0, 0, kJungEu},
       {5, 7, 2, 0, 0, 0, kJungU},
       false},
      {"the pen running on down-left into a final",
       {{{10, 4}, {30, 4}}, {{10, 30}, {35, 30}, {60, 30}, {44, 40}, {28, 50}, {50, 50}}},
       {2, 4, 1, 0, 0, 0, kJungEu},
       {4, 6, 1, 0, 0, 0, kJungU},
       false},
  };
  // Where the pen runs on, the stem starts at point 4, the bar's last, so the two runs share it.
  // Turning down from (60, 30) to (56, 60) goes 4 left and 30 down and is a stem; going on to (28,
  // 50) is 32 left and only 20 down and is not. In the sloping case the stem's middle, y = 62, is
  // above the bar's end at 64, yet it still hangs below the bar where the two meet.
  for (const auto& c : cases) {
    _udSampling = MakePrep(c.strokes);
    const HVSEGMENT chain[2] = {c.bar, c.stem};
    EXPECT_EQ(SRCH_VerifyPosition(chain, 2, InkRect{0, 10, 30, 4}), c.pass) << c.what;
  }
}

// ㅔ's bar ends short of its second stem, measured at the stem's farther
// end, so a stem leaning right keeps its ㅔ.
TEST(HangulVowelVerify, BarOfEStopsAtTheSecondStem) {
  const struct {
    const char* what;
    PrepPoint barEnd;
    bool pass;
  } cases[] = {
      {"a bar ending past the leaning stem's top, short of its foot", {54, 22}, true},
      {"a bar running through the second stem", {75, 22}, false},
  };
  // The second stem leans from x = 50 at its top to 66 at its foot. A bar ending at 54 is already
  // past the top but short of the foot, so it passes; one ending at 75 is past both.
  for (const auto& c : cases) {
    _udSampling = MakePrep(
        {{{10, 4}, {30, 4}}, {{44, 25}, c.barEnd}, {{48, 4}, {52, 24}, {56, 43}}, {{50, 0}, {58, 20}, {66, 40}}});
    const HVSEGMENT chain[3] = {{2, 3, 1, 0, 0, 0, kJungEu}, {4, 6, 2, 0, 0, 0, 0x300}, {7, 9, 3, 0, 0, 0, kJungE}};
    EXPECT_EQ(SRCH_VerifyPosition(chain, 3, InkRect{0, 10, 30, 4}), c.pass) << c.what;
  }
}

// A slanted stem is measured where it meets the bar: ㅓ's bar starts left of
// it there, and the first stem of ㅔ and ㅒ stands left of the second there.
TEST(HangulVowelVerify, SlantedStemsAreMeasuredAtTheBar) {
  const std::initializer_list<PrepPoint> initial = {{10, 4}, {30, 4}};
  // At the bar's height, y = 25, this stem is at about x = 54. A bar starting at 50 is therefore
  // left of it, though right of its top at 48, and one starting at 56 is not.
  const std::initializer_list<PrepPoint> leaning = {{48, 4}, {54, 24}, {60, 44}};
  const struct {
    const char* what;
    std::initializer_list<std::initializer_list<PrepPoint>> strokes;
    u16 jung;
    bool pass;
  } cases[] = {
      {"ㅓ: a bar right of the stem's top, left of where the stem meets it",
       {initial, {{50, 25}, {54, 25}}, leaning},
       kJungEo,
       true},
      {"ㅓ: a bar starting right of the leaning stem", {initial, {{56, 25}, {64, 25}}, leaning}, kJungEo, false},
      {"ㅔ: the second stem starts left of the first, leaning right past it",
       {initial, {{40, 25}, {48, 23}}, {{50, 4}, {50, 24}, {50, 43}}, {{49, 0}, {57, 20}, {65, 40}}},
       kJungE,
       true},
      {"ㅔ: the second stem crosses to the left of the first",
       {initial, {{40, 25}, {48, 23}}, {{50, 4}, {50, 24}, {50, 43}}, {{58, 0}, {50, 20}, {42, 40}}},
       kJungE,
       false},
      {"ㅒ: both stems leaning, the first's foot right of the second's top",
       {initial,
        {{31, 0}, {40, 20}, {48, 40}},
        {{42, 18}, {52, 18}},
        {{43, 30}, {51, 30}},
        {{47, 0}, {56, 20}, {64, 40}}},
       kJungYae,
       true},
      {"ㅒ: stems crossing where the bars meet them",
       {initial,
        {{31, 0}, {44, 20}, {57, 40}},
        {{42, 18}, {52, 18}},
        {{43, 30}, {51, 30}},
        {{47, 0}, {40, 20}, {33, 40}}},
       kJungYae,
       false},
  };
  // For ㅔ the first stem stands at x = 50. The second is near 58 at the bar when it leans right,
  // and near 49 when it crosses. For ㅒ the stems are compared at both bars, y = 18 and 30: leaning
  // together they stay about 16 apart, while the crossing pair has already changed sides at 18.
  for (const auto& c : cases) {
    _udSampling = MakePrep(c.strokes);
    const HVSEGMENT bar{2, 3, 1, 0, 0, 0, kJungEu};
    if (c.jung == kJungYae) {
      // ㅒ is chained stem, bar, bar, stem, while ㅓ and ㅔ begin with their bar, so the point ranges
      // differ from the other branches.
      const HVSEGMENT chain[4] = {{2, 4, 1, 0, 0, 0, kJungI},
                                  {5, 6, 2, 0, 0, 0, 0x200},
                                  {7, 8, 3, 0, 0, 0, kJungYa},
                                  {9, 11, 4, 0, 0, 0, kJungYae}};
      EXPECT_EQ(SRCH_VerifyPosition(chain, 4, InkRect{0, 10, 30, 4}), c.pass) << c.what;
    } else if (c.jung == kJungEo) {
      const HVSEGMENT chain[2] = {bar, {4, 6, 2, 0, 0, 0, kJungEo}};
      EXPECT_EQ(SRCH_VerifyPosition(chain, 2, InkRect{0, 10, 30, 4}), c.pass) << c.what;
    } else {
      const HVSEGMENT chain[3] = {bar, {4, 6, 2, 0, 0, 0, 0x300}, {7, 9, 3, 0, 0, 0, kJungE}};
      EXPECT_EQ(SRCH_VerifyPosition(chain, 3, InkRect{0, 10, 30, 4}), c.pass) << c.what;
    }
  }
}

TEST(HangulVowelVerify, PointPredicatesOfTheFrame) {
  // Point 0 lies on both limits of the first predicate. Point 1 is one unit further left and point
  // 2 one unit lower, and either step is enough to fail.
  _udSampling = MakePrep({{{19, 35, 0}, {18, 35, 0}, {19, 36, 0}, {18, 10, 0}, {35, 13, 0}, {25, 12, 0}}});
  EXPECT_TRUE(SRCH_CheckIIStart(0));
  EXPECT_FALSE(SRCH_CheckIIStart(1));
  EXPECT_FALSE(SRCH_CheckIIStart(2));
  EXPECT_TRUE(SRCH_CheckLongVertEnd(3));
  EXPECT_TRUE(SRCH_CheckLongHorizStart(4));
  EXPECT_FALSE(SRCH_CheckLongHorizEnd(5));
  // The record has six points, so 100 and -1 are no points of it; the answer is then false.
  EXPECT_FALSE(SRCH_CheckIIStart(100)) << "a point outside the record";
  EXPECT_FALSE(SRCH_CheckLongVertEnd(-1));
}

}  // namespace
