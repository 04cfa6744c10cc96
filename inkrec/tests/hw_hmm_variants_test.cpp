// The fine-feature variants: moment normalisation, frame layout, reweighted
// gap lengths, arc-length resampling and the four-way direction.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/hmm_fixture.h"
#include "template/hw_hmm.h"
#include "template/hw_hmm_extra.h"

namespace {

// Fills only the points and their count, skipping ink copying and feature extraction. The list is
// not checked against the capacity of the points array, so callers must keep it short; an empty
// list gives a count of 0.
std::unique_ptr<HWHmmFeatureContext> ContextOf(const std::vector<HWPoint16>& points) {
  auto c = std::make_unique<HWHmmFeatureContext>();
  for (size_t i = 0; i < points.size(); ++i) c->points[i] = points[i];
  c->pointCount = static_cast<u32>(points.size());
  return c;
}

TEST(HwHmmVariants, MomentNormalisationCentresAndScalesByDensity) {
  // A wide flat box: 200 across, 20 high. Its height is lifted to 47/64 of
  // its width, so the normalised ink keeps its aspect only in part.
  const std::vector<HWPoint16> box = {{20, 100}, {220, 100}, {220, 120}, {20, 120}, {20, 100}};
  auto c = ContextOf(box);
  ASSERT_EQ(HWX_HmmMomentNormalize(c.get()), 0);
  // The normalised points go to the copy buffer, centred on 0, and that is why the checks below
  // look at signs.
  const HWPoint16* out = c->buffer.copy;
  EXPECT_LT(out[0].x, 0);
  EXPECT_GT(out[1].x, 0);
  EXPECT_LT(out[0].y, 0);
  EXPECT_GT(out[2].y, 0);
  const i32 width = out[1].x - out[0].x;
  const i32 height = out[2].y - out[1].y;
  // The box starts at 20 to 200, so with its aspect unchanged ten times the height would equal the
  // width. Being greater proves that the height was raised.
  EXPECT_GT(height * 10, width) << "the flat box is raised above its own aspect";
  EXPECT_EQ(c->levelThreshold[4], 93333);
  for (const HWPoint16& p : {out[0], out[1], out[2], out[3]}) {
    EXPECT_LE(p.x, 20740);
    EXPECT_GE(p.x, -20740);
  }

  // The smaller spread is lifted to 47/64 of the larger: 100 * 47 / 64 = 73.4, cut to 73. The
  // larger one stays as it is.
  u32 a = 100;
  u32 b = 10;
  HWX_HmmLimitSpread(&a, &b);
  EXPECT_EQ(a, 100u);
  EXPECT_EQ(b, 73u);
  HWHmmProjections p{};
  // Both end bins belong to the segment, so bins 10 to 13 are filled and 14 stays empty.
  HWX_HmmAddSegmentDensity(p.x, 10, 13, 4);
  EXPECT_EQ(p.x[10], 8u);
  EXPECT_EQ(p.x[13], 8u);
  EXPECT_EQ(p.x[14], 0u);
  i32 mean = 0;
  // Equal bins 10 to 13 have a mean of 11.5, cut to 11. Squared distances from 11 are 1, 0, 1 and
  // 4, averaging 1.5, cut to 1. The root of 1216 is then 34.8, reported as 34.
  EXPECT_EQ(HWX_HmmAxisSpread(p.x, &mean), 34u) << "sqrt(19 * 1 * 64)";
  EXPECT_EQ(mean, 11);
  HWX_HmmAddSegmentDensity(p.y, 40, 40, 1);
  EXPECT_EQ(HWX_HmmAxisSpread(p.y, &mean), 32u) << "a single bin keeps the least spread";
  EXPECT_EQ(mean, 40);
}

TEST(HwHmmVariants, MomentNormalisationLeavesWhatItCannotScale) {
  auto dot = ContextOf({{50, 50}, {50, 50}, {50, 50}});
  // A mark in the output buffer: still finding 7 there after the call shows that a refusal writes
  // nothing to this point.
  dot->buffer.copy[0] = HWPoint16{7, 7};
  EXPECT_EQ(HWX_HmmMomentNormalize(dot.get()), 13);
  EXPECT_EQ(dot->buffer.copy[0].x, 7);
  auto none = ContextOf({});
  EXPECT_EQ(HWX_HmmMomentNormalize(none.get()), 13);
  auto many = ContextOf({{1, 1}, {2, 2}});
  // Just the count is raised, with two points really set, so the limit itself is what gets tested.
  many->pointCount = HW_HMM_MAX_POLYLINE + 1;
  EXPECT_EQ(HWX_HmmMomentNormalize(many.get()), 13);
  EXPECT_EQ(HWX_HmmMomentNormalize(nullptr), 13);
  // Coordinates outside the frame land in the edge bins instead of past them.
  auto wild = ContextOf({{-300, 5}, {600, 900}});
  EXPECT_EQ(HWX_HmmMomentNormalize(wild.get()), 0);
}

// Each set bit picks a feature kind, and the chosen kinds are packed in bit order with no gaps.
// The full mask shows the widths of the first five as 36, 36, 64, 64 and 16. Bits 1 and 4 alone
// therefore start at 0 and 36. Bit 6 names no kind and adds nothing.
TEST(HwHmmVariants, FeatureKindsAreLaidOutInOrder) {
  struct Case {
    u32 bits;
    std::vector<u32> offsets;
  } cases[] = {{0x2, {0}}, {0x12, {0, 36}}, {0x3F, {0, 36, 72, 136, 200, 216}}, {0x0, {}}, {0x40, {}}};
  for (const Case& c : cases) {
    u32 out[HW_HMM_FEATURE_KINDS] = {};
    ASSERT_EQ(HWX_FeatureOffsets(c.bits, out), c.offsets.size()) << c.bits;
    for (size_t k = 0; k < c.offsets.size(); ++k) EXPECT_EQ(out[k], c.offsets[k]) << c.bits;
  }
  std::vector<u8> model = hwhmm::WriteModel(hmmfix::Spec({}));
  HWHmmFeatureLayout layout{};
  ASSERT_EQ(HWX_HmmFeatureLayout(model.data(), &layout), 0);
  EXPECT_EQ(layout.componentCount, 1u);
  EXPECT_EQ(layout.verifyCount, 1u);
  // Damages the magic, so the layout reader must refuse the model with the same code 6 as the
  // loader.
  model[4] = 'X';
  EXPECT_EQ(HWX_HmmFeatureLayout(model.data(), &layout), 6);
  EXPECT_EQ(HWX_HmmFeatureLayout(nullptr, &layout), 6);
}

// Step k is the length from point k - 1 to point k, so step 0 is unused. Range ends are inclusive,
// and the gap owns steps 5 and 6, the second of which ends on the first point of stroke 1.
TEST(HwHmmVariants, GapStepsAreReweightedToTheStrokes) {
  // Stroke 0: points 0..4 (steps of 10); gap: points 5..6 (steps of 40);
  // stroke 1: points 6..10 (steps of 10).
  std::vector<u16> steps = {0, 10, 10, 10, 10, 40, 40, 10, 10, 10, 10};
  const HWStrokeRange ranges[2] = {{0, 4}, {6, 10}};
  std::vector<u16> out(steps.size());
  // The return value is the new total: eight stroke steps of 10 plus two gap steps of 13 make 106.
  EXPECT_EQ(HWX_ReweightGapLengths(steps.data(), ranges, 2, 11, out.data(), 64), 106u);
  EXPECT_EQ(out[5], 13u) << "the gap, scaled to two steps of 10, stays below 24: lifted to 24 / 2 + 1";
  EXPECT_EQ(out[1], 10u);
  // The mean is taken after the gap is scaled down. The raw steps would average 160 / 10 = 16, not
  // 10.
  EXPECT_EQ(HWX_ReweightGapLengths(steps.data(), ranges, 2, 11, out.data(), 0), 100u);
  for (u32 k = 1; k < 11; ++k) EXPECT_EQ(out[k], 10u) << "weight 0 gives every step the mean";

  // The second range starts at 4, before the first has ended at 6. Overlapping ranges are refused
  // with 0.
  const HWStrokeRange crossing[2] = {{0, 6}, {4, 10}};
  // With 11 points the last index is 10, so an inclusive end of 11 is one too far.
  const HWStrokeRange beyond[1] = {{0, 11}};
  EXPECT_EQ(HWX_ReweightGapLengths(steps.data(), crossing, 2, 11, out.data(), 32), 0u);
  EXPECT_EQ(HWX_ReweightGapLengths(steps.data(), beyond, 1, 11, out.data(), 32), 0u);
  EXPECT_EQ(HWX_ReweightGapLengths(steps.data(), ranges, 2, 11, out.data(), 65), 0u);
  // The array holds two ranges while the count says 65, so the count has to be refused before the
  // ranges are read.
  EXPECT_EQ(HWX_ReweightGapLengths(steps.data(), ranges, 65, 11, out.data(), 32), 0u);
  EXPECT_EQ(HWX_ReweightGapLengths(nullptr, ranges, 2, 11, out.data(), 32), 0u);
}

TEST(HwHmmVariants, ResamplingByLengthKeepsEqualPathSteps) {
  std::vector<HWPoint16> line;
  std::vector<u16> steps = {0};
  for (i16 k = 0; k <= 10; ++k) line.push_back(HWPoint16{static_cast<i16>(10 * k), 0});
  for (u32 k = 1; k < line.size(); ++k) steps.push_back(10);
  HWPoint16 out[HW_HMM_MAX_RESAMPLED];
  u16 spans[HW_HMM_MAX_RESAMPLED][2];
  // A path of 100 at a spacing of 25 gives 100 / 25 + 1 = 5 points, both ends included. The span
  // of an output point names the two input points around it: x = 25 lies between point 2 at 20 and
  // point 3 at 30. The last one falls on an input point, so both its entries are equal.
  ASSERT_EQ(HWX_ResampleByLength(line.data(), 11, out, steps.data(), 25, spans), 5u);
  EXPECT_EQ(out[1].x, 25);
  EXPECT_EQ(spans[1][0], 2u);
  EXPECT_EQ(spans[1][1], 3u);
  EXPECT_EQ(out[4].x, 100);
  EXPECT_EQ(spans[4][0], spans[4][1]);
  // A step of no length is passed over.
  steps[3] = 0;
  line[3] = line[2];
  EXPECT_GT(HWX_ResampleByLength(line.data(), 11, out, steps.data(), 5, spans), 0u);
  // The path length comes from the steps, not from the coordinates. With one step set to 0 it is
  // 90, which at a spacing of 1 gives 91 points.
  EXPECT_EQ(HWX_ResampleByLength(line.data(), 11, out, steps.data(), 1, spans), 91u);
  EXPECT_EQ(HWX_ResampleByLength(line.data(), 11, out, steps.data(), 0, spans), 0u);
  // The vectors hold 11 points, so a count above the limit must be turned away before they are
  // read.
  EXPECT_EQ(HWX_ResampleByLength(line.data(), HW_HMM_MAX_POLYLINE + 1, out, steps.data(), 5, spans), 0u);
}

// Opposite directions share a value: 0 is horizontal, 1 a diagonal with dx and dy of equal sign, 2
// vertical and 3 the other diagonal. The edge between diagonal and vertical lies at 67.5 degrees,
// whose tangent is about 2.414, so 241 over 100 is still diagonal and 242 is not. No movement
// counts as 0.
TEST(HwHmmVariants, FourWayDirections) {
  struct Case {
    i32 dx, dy, want;
  } cases[] = {{10, 0, 0},   {-10, 3, 0},  {0, 10, 2}, {3, -10, 2},   {10, 10, 1},  {-10, -10, 1},
               {10, -10, 3}, {-10, 10, 3}, {0, 0, 0},  {100, 241, 1}, {100, 242, 2}};
  for (const Case& c : cases) EXPECT_EQ(AplE_GetDirection4(c.dx, c.dy), c.want) << c.dx << "," << c.dy;
}

}  // namespace
