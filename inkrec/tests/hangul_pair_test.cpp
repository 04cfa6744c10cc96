/*
 * Tests the rules that tell similar consonants apart by the shape of their strokes, first one rule
 * at a time and then through PAIR_ConsonantRules, which applies them to a candidate list. Draw
 * builds a jamo sample and matching ink from corner points, and Record builds a segmentation
 * record from points as given. Some rules read their strokes through the global pointers _pudPdata
 * and _pudNormal, which the tests aim at local objects and set back to null. PAIR_MakeGoodCand
 * carries a verdict into the list by moving codes and adding penalties.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "hangul/jaso_stages.h"
#include "hangul/pair_rules.h"

namespace {

struct Pt {
  int x, y;
};
using Strokes = std::vector<std::vector<Pt>>;

// A consonant as written in the jamo data (100 x 100 box), sampled every few
// units into the consonant frame; the ink holds the same points, one for one.
struct Drawn {
  JASOSAMPLE t{};
  InkC ink{};
};

// Cuts each straight run into len / step equal parts. For kGiyuk with step 12 both runs are 75
// long and give 6 parts, so the stroke has 1 + 6 + 6 = 13 points. A larger step gives fewer
// points.
Drawn Draw(const Strokes& strokes, int step = 12) {
  Drawn d;
  auto add = [&](int x, int y) {
    // Points past the capacity are dropped without a word, so a shape with many strokes needs a
    // step coarse enough to keep its end.
    if (d.t.nPoints >= kJasoMaxPoints) return;
    const int k = d.t.nPoints++;
    // Scales the 100 x 100 box to 42 wide and 29 high, rounding down: the corner (85, 15) becomes
    // (35, 4). Slopes are therefore flatter in the sample than in the drawing.
    d.t.xy[k][0] = static_cast<u8>(x * 42 / 100);
    d.t.xy[k][1] = static_cast<u8>(y * 29 / 100);
    // Sample point k is ink point k, so rules that go from the sample back to the ink land on the
    // same spot.
    d.t.sourceIndex[k] = static_cast<u16>(k);
    d.ink.points[k] = {static_cast<i16>(d.t.xy[k][0]), static_cast<i16>(d.t.xy[k][1])};
  };
  for (const auto& s : strokes) {
    d.t.strokeStart[d.t.nStrokes] = d.t.nPoints;
    // The stroke count goes up only in this second write, so both tables use the same index.
    d.ink.strokeStart[d.t.nStrokes++] = d.t.nPoints;
    add(s[0].x, s[0].y);
    for (size_t i = 1; i < s.size(); ++i) {
      const int dx = s[i].x - s[i - 1].x, dy = s[i].y - s[i - 1].y;
      const int len = std::max(std::abs(dx), std::abs(dy));
      // At least one part, so a run shorter than the step still adds its end point.
      const int parts = std::max(1, len / step);
      // Starts at 1 because the start of the run is already in, as the first point or as the end
      // of the run before.
      for (int p = 1; p <= parts; ++p) add(s[i - 1].x + dx * p / parts, s[i - 1].y + dy * p / parts);
    }
  }
  // The closing entry: stroke s runs from strokeStart[s] up to strokeStart[s + 1], which has to
  // hold for the last stroke as well.
  d.t.strokeStart[d.t.nStrokes] = d.t.nPoints;
  d.ink.strokeStart[d.t.nStrokes] = d.t.nPoints;
  d.ink.nStrokes = d.t.nStrokes;
  d.ink.nPoints = d.t.nPoints;
  return d;
}

constexpr u16 kG = kConGiyuk, kN = kConNiun, kD = kConDigut, kR = kConRiul, kS = kConSiot, kJ = kConJiut,
              kGG = kConSsangGiyuk, kM = kConMium, kB = kConBiup;
// A bit added to the code when a rule is sure. A plain code is a weaker opinion, which may still
// differ from the candidate, or just the candidate handed back.
constexpr u16 kDec = kPairDecided;

// Shapes from the jamo data.
const Strokes kGiyuk = {{{10, 15}, {85, 15}, {82, 90}}};
const Strokes kGiyukCurled = {{{10, 18}, {80, 12}, {84, 50}, {78, 90}}};
const Strokes kNiun = {{{15, 10}, {15, 85}, {90, 85}}};
const Strokes kFlat = {{{10, 50}, {90, 52}}};
const Strokes kUpright = {{{50, 10}, {52, 90}}};

// The candidate passed in is the opposite of the code wanted in the cases that use this type, so a
// rule that only returned its input would fail.
struct RuleCase {
  const char* what;
  const Strokes* shape;
  u16 candidate;
  u16 want;
};

TEST(PairRules, OneStrokeGiyukAgainstNiun) {
  const RuleCase cases[] = {
      {"a right-then-down stroke is decided giyuk", &kGiyuk, kN, kG | kDec},
      {"a curled right-then-down stroke is decided giyuk", &kGiyukCurled, kN, kG | kDec},
      {"a down-then-right stroke is decided niun", &kNiun, kG, kN | kDec},
      {"a straight flat stroke is plain niun", &kFlat, kG, kN},
      {"a straight upright stroke is plain giyuk", &kUpright, kN, kG},
  };
  for (const auto& c : cases) {
    const Drawn d = Draw(*c.shape);
    EXPECT_EQ(PAIR_DistinctGiyuk_Niun(&d.t, c.candidate), c.want) << c.what;
  }
}

TEST(PairRules, TwoStrokeSiotAgainstJiut) {
  struct Case {
    const char* what;
    // Piece types at the first two points: 2 is vertical, 1 horizontal and 0 untyped.
    u8 type0, type1;
    // The second and third points; the first is fixed at (10, 2). In the first case y runs from 2
    // to 15 and decides ㅅ, in the second only from 2 to 6, which is too little. In the third, x
    // runs 12 to the right and decides ㅈ.
    u8 p1[2], p2[2];
    u16 want;
  } cases[] = {
      {"a vertical start running down is decided siot", 2, 2, {10, 5}, {10, 15}, kS | kDec},
      {"a vertical start barely moving is no opinion", 2, 2, {10, 4}, {10, 6}, kJ},
      {"a horizontal start running right is decided jiut", 1, 0, {22, 2}, {0, 0}, kJ | kDec},
      {"an untyped start is no opinion", 0, 0, {22, 2}, {0, 0}, kJ},
  };
  for (const auto& c : cases) {
    JASOSAMPLE t{};
    t.nPoints = 3;
    t.nStrokes = 2;
    t.xy[0][0] = 10;
    t.xy[0][1] = 2;
    t.xy[1][0] = c.p1[0];
    t.xy[1][1] = c.p1[1];
    t.xy[2][0] = c.p2[0];
    t.xy[2][1] = c.p2[1];
    t.pointType[0] = c.type0;
    t.pointType[1] = c.type1;
    // The candidate is ㅈ throughout, so a plain kJ means that the rule had no opinion.
    EXPECT_EQ(PAIR_DistinctSiot_Jiut(&t, kJ), c.want) << c.what;
  }
}

// A segmentation record of whole strokes given as point runs.
PREPDATA Record(const std::vector<std::vector<Pt>>& strokes) {
  PREPDATA q{};
  for (const auto& s : strokes) {
    q.strokeStart[q.nStrokes++] = q.nPoints;
    for (const Pt& p : s) {
      q.sourceIndex[q.nPoints] = q.nPoints;
      q.xy[q.nPoints][0] = static_cast<u8>(p.x);
      // The point count goes up in the last write for the point; the lines above still need the
      // old index.
      q.xy[q.nPoints++][1] = static_cast<u8>(p.y);
    }
  }
  q.strokeStart[q.nStrokes] = q.nPoints;
  return q;
}

TEST(PairRules, JiutAgainstSsangGiyukReadsTheSegmentationRecord) {
  // A vowel stroke first, then a two-stroke consonant whose second stroke
  // starts above the first one.
  const PREPDATA q = Record({{{40, 10}, {40, 60}}, {{10, 20}, {20, 20}, {20, 35}}, {{25, 10}, {27, 10}, {27, 35}}});
  _pudPdata = &q;
  EXPECT_EQ(PAIR_DistinctJiut1GG2(1), kGG | kDec) << "a final consonant whose second stroke starts higher";
  // The same two strokes without the vowel before them: the consonant now starts at stroke 0, and
  // the rule must not answer ㄲ.
  const PREPDATA initial = Record({{{10, 20}, {20, 20}, {20, 35}}, {{25, 10}, {27, 10}, {27, 35}}});
  _pudPdata = &initial;
  EXPECT_EQ(PAIR_DistinctJiut1GG2(0), kJ) << "the same strokes as an initial consonant";
  EXPECT_EQ(PAIR_DistinctJiut1GG2(5), kJ) << "a stroke the record does not hold";
  const PREPDATA twoPoints = Record({{{10, 10}, {30, 10}}});
  _pudPdata = &twoPoints;
  EXPECT_EQ(PAIR_DistinctDigut_Riul(0), 0) << "a stroke of two points";
  // The pointer must not outlive the local records, and null is itself a case that the rule has to
  // answer with 0.
  _pudPdata = nullptr;
  EXPECT_EQ(PAIR_DistinctDigut_Riul(0), 0) << "no record";
}

struct Entry {
  u16 code, aux;
  i16 score;
};

// n is the length of the list and i the place where the code is to go. Only the first nAfter
// entries of after are compared.
struct PromoteCase {
  const char* what;
  Entry before[4];
  i16 n, i;
  u16 code, rival;
  Entry after[4];
  i16 nAfter;
};

TEST(PairRules, PromotionMovesTheCodeAndPenalisesRivals) {
  // A rival pays 20. In the second case ㅈ moves from the third place to the first and takes the
  // score 100 but keeps aux 3, and ㅅ, pushed down, goes from 100 to 120. ㄱ keeps 110, so the list
  // is no longer sorted by score, and later code must not assume that it is.
  const PromoteCase cases[] = {
      {"a code already in place moves nothing but its rival pays",
       {{kJ, 1, 100}, {kS, 2, 110}, {kG, 3, 120}, {0, 0, 0}},
       3,
       0,
       kJ,
       kS,
       {{kJ, 1, 100}, {kS, 2, 130}, {kG, 3, 120}, {0, 0, 0}},
       3},
      {"a code found lower takes the place and score, keeping its aux",
       {{kS, 1, 100}, {kG, 2, 110}, {kJ, 3, 120}, {0, 0, 0}},
       3,
       0,
       kJ,
       kS,
       {{kJ, 3, 100}, {kS, 1, 120}, {kG, 2, 110}, {0, 0, 0}},
       3},
      {"an absent code drops the last of a full list; moved entries keep their scores",
       {{kS, 1, 100}, {kG, 2, 110}, {kN, 3, 120}, {kD, 4, 130}},
       4,
       1,
       kJ,
       0,
       {{kS, 1, 100}, {kJ, 0, 110}, {kG, 2, 110}, {kN, 3, 120}},
       4},
      {"an absent code lengthens a short list",
       {{kS, 1, 100}, {kG, 2, 110}, {0, 0, 0}, {0, 0, 0}},
       2,
       0,
       kJ,
       0,
       {{kJ, 0, 100}, {kS, 1, 100}, {kG, 2, 110}, {0, 0, 0}},
       3},
  };
  for (const auto& c : cases) {
    HANGULCAND list[4];
    for (int k = 0; k < 4; ++k) list[k] = {c.before[k].code, c.before[k].aux, c.before[k].score};
    u8 done[4] = {};
    i16 n = c.n;
    // The first element counts the rivals and the rest are their codes, so {0, 0} means none.
    const u16 rivals[2] = {static_cast<u16>(c.rival ? 1 : 0), c.rival};
    PAIR_MakeGoodCand(list, &n, c.i, c.code, rivals, done);
    // The count is passed by address because an absent code lengthens a list that still has room:
    // 2 becomes 3 in the last case, while a full list stays at 4 and loses its last entry.
    EXPECT_EQ(n, c.nAfter) << c.what;
    for (int k = 0; k < c.nAfter; ++k) {
      EXPECT_EQ(list[k].code, c.after[k].code) << c.what << " at " << k;
      EXPECT_EQ(list[k].aux, c.after[k].aux) << c.what << " at " << k;
      EXPECT_EQ(list[k].score, c.after[k].score) << c.what << " at " << k;
    }
  }
}

struct ListCase {
  const char* what;
  const Strokes* shape;
  Entry before[4];
  u16 wantCodes[4];
  i16 wantScores[4];
};

TEST(PairRules, ConsonantListsOfASyllable) {
  // In the first case ㄱ is 20 behind the leader and gets examined: the flat stroke is plain ㄴ,
  // which moves up from third and takes the 120, while ㄱ slides down with its own 120. At 36
  // behind, nothing changes. In the third case both entries are close enough to be examined, yet ㄴ
  // pays 20 only once, 110 to 130.
  const ListCase cases[] = {
      {"a close second candidate is examined too",
       &kFlat,
       {{kD, 0, 100}, {kG, 0, 120}, {kN, 0, 150}, {0, 0, 300}},
       {kD, kN, kG, 0},
       {100, 120, 120, 300}},
      {"a second candidate 36 behind is not examined",
       &kFlat,
       {{kD, 0, 100}, {kG, 0, 136}, {kN, 0, 150}, {0, 0, 300}},
       {kD, kG, kN, 0},
       {100, 136, 150, 300}},
      {"a giyuk decided for itself penalises its niun rival once",
       &kGiyuk,
       {{kG, 0, 100}, {kN, 0, 110}, {0, 0, 0}, {0, 0, 0}},
       {kG, kN, 0, 0},
       {100, 130, 0, 0}},
      {"a niun candidate over a giyuk stroke gives way",
       &kGiyuk,
       {{kN, 0, 100}, {kG, 5, 110}, {0, 0, 0}, {0, 0, 0}},
       {kG, kN, 0, 0},
       {100, 120, 0, 0}},
      {"a list of rejected scores is left alone",
       &kGiyuk,
       {{kN, 0, 300}, {kG, 0, 110}, {0, 0, 0}, {0, 0, 0}},
       {kN, kG, 0, 0},
       {300, 110, 0, 0}},
  };
  for (const auto& c : cases) {
    const Drawn d = Draw(*c.shape);
    // An empty record is enough here, as the shapes are single strokes judged from the sample.
    const PREPDATA q{};
    HANGULCAND list[4];
    for (int k = 0; k < 4; ++k) list[k] = {c.before[k].code, c.before[k].aux, c.before[k].score};
    PAIR_ConsonantRules(&d.ink, &q, &d.t, list, 0);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(list[k].code, c.wantCodes[k]) << c.what << " at " << k;
      EXPECT_EQ(list[k].score, c.wantScores[k]) << c.what << " at " << k;
    }
  }
}

const Strokes kRiul3 = {{{15, 12}, {80, 12}, {80, 48}}, {{15, 48}, {80, 48}}, {{15, 48}, {15, 88}, {85, 88}}};
const Strokes kRiul2 = {{{15, 12}, {80, 12}, {80, 48}, {15, 48}}, {{15, 48}, {15, 88}, {85, 88}}};
const Strokes kTiut = {{{15, 15}, {85, 15}}, {{15, 15}, {15, 85}, {85, 85}}, {{15, 50}, {80, 50}}};
// The same three strokes as kTiut with the last two swapped; the verdict must not hang on the
// order of writing.
const Strokes kTiutBarFirst = {{{15, 15}, {85, 15}}, {{15, 50}, {80, 50}}, {{15, 15}, {15, 85}, {85, 85}}};
const Strokes kMium3 = {{{15, 15}, {15, 85}}, {{15, 15}, {85, 15}, {85, 85}}, {{15, 85}, {85, 85}}};
const Strokes kMium2 = {{{15, 15}, {15, 85}}, {{15, 15}, {85, 15}, {85, 85}, {15, 85}}};
const Strokes kBiupOutline = {{{15, 10}, {15, 88}, {85, 88}, {85, 10}}, {{15, 48}, {85, 48}}};

TEST(PairRules, RiulAgainstTiutAndMiumAgainstBiupOnDrawnShapes) {
  const RuleCase riulTiut[] = {
      {"a three-stroke riul", &kRiul3, kConTiut, kR | kDec},
      {"a two-stroke riul", &kRiul2, kConTiut, kR | kDec},
      {"a tiut", &kTiut, kR, kConTiut | kDec},
      {"a tiut with its bar before the corner", &kTiutBarFirst, kR, kConTiut | kDec},
  };
  for (const auto& c : riulTiut) {
    // Step 14 gives the three-stroke riul 7 + 5 + 8 = 20 points, against 24 at the default step.
    const Drawn d = Draw(*c.shape, 14);
    EXPECT_EQ(PAIR_PairRIUL_TIUT(&d.ink, &d.t, c.candidate), c.want) << c.what;
  }
  const RuleCase miumBiup[] = {
      {"a three-stroke mium", &kMium3, kB, kM | kDec},
      {"a two-stroke mium", &kMium2, kB, kM | kDec},
      {"a biup whose posts and base are one stroke", &kBiupOutline, kM, kB | kDec},
  };
  for (const auto& c : miumBiup) {
    const Drawn d = Draw(*c.shape, 14);
    EXPECT_EQ(PAIR_PairMIUM_BIUP_1(&d.ink, &d.t, c.candidate), c.want) << c.what;
  }
}

TEST(PairRules, OneStrokeDigutAgainstRiulInTheInk) {
  struct Case {
    const char* what;
    Strokes shape;
    // 2 stands for riul, 1 for digut and 0 for no opinion.
    i16 want;
  } cases[] = {
      {"a one-stroke riul restarts rightward twice", {{{15, 12}, {80, 12}, {80, 48}, {15, 48}, {15, 88}, {85, 88}}}, 2},
      {"a digut whose bar doubles back opens wide at the corner",
       {{{15, 15}, {80, 15}, {15, 20}, {15, 85}, {90, 85}}},
       1},
      {"a digut begun at the right has no corner to measure", {{{85, 15}, {15, 15}, {15, 85}, {90, 85}}}, 0},
  };
  for (auto& c : cases) {
    // A finer step than elsewhere, so that a corner has several points on each side to measure it
    // by.
    Drawn d = Draw(c.shape, 8);
    PREPDATA q{};
    q.nStrokes = 1;
    for (int k = 0; k < d.t.nPoints; ++k) {
      q.xy[k][0] = d.t.xy[k][0];
      q.xy[k][1] = d.t.xy[k][1];
      // The record, the sample and the ink share one numbering, so an index from the record can be
      // used directly in the ink.
      q.sourceIndex[k] = static_cast<u16>(k);
    }
    q.nPoints = d.t.nPoints;
    q.strokeStart[1] = q.nPoints;
    _pudPdata = &q;
    // This rule finds the stroke in the record and measures it in the ink, so both pointers must
    // be set. They point at objects of this loop pass and are set anew in the next one.
    _pudNormal = &d.ink;
    EXPECT_EQ(PAIR_DistinctDigut_Riul(0), c.want) << c.what;
  }
  _pudPdata = nullptr;
  _pudNormal = nullptr;
}

TEST(PairRules, BadRecordsGiveNoOpinion) {
  JASOSAMPLE t{};
  // Counts of 200 points and 9 strokes with empty tables and an empty ink; each rule must hand
  // back its candidate without the decided bit.
  t.nPoints = 200;
  t.nStrokes = 9;
  InkC ink{};
  EXPECT_EQ(PAIR_DistinctGiyuk_Niun(&t, kG), kG);
  EXPECT_EQ(PAIR_PairRIUL_GIYUK(&t, kR), kR);
  EXPECT_EQ(PAIR_PairRIUL_TIUT(&ink, &t, kR), kR);
  EXPECT_EQ(PAIR_PairMIUM_BIUP_1(&ink, &t, kM), kM);
  EXPECT_EQ(PAIR_PairMIUM_BIUP_2(nullptr, &t, kB), kB);
  Drawn d = Draw(kGiyuk);
  // The ink holds 13 points, so index 499 leads outside it, while the rest of the sample is in
  // order.
  d.t.sourceIndex[1] = 499;
  EXPECT_EQ(PAIR_PairMIUM_BIUP_1(&d.ink, &d.t, kM), kM) << "a sample pointing past the ink";
  HANGULCAND list[4] = {{kG, 0, 100}, {kN, 0, 110}, {0, 0, 0}, {0, 0, 0}};
  // With the ink, the record and the sample null there is no shape to judge, and ㄱ must still lead
  // the list.
  PAIR_ConsonantRules(nullptr, nullptr, nullptr, list, 0);
  EXPECT_EQ(list[0].code, kG);
  EXPECT_EQ(PAIR_BetweenAngle(-1, 0), 0);
}

}  // namespace
