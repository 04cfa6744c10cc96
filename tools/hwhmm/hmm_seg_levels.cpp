/*
 * Replays each training shape through the engine's segment steps and reduces what comes out to two
 * sets of level centres. MeasureSegmentLevels distorts every shape once and hands the ink to
 * AddSegments, which adds its directions and lengths to one shared Segments. Only when all shapes
 * are in do AngleCentres and LengthCentres run, and both finish in Ascending, which expects sorted
 * centres.
 */
#include "hmm_seg_levels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "distort.h"
#include "hmm_format.h"
#include "template/hw_hmm.h"
#include "template/hw_seg_model.h"
#include "writer_variants.h"

namespace hwhmm {
namespace {

constexpr u32 kLevels = hwseg::kLevels;
constexpr u32 kDegrees = 360;
constexpr int kLloydRounds = 200;
constexpr u64 kSeedTag = 0x5345474Dull;  // apart from the trainer's seeds

struct Segments {
  std::vector<u64> angleCount = std::vector<u64>(kDegrees, 0);
  std::vector<u32> lengths;
};

// The segments between the feature points of one ink.
void AddSegments(const std::vector<u16>& ink, HWSegContext* c, Segments* out) {
  if (HWX_SegCopyInk(ink.data(), c) == 0) return;
  HWX_SegSmooth(c);
  HWX_SegDropShort(c);
  if (c->strokeCount == 0) return;
  HWX_SegPointAngles(c);
  HWX_SegMarkCandidates(c);
  HWX_SegPickFeaturePoints(c);
  // Written as k + 1 < count so that zero or one feature point gives no segment instead of
  // wrapping below zero.
  for (u32 k = 0; k + 1 < c->featureCount; ++k) {
    const HWSegPoint a = c->points[c->featurePoint[k]];
    const HWSegPoint b = c->points[c->featurePoint[k + 1]];
    const i32 angle = HWX_SignedAngle(b.x - a.x, b.y - a.y, c->model.arctangent);
    // A signed angle of -90 is counted at 270, and the remainder folds 360 onto 0, so the index
    // stays inside the histogram.
    out->angleCount[static_cast<u32>(angle < 0 ? angle + 360 : angle) % kDegrees] += 1;
    out->lengths.push_back(static_cast<u32>(HWX_IntLength(b.x - a.x, b.y - a.y)));
  }
}

// Rounded and pushed up where rounding made two centres meet.
std::array<u16, kLevels> Ascending(const std::array<double, kLevels>& centres) {
  std::array<u16, kLevels> out{};
  i64 last = -1;
  for (u32 k = 0; k < kLevels; ++k) {
    // Centres 44.8, 45.2 and 45.9 round to 45, 45 and 46 and come out as 45, 46 and 47.
    last = std::max<i64>(last + 1, std::llround(centres[k]));
    out[k] = static_cast<u16>(last);
  }
  return out;
}

std::array<u16, kLevels> AngleCentres(const std::vector<u64>& count) {
  std::array<double, kLevels> centre{};
  for (u32 k = 0; k < kLevels; ++k) centre[k] = (static_cast<double>(k) + 0.5) * kDegrees / kLevels;
  for (int round = 0; round < kLloydRounds; ++round) {
    std::array<double, kLevels> sum{}, n{};
    for (u32 d = 0; d < kDegrees; ++d) {
      u32 nearest = 0;
      for (u32 k = 1; k < kLevels; ++k) {
        if (std::abs(d - centre[k]) < std::abs(d - centre[nearest])) nearest = k;
      }
      sum[nearest] += static_cast<double>(d) * static_cast<double>(count[d]);
      n[nearest] += static_cast<double>(count[d]);
    }
    std::array<double, kLevels> next = centre;
    for (u32 k = 0; k < kLevels; ++k) {
      // A centre that won no degrees stays where it is, which also avoids dividing by zero.
      if (n[k] > 0) next[k] = sum[k] / n[k];
    }
    // Unchanged centres would give the same assignment again, so exact equality is a sound stop.
    if (next == centre) break;
    centre = next;
  }
  std::sort(centre.begin(), centre.end());
  return Ascending(centre);
}

std::array<u16, kLevels> LengthCentres(std::vector<u32> lengths) {
  // With no lengths the quantile index below would read past the end.
  if (lengths.empty()) throw std::runtime_error("no segments in the training ink");
  std::sort(lengths.begin(), lengths.end());
  std::array<double, kLevels> centre{};
  // With 1,000 lengths, level 0 takes sorted index 31 and level 15 takes 968, so the index stays
  // below the size.
  for (u32 k = 0; k < kLevels; ++k) centre[k] = lengths[(2 * k + 1) * lengths.size() / (2 * kLevels)];
  return Ascending(centre);
}

}  // namespace

SegmentLevels MeasureSegmentLevels(const std::vector<TrainChar>& chars) {
  const std::array<u8, 129> arctangent = ArctangentTable();
  auto context = std::make_unique<HWSegContext>();
  Segments segments;
  for (const TrainChar& c : chars) {
    for (std::size_t s = 0; s < c.shapes.size(); ++s) {
      *context = HWSegContext{};
      // The reset above clears this pointer, so it is set again for each shape; the table must
      // outlive the context's use.
      context->model.arctangent = arctangent.data();
      strokes::Rng rng(kSeedTag ^ HmmTrainingSeed(c.code, static_cast<u32>(s)));
      AddSegments(hwmodel::EngineInk(strokes::Distort(c.shapes[s], rng, strokes::kTrainingDistortion)), context.get(),
                  &segments);
    }
  }
  return SegmentLevels{AngleCentres(segments.angleCount), LengthCentres(std::move(segments.lengths))};
}

}  // namespace hwhmm
