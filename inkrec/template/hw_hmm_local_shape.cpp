// Fine-feature kind 3: the shape of a seven-point window of the resampled
// ink, as three measures quantised together with the model's codebook.
#include "template/hw_hmm_local_shape.h"

#include "core/le_read.h"
#include "template/hw_base.h"

namespace {

using namespace hwhmm;

constexpr u32 kHalfWindow = 3;
constexpr i64 kTop = 31;  // top of the aspect and straightness per scale unit
constexpr i64 kRatioSpan = 32;
constexpr i64 kRatioOffset = 3;
constexpr i32 kStepsPerUnit = 8;

i64 Clamp(i64 v, i64 lo, i64 hi) { return v < lo ? lo : (v > hi ? hi : v); }
i64 Abs(i64 v) { return v < 0 ? -v : v; }

}  // namespace

void HWX_GrowBox(i32* box, HWPoint16 p) {
  if (p.x < box[0]) box[0] = p.x;
  if (p.y < box[1]) box[1] = p.y;
  if (p.x > box[2]) box[2] = p.x;
  if (p.y > box[3]) box[3] = p.y;
}

i32 HWX_AspectMeasure(i32 w, i32 h, i32 scale) {
  const i64 sum = static_cast<i64>(w) + h;
  if (sum == 0) return 0;
  // Adding half the sum rounds to the nearest step: w = 10, h = 30 at scale 1 gives (930 + 20) /
  // 40 = 23.
  return static_cast<i32>((static_cast<i64>(h) * kTop * scale + sum / 2) / sum);
}

i32 HWX_LengthRatioMeasure(i32 w, i32 h, i32 pathLength, i32 scale) {
  const i64 side = w > h ? w : h;
  if (side == 0) return 0;
  // The longer side is the yardstick: w = 10, h = 4 and a path of 10 at scale 1 give (5 + 320) /
  // 10 - 3 = 29, while a path of 20 gives 61 and is clamped to 31. At the largest scale, 1024, the
  // clamp is 32767, the last value an i16 holds.
  const i64 ratio = (side / 2 + static_cast<i64>(pathLength) * kRatioSpan * scale) / side - kRatioOffset;
  return static_cast<i32>(Clamp(ratio, 0, kRatioSpan * scale - 1));
}

i32 HWX_StraightnessMeasure(const HWPoint16* points, u32 a, u32 b, u32 meanStep, i32 scale) {
  if (b <= a + 1) return 0;
  // The unit is held at 1 or more because a mean step below 8 would otherwise make it zero and it
  // divides below; a mean step of 40 gives 5.
  const i32 u = static_cast<i32>(meanStep) / kStepsPerUnit > 1 ? static_cast<i32>(meanStep) / kStepsPerUnit : 1;
  const HWPoint16 start = points[a];
  // Only the chord is brought to units of u here. The inner offsets stay in ink units and their
  // cross product is divided once, so that stray over chord comes out as a distance in units of u.
  const i32 cx = (points[b].x - start.x) / u;
  const i32 cy = (points[b].y - start.y) / u;
  const i64 chord = HW_GetDeuceDistance(cx, cy);
  i64 stray = 0;
  for (u32 k = a + 1; k < b; ++k) {
    const i32 dx = points[k].x - start.x;
    const i32 dy = points[k].y - start.y;
    // A closed window has no chord to stray from: the stray is then the
    // distance from where the window starts, so that a loop is not straight.
    stray +=
        (chord == 0 ? HW_GetDeuceDistance(dx, dy) : Abs(static_cast<i64>(dx) * cy - static_cast<i64>(dy) * cx)) / u;
  }
  const i64 top = kTop * scale;
  if (chord == 0) return stray != 0 ? static_cast<i32>(top) : 0;
  // The chord turns the summed cross products into distances and b - a - 1 averages them over the
  // inner points; the early return for a window without inner points keeps that divisor above
  // zero.
  return static_cast<i32>(Clamp(stray * scale / (chord * (b - a - 1)), 0, top));
}

u8* HWX_LocalShapeCode(const HWHmmFeatureContext* context, u8* out, const HWPoint16* points, u32 m, u32 j, i32 raw) {
  // The window is clipped at the ends of the ink, so j = 1 of m = 10 spans points 0 to 4. The
  // subtractions are unsigned: j is compared first, and m must be at least 1.
  const u32 a = j > kHalfWindow ? j - kHalfWindow : 0;
  const u32 b = j + kHalfWindow < m - 1 ? j + kHalfWindow : m - 1;
  i32 box[4] = {points[a].x, points[a].y, points[a].x, points[a].y};
  i32 length = 0;
  for (u32 k = a + 1; k <= b; ++k) {
    HWX_GrowBox(box, points[k]);
    length += HW_GetDeuceDistance(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y);
  }
  i32 scale[kShapeMeasures] = {1, 1, 1};
  if (raw == 0) {
    for (u32 k = 0; k < kShapeMeasures; ++k) {
      scale[k] = static_cast<i32>(ReadU32LE(context->tables->model + kShapeScales + 4 * k));
    }
  }
  const i32 w = box[2] - box[0];
  const i32 h = box[3] - box[1];
  const i32 measures[kShapeMeasures] = {HWX_AspectMeasure(w, h, scale[0]),
                                        HWX_LengthRatioMeasure(w, h, length, scale[1]),
                                        HWX_StraightnessMeasure(points, a, b, context->meanStep, scale[2])};
  if (raw != 0) {
    // Unscaled, every measure is at most 31.
    for (u32 k = 0; k < kShapeMeasures; ++k) *out++ = static_cast<u8>(measures[k]);
    *out++ = 0;
    return out;
  }
  *out++ =
      static_cast<u8>(HWX_VectorQuantize(measures, kShapeMeasures, context->tables->shapeCodebook, kCodebookEntries));
  return out;
}
