/*
 * Checks a hidden Markov model verifier for handwriting: ink is turned into one symbol per frame,
 * and a Viterbi pass prices candidate characters against those symbols, a lower cost being the
 * better match. Many of the tests load the same small four-character model and then drive one
 * stage by itself. Features sends ink through the real extraction, while Frames writes symbols
 * straight into the context so that exact costs can be worked out by hand. The order is fixed:
 * load the model, set the input, then extract or score. The verify tests take that whole path in
 * one call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/hmm_fixture.h"
#include "template/hw_hmm.h"
#include "template/hw_hmm_extra.h"
#include "template/hw_ink.h"

namespace {

using hmmfix::Ink;
using hwhmm::Character;
using hwhmm::Variant;

constexpr u16 kRight = 'R';      // one horizontal component
constexpr u16 kDown = 'S';       // one vertical component
constexpr u16 kEither = 'T';     // two variants: right or down
constexpr u16 kRightDown = 'U';  // right, a pen-up connector, then down

// The codes must stay in ascending order, since the loader refuses a model whose codes are not.
// Their places in this list are also the indices a lookup returns: kEither is found at 2 and
// kRightDown at 3.
std::vector<Character> Characters() {
  return {{kRight, {Variant{{0}, {}}}},
          {kDown, {Variant{{2}, {}}}},
          {kEither, {Variant{{0}, {}}, Variant{{2}, {}}}},
          {kRightDown, {Variant{{0, 2}, {0x00}}}}};
}

std::vector<u8> Model() { return hwhmm::WriteModel(hmmfix::Spec(Characters())); }

const std::vector<std::pair<u16, u16>> kHorizontal = {{20, 100}, {60, 100}, {100, 100}, {140, 100}, {180, 100}};
const std::vector<std::pair<u16, u16>> kVertical = {{100, 20}, {100, 60}, {100, 100}, {100, 140}, {100, 180}};

// A heap object keeps its address when this wrapper is moved, which matters because the context is
// handed the address of the tables that sit beside it in the same scratch.
struct Scratch {
  std::unique_ptr<HWHmmScratch> s = std::make_unique<HWHmmScratch>();
};

// Each case damages one thing in an otherwise good model, so a refusal can be put down to that
// edit. The loader answers 0 for a model it takes and 6 for one it refuses.
TEST(HwHmmModel, LoadsASoundModelAndRefusesABrokenOneWhole) {
  using Edit = std::function<void(std::vector<u8>&)>;
  // Gives back a function that looks up where table k starts in the bytes it is handed, so an edit
  // finds its target in the model built for its own case instead of relying on fixed offsets.
  const auto table = [](u32 k) { return [k](std::vector<u8>& m) { return hmmfix::TableAt(m, k); }; };
  struct Case {
    const char* what;
    Edit edit;
    i32 loaded;
  } cases[] = {
      {"the model as written", [](std::vector<u8>&) {}, 0},
      {"a wrong magic", [](std::vector<u8>& m) { m[4] = 'X'; }, 6},
      {"a size below the header", [](std::vector<u8>& m) { hmmfix::SetWord(m, 0, 100); }, 6},
      {"a size beyond the tables it holds", [](std::vector<u8>& m) { hmmfix::SetWord(m, 0, hmmfix::TableAt(m, 7)); },
       6},
      {"a table offset past the end",
       [](std::vector<u8>& m) { hmmfix::SetWord(m, hwhmm::kTableOffsets + 4 * 3, static_cast<u32>(m.size()) + 1); }, 6},
      {"a component record running past the next", [&](std::vector<u8>& m) { hmmfix::SetWord(m, table(2)(m) + 4, 10); },
       6},
      {"a component with no state", [&](std::vector<u8>& m) { m[table(1)(m) + 4] = 0; }, 6},
      {"a character offset outside the blob",
       [&](std::vector<u8>& m) { hmmfix::SetWord(m, table(5)(m) + 4 * 4, 0x7FFFFFF0u); }, 6},
      {"a component id the model lacks", [&](std::vector<u8>& m) { m[table(7)(m) + 2 + 2] = 99; }, 6},
      {"codes out of order", [&](std::vector<u8>& m) { m[table(6)(m)] = 'Z'; }, 6},
      {"an emission table too short for the symbols",
       [](std::vector<u8>& m) { hmmfix::SetWord(m, hwhmm::kEmissionLength, 20); }, 6},
      {"raw feature values", [](std::vector<u8>& m) { hmmfix::SetWord(m, hwhmm::kComponentBits, 0x802); }, 6},
      {"more frame bytes than the frame area holds",
       [](std::vector<u8>& m) { hmmfix::SetWord(m, hwhmm::kVerifyFrameBytes, 6); }, 6},
  };
  for (const Case& c : cases) {
    // A fresh model for each case, because the edits work in place and would otherwise pile up.
    std::vector<u8> m = Model();
    c.edit(m);
    HWHmmTables t{};
    EXPECT_EQ(HWX_LoadHmmModel(m.data(), &t), c.loaded) << c.what;
  }
  HWHmmTables t{};
  EXPECT_EQ(HWX_LoadHmmModel(nullptr, &t), 6);
}

// A character record holds its variant count in byte 1 and its variants from byte 2 on. In a
// variant, two leading bytes come before the component ids, which is why the id is read at
// second[2] and why the first variant's ids start at record + 4.
TEST(HwHmmModel, FindsCharactersAndWalksVariants) {
  const std::vector<u8> m = Model();
  HWHmmTables t{};
  ASSERT_EQ(HWX_LoadHmmModel(m.data(), &t), 0);
  const u8* record = nullptr;
  EXPECT_EQ(HWX_FindHmmChar(&t, kEither, &record), 2);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record[1], 2);
  const u8* second = HWX_NextHmmVariant(record + 2, &t);
  EXPECT_EQ(second[2], 2);  // the down component
  // A code the model lacks gives -1 and also clears the record pointer, so the result of the
  // earlier lookup can't be used by mistake.
  EXPECT_EQ(HWX_FindHmmChar(&t, 'A', &record), -1);
  EXPECT_EQ(record, nullptr);
  ASSERT_EQ(HWX_FindHmmChar(&t, kRightDown, &record), 3);
  // Two components of two states, joined by a connector state.
  EXPECT_EQ(HWX_HmmVariantStates(record + 2, &t), 5u);
  // The same variant counted from its bare component ids gives 2 * 2 = 4, one less than above,
  // because this count knows nothing of connectors.
  EXPECT_EQ(HWX_HmmChainStates(&t, record + 4, 2), 4u);
}

// Lengths are cut down to whole numbers, so (1, 1) gives 1 and not 1.41. Angles cover the full
// circle: the signs of both arguments pick the quadrant, and (10, -10) comes out as 315, not -45.
TEST(HwHmmFeatures, IntegerLengthAndAngle) {
  EXPECT_EQ(HWX_IntLength(0, 0), 0);
  EXPECT_EQ(HWX_IntLength(3, 4), 5);
  EXPECT_EQ(HWX_IntLength(-100, 0), 100);
  EXPECT_EQ(HWX_IntLength(1, 1), 1);
  const std::array<u8, 129> atan = hwhmm::ArctangentTable();
  EXPECT_EQ(HWX_AngleDegrees(10, 0, atan.data()), 0);
  EXPECT_EQ(HWX_AngleDegrees(0, 10, atan.data()), 90);
  EXPECT_EQ(HWX_AngleDegrees(-10, 0, atan.data()), 180);
  EXPECT_EQ(HWX_AngleDegrees(0, -10, atan.data()), 270);
  EXPECT_EQ(HWX_AngleDegrees(10, -10, atan.data()), 315);
}

struct Features {
  Scratch scratch;
  std::vector<u8> model = Model();
  i32 frames = 0;
  explicit Features(const std::vector<u16>& ink) {
    HWHmmScratch& s = *scratch.s;
    EXPECT_EQ(HWX_LoadHmmModel(model.data(), &s.tables), 0);
    // Extraction takes no ink argument and works from the context alone, so the ink and tables
    // have to be set here first.
    HWX_HmmSetInput(&s.context, ink.data(), &s.tables, 1);
    frames = Apl_ExtractFineFeaturesPlus(&s.context, &s.record);
  }
  u8 Symbol(i32 i) const { return scratch.s->context.frames[i]; }
};

TEST(HwHmmFeatures, OneStrokeHasNoPenUpSymbols) {
  const std::vector<u16> ink = Ink({kHorizontal});
  const Features f(ink);
  ASSERT_GE(f.frames, 8);
  // A horizontal stroke drawn left to right must yield codeword 0, the step to the right, at least
  // once.
  bool right = false;
  for (i32 i = 0; i < f.frames; ++i) {
    EXPECT_LT(f.Symbol(i), hwhmm::kStepCodewords) << i;
    right = right || f.Symbol(i) == 0;
  }
  EXPECT_TRUE(right);
}

TEST(HwHmmFeatures, PenUpStrokesAreInsertedAndRecoded) {
  // Two strokes 100 apart whose longest step is 4: step 5, v = 21, so 20
  // pen-up points between them.
  const std::vector<u16> ink = hmmfix::TwoUprightStrokes();
  const Features f(ink);
  const HWFineFeatures& r = f.scratch.s->record;
  EXPECT_EQ(r.strokeCount, 2u);
  // Range ends are inclusive. Each stroke has 11 points, 0 to 10 for the first; the 20 inserted
  // points fill 11 to 30, and the second stroke therefore starts at 31.
  EXPECT_EQ(r.ranges[0].start, 0u);
  EXPECT_EQ(r.ranges[0].end, 10u);
  EXPECT_EQ(r.ranges[1].start, 31u);
  EXPECT_EQ(r.ranges[1].end, 41u);
  ASSERT_GT(f.frames, 0);
  bool penUp = false;
  for (i32 i = 0; i < f.frames; ++i) {
    EXPECT_LT(f.Symbol(i), hwhmm::kSymbols);
    // Pen-up symbols are numbered from kStepCodewords upwards, so adding 0 names the pen-up
    // counterpart of the rightward step.
    penUp = penUp || f.Symbol(i) == hwhmm::kStepCodewords + 0;  // the jump to the right
  }
  EXPECT_TRUE(penUp);
}

// Six dots go in and four strokes come out. Each kept dot is stored as two points, which makes the
// returned total 4 * 2 = 8.
TEST(HwHmmFeatures, OnePointStrokesAfterFourAreDropped) {
  std::vector<std::vector<std::pair<u16, u16>>> dots;
  for (u16 k = 0; k < 6; ++k) dots.push_back({{static_cast<u16>(20 + 30 * k), 50}});
  const std::vector<u16> ink = Ink(dots);
  HWHmmFeatureContext context{};
  HWPoint16 out[HW_HMM_POINTS];
  u32 points[HW_HMM_MAX_STROKES];
  u32 strokes = 0;
  EXPECT_EQ(HWX_HmmCopyStrokes(out, ink.data(), points, &strokes, &context), 8);
  EXPECT_EQ(strokes, 4u);
  for (u32 k = 0; k < strokes; ++k) EXPECT_EQ(points[k], 2u);
}

TEST(HwHmmFeatures, ADotHasNoFramesAndTheVerifierLeavesCosts) {
  const std::vector<u16> dot = Ink({{{90, 90}, {90, 90}, {90, 90}}});
  EXPECT_EQ(Features(dot).frames, 0);
  Scratch scratch;
  const std::vector<u8> m = Model();
  // The first half of the exchange array holds the codes and the second half their costs. The
  // costs start at odd values so that a write to them would show.
  u32 exchange[4] = {kRight, kDown, 111, 222};
  // Three copies of one point give no movement and so no frames. The verifier then returns 0 and
  // leaves the cost half as it found it.
  EXPECT_EQ(HWX_HmmVerify(scratch.s.get(), dot.data(), exchange, 2, m.data()), 0u);
  EXPECT_EQ(exchange[2], 111u);
  EXPECT_EQ(exchange[3], 222u);
}

// A feature context holding T frames of one symbol.
struct Frames {
  Scratch scratch;
  std::vector<u8> model = Model();
  Frames(u32 t, u8 symbol) {
    HWHmmScratch& s = *scratch.s;
    EXPECT_EQ(HWX_LoadHmmModel(model.data(), &s.tables), 0);
    // No ink is needed, because extraction is not run here; the frames and their count are filled
    // in by hand below.
    HWX_HmmSetInput(&s.context, nullptr, &s.tables, 1);
    for (u32 i = 0; i < t; ++i) s.context.frames[i] = symbol;
    s.context.frameCount = t;
  }
  // Packs the ids low byte first, the form the scorer reads. Without a variant the components are
  // chained with no connector states.
  u32 Viterbi(const std::vector<u16>& ids, const u8* variant = nullptr) {
    std::vector<u8> bytes;
    for (const u16 id : ids) {
      bytes.push_back(static_cast<u8>(id));
      bytes.push_back(static_cast<u8>(id >> 8));
    }
    return HWX_HmmViterbi(&scratch.s->context, bytes.data(), static_cast<u32>(ids.size()), variant);
  }
  u32 Cost(u16 code) { return HWX_HmmCandidateCost(&scratch.s->tables, code, &scratch.s->context, 1); }
};

// A path of S states is scored over T frames when S is at most T - 2. One component has two
// states, so 3 frames are too few and 4 are just enough; two components have four states and need
// 6. An empty chain has no score.
TEST(HwHmmViterbi, BandAndCosts) {
  struct Case {
    const char* what;
    u32 frames;
    u8 symbol;
    std::vector<u16> ids;
    u32 cost;
  } cases[] = {
      {"S = T - 1 is rejected", 3, 0, {0}, hwhmm::kNoScore},
      {"S = T - 2 is scored: one transition cost a frame", 4, 0, {0}, 4 * hmmfix::kStay},
      {"every frame emitted at a bad cost", 4, 2, {0}, 4 * (hmmfix::kStay + hmmfix::kBad)},
      {"two components without connectors", 6, 0, {0, 0}, 6 * hmmfix::kStay},
      {"no component", 6, 0, {}, hwhmm::kNoScore},
  };
  for (const Case& c : cases) {
    Frames f(c.frames, c.symbol);
    EXPECT_EQ(f.Viterbi(c.ids), c.cost) << c.what;
  }
}

// All ten frames carry the down symbol, so kDown pays the transition cost alone and kRight pays
// kBad on top in every frame. The total is multiplied by 512 and divided by the frame count, which
// makes costs comparable between inks of different lengths. kEither has both variants and takes
// the cheaper one.
TEST(HwHmmViterbi, CandidateCostTakesTheBestVariantPerFrame) {
  Frames f(10, 2);
  const u32 right = f.Cost(kRight);
  const u32 down = f.Cost(kDown);
  EXPECT_EQ(down, 10u * hmmfix::kStay * 512 / 10);
  EXPECT_EQ(right, 10u * (hmmfix::kStay + hmmfix::kBad) * 512 / 10);
  EXPECT_EQ(f.Cost(kEither), down);
  EXPECT_EQ(f.Cost('A'), hwhmm::kNoScore);
}

TEST(HwHmmVerify, ScoresCandidatesAgainstTheInk) {
  const std::vector<u8> m = Model();
  struct Case {
    const char* what;
    std::vector<u16> ink;
    u16 better;
    u16 worse;
  } cases[] = {
      {"a horizontal stroke", Ink({kHorizontal}), kRight, kDown},
      {"a vertical stroke", Ink({kVertical}), kDown, kRight},
      {"a stroke right then one down", Ink({kHorizontal, kVertical}), kRightDown, kDown},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    // The expected winner goes in first, so its cost comes back in exchange[2] and must be below
    // the one in exchange[3].
    u32 exchange[4] = {c.better, c.worse, 0, 0};
    EXPECT_EQ(HWX_HmmVerify(scratch.s.get(), c.ink.data(), exchange, 2, m.data()), 210u) << c.what;
    EXPECT_LT(exchange[2], exchange[3]) << c.what;
  }
}

// A code of -1 marks a candidate without a score, whose old cost is ignored and replaced. Between
// 100 and 300 the gap gets their mean, 200. Where the smallest cost is 0, or nothing was scored,
// the fill is 30000.
TEST(HwHmmVerify, UnscoredCandidatesTakeTheirNeighboursCosts) {
  struct Case {
    const char* what;
    std::vector<i32> codes;
    std::vector<u32> costs;
    std::vector<u32> filled;
  } cases[] = {
      {"before, between and after", {-1, 1, -1, 2, -1}, {0, 100, 0, 300, 0}, {100, 100, 200, 300, 300}},
      {"only scored after, smallest 0", {-1, 1}, {9, 0}, {30000, 0}},
      {"none scored", {-1, -1}, {5, 5}, {30000, 30000}},
  };
  // Taken by non-const reference because the costs are filled in place and compared afterwards.
  for (Case& c : cases) {
    u32 smallest = 0xFFFFFFFFu;
    u32 largest = 0;
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
      // With no scored entry both bounds keep their starting values, 0xFFFFFFFF and 0, and the
      // fill has to cope with that pair.
      if (c.codes[i] == -1) continue;
      smallest = std::min(smallest, c.costs[i]);
      largest = std::max(largest, c.costs[i]);
    }
    HWX_HmmFillUnscored(c.codes.data(), c.costs.data(), static_cast<u32>(c.codes.size()), smallest, largest);
    EXPECT_EQ(c.costs, c.filled) << c.what;
  }
}

// Moves between neighbouring symbols stay in one segment, as in 0 1 2 1 0. The second row falls
// into three: 0 0, then 10 10, then 28 29. A single frame is one segment.
TEST(HwHmmVerify, SegmentsFollowTheSymbols) {
  const u8 steady[] = {0, 1, 2, 1, 0};
  const u8 turn[] = {0, 0, 10, 10, 28, 29};
  EXPECT_EQ(HWX_HmmCountSegments(steady, 5, 1), 1u);
  EXPECT_EQ(HWX_HmmCountSegments(turn, 6, 1), 3u);
  EXPECT_EQ(HWX_HmmCountSegments(turn, 1, 1), 1u);
}

}  // namespace

namespace {

TEST(HwHmmExtra, StateCountsAndBestVariants) {
  const std::vector<u8> m = Model();
  HWHmmTables t{};
  ASSERT_EQ(HWX_LoadHmmModel(m.data(), &t), 0);
  const u16 codes[] = {kRight, kEither, kRightDown, 'A', kDown};
  // 2 + (2 + 2) + 4 states over 4 variants; the fifth code is not counted.
  EXPECT_EQ(HWX_HmmAverageStates(codes, 5, &t), 3u);
  // The only code given has no variants, so the divisor would be 0; the answer is 1 instead.
  EXPECT_EQ(HWX_HmmAverageStates(codes + 3, 1, &t), 1u);
  // The connector state is left out here: kRightDown counts 4 states, although its full variant
  // has 5.
  EXPECT_EQ(HWX_HmmMeanStates(kRightDown, &t), 4u);
  EXPECT_EQ(HWX_HmmMeanStates('A', &t), 1u);
  EXPECT_EQ(HWX_HmmVariantChainStates(&t, kEither, 1), 2u);
  EXPECT_EQ(HWX_HmmVariantChainStates(&t, kEither, 2), 0u);
  EXPECT_EQ(HWX_HmmComponentEnds('A', &t), 0u);
  Frames f(10, 2);
  HWHmmVariantScore best{};
  // Variant 1 of kEither is the downward one and matches the frames. The cost reported is the raw
  // path total, without the scaling by 512 and frame count that the candidate cost applies.
  EXPECT_EQ(HWX_HmmBestVariant(kEither, &best, &f.scratch.s->context), 1);
  EXPECT_EQ(best.cost, 10u * hmmfix::kStay);
  EXPECT_EQ(HWX_HmmBestVariant('A', &best, &f.scratch.s->context), -1);
}

TEST(HwHmmExtra, SmoothingAndIdeographs) {
  const HWPoint16 in[] = {{0, 0}, {4, 8}, {8, 0}, {12, 8}};
  HWPoint16 out[4];
  // End points are copied. Inner ones come out as a 1-2-1 weighted mean of the input points: (0 +
  // 2 * 8 + 0) / 4 = 4, then (8 + 2 * 0 + 8) / 4 = 4. Using the already smoothed neighbour for the
  // second would give 3.
  HWX_SmoothPoints(in, out, 4);
  EXPECT_EQ(out[0].y, 0);
  EXPECT_EQ(out[1].y, 4);
  EXPECT_EQ(out[2].y, 4);
  EXPECT_EQ(out[3].y, 8);
  EXPECT_EQ(out[1].x, 4);
  // Both ends of the accepted range are inclusive: 0x9FA5 passes and 0x9FA6 does not. The last
  // value is a katakana letter, which is not an ideograph.
  EXPECT_EQ(HWX_IsCjkIdeograph(0x3400), 1);
  EXPECT_EQ(HWX_IsCjkIdeograph(0x9FA5), 1);
  EXPECT_EQ(HWX_IsCjkIdeograph(0x9FA6), 0);
  EXPECT_EQ(HWX_IsCjkIdeograph(0x30A2), 0);
}

}  // namespace
