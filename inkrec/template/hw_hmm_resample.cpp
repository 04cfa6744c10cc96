// Arc-length alternatives to the fine features' index resampling: steps
// reweighted so that pen-up gaps count like strokes, points taken at equal
// path lengths, and the four-way orientation of a step.
#include "template/hw_base.h"
#include "template/hw_hmm.h"
#include "template/hw_hmm_extra.h"

namespace {

constexpr u32 kFixed = 10;  // bits of the fixed-point step lengths
constexpr u64 kMinShortBound = 24;
constexpr u32 kFullWeight = 64;
// tan(67.5°) and tan(22.5°), in thousandths.
constexpr i64 kSteep = 2414;
constexpr i64 kPerMille = 1000;

bool RangesSound(const HWStrokeRange* ranges, u32 strokeCount, u32 pointCount) {
  for (u32 s = 0; s < strokeCount; ++s) {
    if (ranges[s].start > ranges[s].end || ranges[s].end >= pointCount) return false;
    if (s > 0 && ranges[s].start <= ranges[s - 1].end) return false;
  }
  return true;
}

// Sets every step of (from, to] to the bound over the step count, plus one,
// when the piece's total stays below the bound.
void LiftShortPiece(u64* fixed, u32 from, u32 to, u64 bound) {
  if (to <= from) return;
  u64 sum = 0;
  for (u32 k = from + 1; k <= to; ++k) sum += fixed[k];
  if (sum >= bound) return;
  for (u32 k = from + 1; k <= to; ++k) fixed[k] = bound / (to - from) + (1ull << kFixed);
}

}  // namespace

u32 HWX_ReweightGapLengths(const u16* stepLengths, const HWStrokeRange* ranges, u32 strokeCount, u32 pointCount,
                           u16* out, u32 weight) {
  if (stepLengths == nullptr || ranges == nullptr || out == nullptr || weight > kFullWeight) return 0;
  if (strokeCount == 0 || strokeCount > HW_HMM_MAX_STROKES || pointCount < 2 || pointCount > HW_HMM_MAX_POLYLINE) {
    return 0;
  }
  if (!RangesSound(ranges, strokeCount, pointCount)) return 0;
  u64 strokeSum = 0;
  u64 strokeSteps = 0;
  u64 gapSum = 0;
  u64 gapSteps = 0;
  for (u32 s = 0; s < strokeCount; ++s) {
    for (u32 k = ranges[s].start + 1; k <= ranges[s].end; ++k, ++strokeSteps) strokeSum += stepLengths[k];
    if (s + 1 == strokeCount) continue;
    for (u32 k = ranges[s].end + 1; k <= ranges[s + 1].start; ++k, ++gapSteps) gapSum += stepLengths[k];
  }
  if (strokeSteps == 0 || strokeSum == 0) return 0;
  const u64 mean = (strokeSum << kFixed) / strokeSteps;
  u64 fixed[HW_HMM_MAX_POLYLINE];
  for (u32 k = 0; k < pointCount; ++k) fixed[k] = static_cast<u64>(stepLengths[k]) << kFixed;
  for (u32 s = 0; s + 1 < strokeCount && gapSum != 0; ++s) {
    for (u32 k = ranges[s].end + 1; k <= ranges[s + 1].start; ++k) {
      fixed[k] = (static_cast<u64>(stepLengths[k]) * strokeSum * gapSteps << kFixed) / (strokeSteps * gapSum);
    }
  }
  const u64 bound = mean * 3 / 2 > (kMinShortBound << kFixed) ? mean * 3 / 2 : kMinShortBound << kFixed;
  for (u32 s = 0; s < strokeCount; ++s) {
    LiftShortPiece(fixed, ranges[s].start, ranges[s].end, bound);
    if (s + 1 < strokeCount) LiftShortPiece(fixed, ranges[s].end, ranges[s + 1].start, bound);
  }
  u32 total = 0;
  out[0] = 0;
  for (u32 k = 1; k < pointCount; ++k) {
    const u64 blended = ((kFullWeight - weight) * mean + weight * fixed[k]) / kFullWeight >> kFixed;
    out[k] = static_cast<u16>(blended > 0xFFFFu ? 0xFFFFu : blended);
    total += out[k];
  }
  return total;
}

u32 HWX_ResampleByLength(const HWPoint16* points, u32 n, HWPoint16* out, const u16* stepLengths, u32 step,
                         u16 (*spans)[2]) {
  if (points == nullptr || out == nullptr || stepLengths == nullptr || spans == nullptr || step == 0) return 0;
  if (n == 0 || n > HW_HMM_MAX_POLYLINE) return 0;
  u32 count = 0;
  u32 k = 0;       // the step being walked: from point k to point k + 1
  u32 before = 0;  // path length up to point k
  for (u32 at = 0; count < HW_HMM_MAX_RESAMPLED; at += step) {
    while (k + 1 < n && before + stepLengths[k + 1] <= at) before += stepLengths[++k];
    if (at == before) {
      out[count] = points[k];
      spans[count][0] = spans[count][1] = static_cast<u16>(k);
    } else if (k + 1 < n) {
      const i32 r = static_cast<i32>(at - before);
      const i32 len = stepLengths[k + 1];
      out[count] = HWPoint16{static_cast<i16>(points[k].x + (points[k + 1].x - points[k].x) * r / len),
                             static_cast<i16>(points[k].y + (points[k + 1].y - points[k].y) * r / len)};
      spans[count][0] = static_cast<u16>(k);
      spans[count][1] = static_cast<u16>(k + 1);
    } else {
      break;  // past the end of the path
    }
    ++count;
  }
  return count;
}

i32 AplE_GetDirection4(i32 dx, i32 dy) {
  const i64 a = HW_abs_l(dx);
  const i64 b = HW_abs_l(dy);
  if (a == 0 && b == 0) return 0;
  if (b * kPerMille > kSteep * a) return 2;  // steeper than 67.5°
  if (a * kPerMille > kSteep * b) return 0;  // flatter than 22.5°
  return (dx > 0) == (dy > 0) ? 1 : 3;
}
