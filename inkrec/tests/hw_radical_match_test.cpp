// Radical-level matching against a small model with radical-type tables.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/le_read.h"
#include "support/hmm_fixture.h"
#include "support/hw_ink_writer.h"
#include "template/hw_hmm.h"
#include "template/hw_model.h"
#include "template/hw_radical_match.h"
#include "template/hw_recognize.h"
#include "template/hw_seg_model.h"

namespace {

using hmmfix::Ink;
using hwhmm::Variant;

// Lines with a point every two units, as a pen reports them.
std::vector<std::pair<u16, u16>> Line(u16 x0, u16 y0, u16 x1, u16 y1) {
  std::vector<std::pair<u16, u16>> out;
  // 81 points over 160 units give the two-unit spacing. The u16 operands are promoted to int, so a
  // line running left or up, where the difference is negative, works too.
  for (u16 k = 0; k <= 80; ++k) {
    out.emplace_back(static_cast<u16>(x0 + (x1 - x0) * k / 80), static_cast<u16>(y0 + (y1 - y0) * k / 80));
  }
  return out;
}
const std::vector<std::pair<u16, u16>> kHorizontal = Line(20, 100, 180, 100);
const std::vector<std::pair<u16, u16>> kVertical = Line(100, 20, 100, 180);
// The jump from the horizontal's end to the vertical's start points up and
// left: direction 5 of eight (225°).
constexpr u8 kUpLeft = 5;

void Put32(std::vector<u8>& m, u32 at, u32 v) {
  for (u32 k = 0; k < 4; ++k) m[at + k] = static_cast<u8>(v >> (8 * k));
}

// Components 0..7 are radical types 0..7: one state expecting a long
// segment in direction 2d of sixteen.
std::vector<u8> RadicalModel() {
  hwhmm::ModelSpec spec =
      hmmfix::Spec({{'R', {Variant{{0}, {}}}}, {'S', {Variant{{2}, {}}}}, {'U', {Variant{{0, 2}, {kUpLeft}}}}});
  const u16 lengths[16] = {300,  600,  900,  1300, 1800,  2400,  3100,  4000,
                           5000, 6200, 7600, 9200, 11000, 13000, 15000, 16383};
  for (u32 k = 0; k < 16; ++k) {
    // Steps of 22.5 degrees cut to whole ones: 0, 22, 45 and so on up to 337.
    spec.angleThresholds[k] = static_cast<u16>(k * 45 / 2);
    spec.lengthThresholds[k] = lengths[k];
  }
  std::vector<u8> m = hwhmm::WriteModel(spec);
  const u32 components = hmmfix::Word(m, hwhmm::kComponentCount);
  std::vector<u8> t9, t10(4 * (8 + 2)), t11, t12;
  for (u32 c = 0; c < components; ++c) t9.insert(t9.end(), {static_cast<u8>(c % 8), 0});
  Put32(t10, 0, 8);
  // Running state starts: type k owns the single state k, and the ninth value closes the last
  // type.
  for (u32 k = 0; k <= 8; ++k) Put32(t10, 4 + 4 * k, k);
  // The high half is length level 15 and the low half the direction, so type 2 is 0xF4, straight
  // down.
  for (u32 d = 0; d < 8; ++d) t11.push_back(static_cast<u8>(0xF0 | (2 * d)));
  // Direction differences wrap round the circle at 10 a step: 1 against 15 is two steps and costs
  // 20, not 140. The length differences that follow do not wrap and cost 8 a level, at most 120,
  // which still fits a byte.
  for (u32 a = 0; a < 16; ++a) {
    for (u32 b = 0; b < 16; ++b)
      t12.push_back(static_cast<u8>(10 * std::min(a > b ? a - b : b - a, 16 - (a > b ? a - b : b - a))));
  }
  for (u32 a = 0; a < 16; ++a) {
    for (u32 b = 0; b < 16; ++b) t12.push_back(static_cast<u8>(8 * (a > b ? a - b : b - a)));
  }
  const std::vector<u8>* tables[4] = {&t9, &t10, &t11, &t12};
  for (u32 k = 0; k < 4; ++k) {
    // The current size is the offset where the table is about to land, so it has to be stored
    // before the insert.
    Put32(m, hwhmm::kTableOffsets + 4 * (9 + k), static_cast<u32>(m.size()));
    m.insert(m.end(), tables[k]->begin(), tables[k]->end());
  }
  m[hwhmm::kHasRadicals] = 1;
  // Set last, as the declared size has to take in the four appended tables.
  Put32(m, hwhmm::kSize, static_cast<u32>(m.size()));
  return m;
}

// Keeps the context between calls, as tests read the tables and radicals that Run left in it.
// costs follows the order of the codes in Run: 'R', 'S', 'U'.
struct Matcher {
  std::unique_ptr<HMMSContext> context = std::make_unique<HMMSContext>();
  std::vector<u16> costs = std::vector<u16>(3, 0);
  i32 Run(const std::vector<u8>& model, const std::vector<u16>& ink) {
    const u16 codes[3] = {'R', 'S', 'U'};
    return HMMS_SectRecognize(context.get(), ink.data(), codes, 3, model.data(), costs.data());
  }
};

// 'U' needs three segments, one for each radical and one for the jump between them. A single
// stroke offers one segment, so 'U' gets kNoScore; with two strokes the pen-up jump is the third
// segment and the chain fits.
TEST(HwRadicalMatch, TheChainOfTheInksRadicalsCostsLeast) {
  const std::vector<u8> model = RadicalModel();
  Matcher m;
  ASSERT_EQ(m.Run(model, Ink({kHorizontal})), 3);
  EXPECT_EQ(m.costs[0], 0) << "one long horizontal segment is radical 0 exactly";
  EXPECT_GT(m.costs[1], m.costs[0]);
  EXPECT_EQ(m.costs[2], hwhmm::kNoScore) << "three units cannot share one segment";

  ASSERT_EQ(m.Run(model, Ink({kHorizontal, kVertical})), 3);
  EXPECT_LT(m.costs[2], m.costs[0]) << "right, a jump up and left, then down";
  EXPECT_LT(m.costs[2], m.costs[1]);

  const u16 missing[1] = {'Q'};
  u16 cost = 0;
  // An unknown code is no error: the call still returns the count and marks that code with
  // kNoScore.
  ASSERT_EQ(HMMS_SectRecognize(m.context.get(), Ink({kHorizontal}).data(), missing, 1, model.data(), &cost), 1);
  EXPECT_EQ(cost, hwhmm::kNoScore);

  // State counts of types, radicals and the whole chain.
  const u8* record = nullptr;
  // The lookup reads the tables that the recognition calls above left in the context, so it has to
  // come after them.
  ASSERT_GE(HWX_FindHmmChar(&m.context->tables, 'U', &record), 0);
  u32 perRadical[2];
  EXPECT_EQ(HMMS_ComputeRadsStateNum(m.context.get(), record + 2, perRadical), 2u);
  EXPECT_EQ(perRadical[0], 1u);
  EXPECT_EQ(HMMS_GetTypeCharStateNum(m.context.get(), record + 2), 3u) << "two radicals and a connector";
  EXPECT_EQ(HMMS_GetTypeStateBgn(&m.context->radicals, 5), 5u);
  EXPECT_EQ(HWX_HmmVariantSize1(record + 2), 8u);
}

TEST(HwRadicalMatch, MissingOrBrokenTablesAreRefused) {
  const std::vector<u8> good = RadicalModel();
  const auto table = [](const std::vector<u8>& m, u32 k) { return hmmfix::TableAt(m, k); };
  using Edit = std::function<void(std::vector<u8>&)>;
  // The count 0x40000000 times four bytes wraps to 0 in 32 bits, so a size check done in that
  // width would let it through. Clearing the word at offset 8 of the type table makes type 0 both
  // start and end at state 0. Component type 8 is the first value past the eight types.
  struct Case {
    const char* what;
    Edit edit;
    i32 want;
  } cases[] = {
      {"no radical tables", [](std::vector<u8>& m) { m[hwhmm::kHasRadicals] = 0; }, -13},
      {"a wrong magic", [](std::vector<u8>& m) { m[7] = 'x'; }, -6},
      {"more types than the model holds", [&](std::vector<u8>& m) { Put32(m, table(m, 10), 0x40000000u); }, -13},
      {"no types", [&](std::vector<u8>& m) { Put32(m, table(m, 10), 0); }, -13},
      {"a type of no state", [&](std::vector<u8>& m) { Put32(m, table(m, 10) + 8, 0); }, -13},
      {"a component of an unknown type", [&](std::vector<u8>& m) { m[table(m, 9)] = 8; }, -13},
      {"distances past the end",
       [](std::vector<u8>& m) { Put32(m, hwhmm::kTableOffsets + 4 * 12, static_cast<u32>(m.size()) - 10); }, -13},
      {"states past the end",
       [](std::vector<u8>& m) { Put32(m, hwhmm::kTableOffsets + 4 * 11, static_cast<u32>(m.size()) - 2); }, -13},
  };
  for (const Case& c : cases) {
    std::vector<u8> m = good;
    c.edit(m);
    // Each case gets a new context, so tables from an earlier model cannot hide a refusal.
    Matcher matcher;
    EXPECT_EQ(matcher.Run(m, Ink({kHorizontal})), c.want) << c.what;
  }
  Matcher m;
  EXPECT_EQ(m.Run(good, Ink({{{50, 50}, {50, 50}}})), -13) << "a dot has no segments";
  const std::vector<u16> ink = Ink({kHorizontal});
  const u16 codes[1] = {'R'};
  u16 cost = 0;
  EXPECT_EQ(HMMS_SectRecognize(nullptr, ink.data(), codes, 1, good.data(), &cost), -1);
  EXPECT_EQ(HMMS_SectRecognize(m.context.get(), nullptr, codes, 1, good.data(), &cost), -1);
  EXPECT_EQ(HMMS_SectRecognize(m.context.get(), ink.data(), codes, 0, good.data(), &cost), -1);
  // The array holds a single code, so this count has to be refused before the codes are read.
  EXPECT_EQ(HMMS_SectRecognize(m.context.get(), ink.data(), codes, 31, good.data(), &cost), -1);
  EXPECT_EQ(HMMS_SectRecognize(m.context.get(), ink.data(), codes, 1, nullptr, &cost), -6);
}

TEST(HwRadicalMatch, BuiltinSegmentLevelsAreAscendingAndSeparateRealStrokes) {
  // The second model begins where the declared size of the first ends. Its two tables at 1808 and
  // 1840 lie 32 bytes apart, which is sixteen u16 values.
  const u8* hmm = _HWModel + HWX_DeclaredModelSize(_HWModel);
  const u8* angles = hmm + 1808;
  const u8* lengths = hmm + 1840;
  for (u32 k = 0; k < 16; ++k) {
    EXPECT_LT(ReadU16LE(angles + 2 * k), 360u) << k;
    EXPECT_GT(ReadU16LE(lengths + 2 * k), 0u) << k;
    // 23170 is the diagonal of the extent, 16,383 times the square root of two, rounded up.
    EXPECT_LE(ReadU16LE(lengths + 2 * k), 23170u) << k << ": no segment of the 16,383 extent is longer";
    if (k == 0) continue;
    EXPECT_LT(ReadU16LE(angles + 2 * k - 2), ReadU16LE(angles + 2 * k)) << k;
    EXPECT_LT(ReadU16LE(lengths + 2 * k - 2), ReadU16LE(lengths + 2 * k)) << k;
  }
  // 十: across, the pen-up jump back up and left, down.
  auto c = std::make_unique<HWSegContext>();
  c->levels16 = 1;
  c->model.arctangent = hmm + hwhmm::kArctangent;
  c->model.angleThresholds = angles;
  c->model.lengthThresholds = lengths;
  const std::vector<u16> ink = HWInkOf({HWLine(40, 120, 215, 120, 60), HWLine(128, 30, 128, 230, 70)});
  ASSERT_EQ(HWX_SegFeatures(ink.data(), c.get()), 1);
  ASSERT_EQ(c->symbolCount, 3u);
  const u32 across = ReadU16LE(angles + 2 * c->direction[0]);
  const u32 down = ReadU16LE(angles + 2 * c->direction[2]);
  // The scale wraps at 0, so a nearly level stroke may read just above 0 or just below 360.
  // Downward is 90, as y grows down.
  EXPECT_TRUE(across < 12 || across > 348) << across;
  EXPECT_NEAR(static_cast<double>(down), 90.0, 12.0);
  EXPECT_EQ(c->lengthLevel[2], 15u) << "the full-height stroke is among the longest";
  EXPECT_GT(c->lengthLevel[0], 10u);
}

}  // namespace
