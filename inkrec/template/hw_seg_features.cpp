// Segment features of one ink: the strokes scaled to a 16,383 extent,
// smoothed, cut at their turning points, and every piece between feature
// points (pen-up jumps included) coded by its direction and length level.
#include "core/le_read.h"
#include "template/hw_base.h"
#include "template/hw_hmm.h"
#include "template/hw_ink.h"
#include "template/hw_seg_model.h"

namespace {

using namespace hwseg;

// Turns a stream of x, y pairs into symbol bytes, with the arrays of the caller's HWSegContext as
// the link between stages. HWX_SegFeatures first prepares the points (copy and scale, smooth, drop
// short strokes); HWX_SegShape then derives angles, marks candidates, thins them to feature points
// and codes the gaps between neighbours. The order is fixed, since later stages read what earlier
// ones left in points, strokeEnd, turning and keep. The context's model view must be loaded
// beforehand.
constexpr u32 kMaxInkPairs = 0xFFFF;
constexpr i32 kSmoothWeights[9] = {1, 2, 3, 4, 5, 4, 3, 2, 1};
constexpr i32 kSmoothTotal = 25;
constexpr i32 kMinTurning = 11;
constexpr i32 kMinDrift = 21;
constexpr i32 kNeighbourhood = 656;

bool IsMarker(u16 x) { return x == HW_PEN_UP; }
bool IsEnd(u16 x, u16 y) { return x == HW_PEN_UP && y == HW_PEN_UP; }

u32 StrokeStart(const HWSegContext* c, u32 s) { return s == 0 ? 0 : c->strokeEnd[s - 1]; }

u16 Threshold(const u8* thresholds, u32 k) { return ReadU16LE(thresholds + 2 * k); }

// Values at or beyond the outer thresholds are answered first, which gives the search its bracket
// and keeps the unsigned differences from wrapping. A tie goes down: between thresholds 10 and 20,
// 15 takes the level of 10.
template <typename T>
u32 NearerLevel(T value, const u8* thresholds) {
  if (value <= static_cast<T>(Threshold(thresholds, 0))) return 0;
  if (value >= static_cast<T>(Threshold(thresholds, kLevels - 1))) return kLevels - 1;
  u32 lo = 0;  // thresholds[lo] <= value < thresholds[hi]
  u32 hi = kLevels - 1;
  while (hi - lo > 1) {
    const u32 mid = (lo + hi) / 2;
    if (static_cast<T>(Threshold(thresholds, mid)) <= value) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  const T below = value - static_cast<T>(Threshold(thresholds, lo));
  const T above = static_cast<T>(Threshold(thresholds, hi)) - value;
  return below <= above ? lo : hi;
}

}  // namespace

i32 HWX_SignedAngle(i32 dx, i32 dy, const u8* arctangent) {
  const i32 a = HWX_AngleDegrees(dx, dy, arctangent);
  return a > 180 ? a - 360 : a;
}

// Differences fold around the circle: 170 and -170 are 340 apart as numbers, which becomes 20. The
// result is 0..180 and fits the u8 turning array.
i32 HWX_AngleDiff(i32 a, i32 b) {
  i32 d = HW_abs_l(a - b) % 360;
  return d > 180 ? 360 - d : d;
}

u32 HWX_QuantizeLevel(i32 value, const u8* thresholds) { return NearerLevel<i32>(value, thresholds); }
u32 HWX_QuantizeLevelU(u32 value, const u8* thresholds) { return NearerLevel<u32>(value, thresholds); }

// Two passes, because the scale needs the whole bounding box. Both axes are divided by the larger
// side, which keeps the proportions: in a box 200 wide and 100 high, a point 50 from the left edge
// gets x = 50 * 16383 / 200 = 4095.
u32 HWX_SegCopyInk(const u16* ink, HWSegContext* c) {
  i32 box[4] = {0, 0, -1, -1};
  bool any = false;
  for (u32 i = 0; i < kMaxInkPairs && !IsEnd(ink[2 * i], ink[2 * i + 1]); ++i) {
    if (IsMarker(ink[2 * i])) continue;
    const i32 x = ink[2 * i];
    const i32 y = ink[2 * i + 1];
    if (!any || x < box[0]) box[0] = x;
    if (!any || y < box[1]) box[1] = y;
    if (!any || x > box[2]) box[2] = x;
    if (!any || y > box[3]) box[3] = y;
    any = true;
  }
  c->pointCount = 0;
  c->strokeCount = 0;
  if (!any) return 0;
  const i32 w = box[2] - box[0];
  const i32 h = box[3] - box[1];
  // Ink that is a single dot has no extent; 1 avoids a division by zero.
  const i32 extent = (w > h ? w : h) > 0 ? (w > h ? w : h) : 1;
  u32 n = 0;
  u32 inStroke = 0;
  for (u32 i = 0; i < kMaxInkPairs; ++i) {
    const u16 x = ink[2 * i];
    const u16 y = ink[2 * i + 1];
    const bool end = IsEnd(x, y);
    if (!end && !IsMarker(x)) {
      // Points past the array's capacity are dropped, though the box already counted them; the
      // stroke still open is closed after the loop.
      if (n == kMaxPoints) break;
      c->points[n++] = HWSegPoint{static_cast<i16>((x - box[0]) * kExtent / extent),
                                  static_cast<i16>((y - box[1]) * kExtent / extent)};
      ++inStroke;
      continue;
    }
    if (inStroke > 0) {
      c->strokeEnd[c->strokeCount++] = static_cast<u16>(n);
      inStroke = 0;
    }
    if (end || c->strokeCount == kMaxStrokes) break;
  }
  if (inStroke > 0 && c->strokeCount < kMaxStrokes) c->strokeEnd[c->strokeCount++] = static_cast<u16>(n);
  c->pointCount = c->strokeCount == 0 ? 0 : c->strokeEnd[c->strokeCount - 1];
  return c->pointCount;
}

void HWX_SegSmooth(HWSegContext* c) {
  for (u32 s = 0; s < c->strokeCount; ++s) {
    const i32 first = static_cast<i32>(StrokeStart(c, s));
    const i32 last = static_cast<i32>(c->strokeEnd[s]) - 1;
    for (i32 i = first; i <= last; ++i) {
      i32 sx = 0;
      i32 sy = 0;
      for (i32 k = -4; k <= 4; ++k) {
        // Past a stroke's end its end point is repeated, so strokes do not blend. The ends still
        // move inward: x values 0, 25, 50, 75, 100 give a first point of (4*25 + 3*50 + 2*75 +
        // 100) / 25 = 20.
        const i32 j = i + k < first ? first : (i + k > last ? last : i + k);
        sx += kSmoothWeights[k + 4] * c->points[j].x;
        sy += kSmoothWeights[k + 4] * c->points[j].y;
      }
      c->smoothed[i] = HWSegPoint{static_cast<i16>(sx / kSmoothTotal), static_cast<i16>(sy / kSmoothTotal)};
    }
  }
  for (u32 i = 0; i < c->pointCount; ++i) c->points[i] = c->smoothed[i];
}

void HWX_SegDropShort(HWSegContext* c) {
  u32 n = 0;
  u32 strokes = 0;
  for (u32 s = 0; s < c->strokeCount; ++s) {
    const u32 start = n;
    for (u32 i = StrokeStart(c, s); i < c->strokeEnd[s]; ++i) {
      const HWSegPoint p = c->points[i];
      if (n > start && c->points[n - 1].x == p.x && c->points[n - 1].y == p.y) continue;
      c->points[n++] = p;
    }
    // With two points or fewer n is rolled back, so a stroke that stays has at least three; the
    // angle stage relies on that when it reads last - 1.
    if (n - start <= 2) {
      n = start;
      continue;
    }
    c->strokeEnd[strokes++] = static_cast<u16>(n);
  }
  c->strokeCount = strokes;
  c->pointCount = n;
}

void HWX_SegPointAngles(HWSegContext* c) {
  const u8* atan = c->model.arctangent;
  for (u32 s = 0; s < c->strokeCount; ++s) {
    const u32 first = StrokeStart(c, s);
    const u32 last = c->strokeEnd[s] - 1u;
    for (u32 i = first; i < last; ++i) {
      c->angle[i] = static_cast<i16>(
          HWX_SignedAngle(c->points[i + 1].x - c->points[i].x, c->points[i + 1].y - c->points[i].y, atan));
    }
    c->angle[last] = c->angle[last - 1];
    c->turning[first] = 0;
    c->turning[last] = 0;
    for (u32 i = first + 1; i < last; ++i) c->turning[i] = static_cast<u8>(HWX_AngleDiff(c->angle[i], c->angle[i - 1]));
  }
}

// Stroke ends are kept unconditionally. Drift catches gentle curves that have no sharp peak: steps
// of 8 degrees stay below kMinTurning, but the third is 24 away from the last kept direction and
// passes kMinDrift.
void HWX_SegMarkCandidates(HWSegContext* c) {
  for (u32 s = 0; s < c->strokeCount; ++s) {
    const u32 first = StrokeStart(c, s);
    const u32 last = c->strokeEnd[s] - 1u;
    c->keep[first] = 1;
    c->keep[last] = 1;
    u32 kept = first;
    for (u32 i = first + 1; i < last; ++i) {
      const i32 t = c->turning[i];
      const bool peak = t >= kMinTurning && t >= c->turning[i - 1] && t >= c->turning[i + 1];
      const bool drift = HWX_AngleDiff(c->angle[i], c->angle[kept]) >= kMinDrift;
      c->keep[i] = peak || drift ? 1 : 0;
      if (c->keep[i] != 0) kept = i;
    }
  }
}

void HWX_SegPickFeaturePoints(HWSegContext* c) {
  c->featureCount = 0;
  for (u32 s = 0; s < c->strokeCount; ++s) {
    const u32 first = StrokeStart(c, s);
    const u32 last = c->strokeEnd[s] - 1u;
    for (u32 i = first; i <= last && c->featureCount < kMaxFeaturePoints; ++i) {
      if (c->keep[i] == 0) continue;
      bool best = true;
      // Among marked inner points within kNeighbourhood the sharpest turning wins, the earlier one
      // on a tie. Stroke ends skip the contest and are no rivals. Rivals come from keep, not from
      // the points picked, so one that loses can still push out another.
      for (u32 j = first + 1; j < last && best && i != first && i != last; ++j) {
        if (j == i || c->keep[j] == 0) continue;
        const i32 d = HW_GetDeuceDistance(c->points[j].x - c->points[i].x, c->points[j].y - c->points[i].y);
        if (d > kNeighbourhood) continue;
        best = c->turning[j] < c->turning[i] || (c->turning[j] == c->turning[i] && j > i);
      }
      if (best) c->featurePoint[c->featureCount++] = static_cast<u16>(i);
    }
  }
}

void HWX_SegSegmentCodes(HWSegContext* c) {
  const HWSegModel& m = c->model;
  c->symbolCount = 0;
  // A stroke's last point and the next stroke's first are neighbours in this list, which is how a
  // pen-up jump becomes a segment.
  for (u32 k = 0; k + 1 < c->featureCount; ++k) {
    const HWSegPoint a = c->points[c->featurePoint[k]];
    const HWSegPoint b = c->points[c->featurePoint[k + 1]];
    const i32 dx = b.x - a.x;
    const i32 dy = b.y - a.y;
    u32 direction = 0;
    if (c->levels16 != 0) {
      const i32 angle = HWX_SignedAngle(dx, dy, m.arctangent);
      direction = HWX_QuantizeLevel(angle < 0 ? angle + 360 : angle, m.angleThresholds);
    } else {
      bool penUp = false;
      // strokeEnd[s] is also the index where the next stroke starts, so a segment ending there is
      // a jump; the last stroke has no successor.
      for (u32 s = 0; s + 1 < c->strokeCount; ++s) penUp = penUp || c->featurePoint[k + 1] == c->strokeEnd[s];
      direction =
          penUp ? 32u + static_cast<u32>(Drctn_GetDirection8(dx, dy)) : static_cast<u32>(Drctn_GetDirection32(dx, dy));
    }
    c->direction[c->symbolCount] = static_cast<u8>(direction);
    c->lengthLevel[c->symbolCount] =
        static_cast<u8>(HWX_QuantizeLevelU(static_cast<u32>(HWX_IntLength(dx, dy)), m.lengthThresholds));
    ++c->symbolCount;
  }
}

void HWX_SegSymbols(HWSegContext* c) {
  for (u32 k = 0; k < c->symbolCount; ++k) {
    // Length level goes in the high four bits, direction in the low four: direction 3 with length
    // level 5 gives 3 + 16 * 5 = 83.
    c->symbols[k] = static_cast<u8>((c->direction[k] & 0xFu) + kLevels * c->lengthLevel[k]);
  }
}

void HWX_SegShape(HWSegContext* c) {
  HWX_SegPointAngles(c);
  HWX_SegMarkCandidates(c);
  HWX_SegPickFeaturePoints(c);
  HWX_SegSegmentCodes(c);
  HWX_SegSymbols(c);
}

u32 HWX_SegPrepareInk(const u16* ink, HWSegContext* c) {
  if (HWX_SegCopyInk(ink, c) == 0) return 0;
  HWX_SegSmooth(c);
  HWX_SegDropShort(c);
  return c->strokeCount;
}

i32 HWX_SegFeatures(const u16* ink, HWSegContext* c) {
  c->symbolCount = 0;
  if (HWX_SegPrepareInk(ink, c) == 0) return 0;
  HWX_SegShape(c);
  return c->symbolCount > 0 ? 1 : 0;
}
