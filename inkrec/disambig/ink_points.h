// The same searches as on feature strokes, on 16-bit points: the ink of the
// first stroke as written (reached from its feature points through the
// source indexes of the stroke buffer) and the resampled first stroke.
#pragma once
#include "core/features.h"
#include "core/geometry.h"
#include "core/ink.h"
#include "core/int_math.h"
#include "core/shape_measures.h"
#include "disambig/stroke_points.h"

// The first stroke of the ink with the source index of each of its twelve
// feature points. ok is false when the ink or the indexes do not fit
// together: no rule may then read the ink.
struct FirstInk {
  const InkPoint* p;
  i32 n;
  i32 src[kFetPoints];
  bool ok;
};

inline FirstInk LoadFirstInk(const InkC* ink, const CvtData* d) {
  FirstInk r{};
  if (ink == nullptr || d == nullptr || ink->nStrokes < 1 || d->nStrokes < 1) return r;
  const i32 start = ink->strokeStart[0];
  const i32 end = ink->strokeStart[1];
  if (start < 0 || end > kInkCMaxPoints || end - start < 2) return r;
  r.p = ink->points + start;
  r.n = end - start;
  for (i32 k = 0; k < kFetPoints; ++k) {
    r.src[k] = d->strokes[0].srcIndex[k];
    if (r.src[k] >= r.n) return r;
  }
  r.ok = true;
  return r;
}

// ext16(angle, side, a..b) measured from point 0; fallback when a..b is empty.
inline i32 Ext16(const InkPoint* p, i32 a, i32 b, i32 angle, i32 side, i32 fallback) {
  if (a < 0 || b < a) return fallback;
  u16 d = 0;
  u16 i = 0;
  if (!GetMaxDistSlope16(p, to_u16(a), to_u16(b), p, to_u16(angle), to_i16(side), &d, &i)) return fallback;
  return i;
}

inline Found Bow16(const InkPoint* p, i32 a, i32 b, i32 s) {
  u16 d = 0;
  u16 i = 0;
  if (a < 0 || b <= a || !zelGetMaxCurvePoint(p, a, b, s, &i, &d)) return {false, 0, 0};
  return {true, i, d};
}

inline i32 Cw16(const InkPoint* p, i32 i, i32 j, i32 k) { return zelRecClockwise(p[i], p[j], p[k]); }
