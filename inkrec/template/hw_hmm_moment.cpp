// Normalising the fine-feature polyline by line-density moments: every
// segment spreads its length over the rows and columns it crosses, so the
// size follows the ink's drawn mass rather than its point density.
#include "template/hw_base.h"
#include "template/hw_hmm.h"
#include "template/hw_hmm_extra.h"

namespace {

constexpr i32 kDensityPerLength = 8;
constexpr i32 kEndWeight = 8;
constexpr i64 kMomentUnit = 93333;
// Keeps the normalised coordinates well inside i16, so the narrowing casts below lose nothing.
constexpr i32 kMomentClamp = 20740;
constexpr u32 kSpreadFactor = 19 * 64;
constexpr u32 kMinSpread = 32;
constexpr u32 kSpreadRatio = 47;  // of 64: the smaller axis's least spread

// Coordinates outside the bins are counted in the first or last bin rather than dropped.
i32 Bin(i32 v) { return v < 0 ? 0 : (v >= static_cast<i32>(HW_HMM_BINS) ? static_cast<i32>(HW_HMM_BINS) - 1 : v); }

void AddSaturating(u16* bin, u32 v) {
  const u32 sum = *bin + v;
  *bin = static_cast<u16>(sum > 0xFFFFu ? 0xFFFFu : sum);
}

i32 Clamp(i64 v, i32 limit) { return static_cast<i32>(v < -limit ? -limit : (v > limit ? limit : v)); }

}  // namespace

// Spreads eight units per unit of length evenly over the bins crossed, dropping the remainder.
// From 10 to 13 with length 4, each of four bins gets 32 / 4 = 8; a segment that stays in one bin
// puts its whole weight there.
void HWX_HmmAddSegmentDensity(u16* projection, i32 a, i32 b, u32 length) {
  const i32 lo = Bin(a < b ? a : b);
  const i32 hi = Bin(a < b ? b : a);
  const u32 share = kDensityPerLength * length / static_cast<u32>(hi - lo + 1);
  for (i32 i = lo; i <= hi; ++i) AddSaturating(projection + i, share);
}

// Adds each point with the mean mass per point, so the points together weigh about as much as the
// segments: a total of 800 over 10 points adds 80 for each. The totals are taken before any point
// is added, or later points would weigh more. n must not be zero.
void HWX_HmmAddPointDensity(HWHmmProjections* p, const HWPoint16* points, u32 n) {
  u32 total[2] = {0, 0};
  for (u32 i = 0; i < HW_HMM_BINS; ++i) {
    total[0] += p->x[i];
    total[1] += p->y[i];
  }
  for (u32 i = 0; i < n; ++i) {
    AddSaturating(p->x + Bin(points[i].x), total[0] / n);
    AddSaturating(p->y + Bin(points[i].y), total[1] / n);
  }
}

void HWX_HmmDensityProjections(HWHmmProjections* p, const HWPoint16* points, u32 n) {
  *p = HWHmmProjections{};
  for (u32 k = 1; k < n; ++k) {
    const i32 dx = HW_abs_l(points[k].x - points[k - 1].x);
    const i32 dy = HW_abs_l(points[k].y - points[k - 1].y);
    // The longer axis plus one, so a repeated point still has length 1 and leaves some mass.
    const u32 length = static_cast<u32>(dx > dy ? dx : dy) + 1;
    HWX_HmmAddSegmentDensity(p->x, points[k - 1].x, points[k].x, length);
    HWX_HmmAddSegmentDensity(p->y, points[k - 1].y, points[k].y, length);
  }
  AddSaturating(p->x + Bin(points[0].x), kEndWeight);
  AddSaturating(p->y + Bin(points[0].y), kEndWeight);
  AddSaturating(p->x + Bin(points[n - 1].x), kEndWeight);
  AddSaturating(p->y + Bin(points[n - 1].y), kEndWeight);
  // This comes last because its totals must already include the segments and the end weights.
  HWX_HmmAddPointDensity(p, points, n);
}

// Answers the scaled standard deviation about the mean bin, never less than the minimum, so
// callers can divide by it. A variance of 100 gives the root of 121600, about 348.
u32 HWX_HmmAxisSpread(const u16* projection, i32* mean) {
  u64 weight = 0;
  u64 moment = 0;
  for (u32 i = 0; i < HW_HMM_BINS; ++i) {
    weight += projection[i];
    moment += static_cast<u64>(projection[i]) * i;
  }
  if (weight == 0) {
    *mean = 0;
    return kMinSpread;
  }
  *mean = static_cast<i32>(moment / weight);
  u64 second = 0;
  for (u32 i = 0; i < HW_HMM_BINS; ++i) {
    const i64 d = static_cast<i64>(i) - *mean;
    second += static_cast<u64>(projection[i]) * static_cast<u64>(d * d);
  }
  const u64 variance = second / weight;  // below 256 squared
  const u32 spread = HW_sqrt(static_cast<u32>(variance * kSpreadFactor));
  return spread < kMinSpread ? kMinSpread : spread;
}

// Both floors are taken from the values on entry. For 100 and 400 the smaller becomes 400 * 47 /
// 64 = 293, so a thin stroke is not blown up to the width of its long axis.
void HWX_HmmLimitSpread(u32* a, u32* b) {
  const u32 floorA = *b * kSpreadRatio / 64;
  const u32 floorB = *a * kSpreadRatio / 64;
  if (*a < floorA) *a = floorA;
  if (*b < floorB) *b = floorB;
}

i32 HWX_HmmMomentNormalize(HWHmmFeatureContext* context) {
  if (context == nullptr) return 13;
  const u32 n = context->pointCount;
  if (n == 0 || n > HW_HMM_MAX_POLYLINE) return 13;
  const HWPoint16* points = context->points;
  bool spread = false;
  for (u32 i = 1; i < n && !spread; ++i) spread = points[i].x != points[0].x || points[i].y != points[0].y;
  // Ink whose points all coincide has no extent to scale and is refused, as are empty and overlong
  // polylines.
  if (!spread) return 13;
  HWHmmProjections p;
  HWX_HmmDensityProjections(&p, points, n);
  i32 mean[2];
  u32 sx = HWX_HmmAxisSpread(p.x, &mean[0]);
  u32 sy = HWX_HmmAxisSpread(p.y, &mean[1]);
  HWX_HmmLimitSpread(&sx, &sy);
  HWPoint16* out = context->buffer.copy;
  for (u32 i = 0; i < n; ++i) {
    // A point 20 bins from the mean with a spread of 348 lands at 20 * 93333 / 348 = 5363. The
    // product can pass 32 bits, hence the wide type.
    const i64 x = (static_cast<i64>(points[i].x) - mean[0]) * kMomentUnit / static_cast<i64>(sx);
    const i64 y = (static_cast<i64>(points[i].y) - mean[1]) * kMomentUnit / static_cast<i64>(sy);
    out[i] = HWPoint16{static_cast<i16>(Clamp(x, kMomentClamp)), static_cast<i16>(Clamp(y, kMomentClamp))};
  }
  HWX_HmmSetLevelThresholds(context, static_cast<i32>(kMomentUnit));
  return 0;
}
