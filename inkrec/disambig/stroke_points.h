// What the letter rules look for on the twelve points of one feature stroke,
// or on the 24 points of the resampled first stroke: first extremes over an
// index range, the slope searches with their signed distances, the bow off a
// chord, and the answer of a rule that cannot decide.
#pragma once
#include "core/features.h"
#include "core/geometry.h"
#include "core/int_math.h"
#include "core/shape_measures.h"
#include "core/top20.h"
#include "core/types.h"

// The current decision as the rules answer it when they cannot decide: the low
// byte of the top code, read as a signed char.
inline i32 KeepTop() { return static_cast<i8>(to_u8(_ucMinModels[0])); }

// First extremes among p[a..b]: the smallest index holding the extreme value.
// Pt is a byte point of a feature stroke or a 16-bit point of the buffer.
template <class Pt, class Better>
i32 FirstBest(const Pt* p, i32 a, i32 b, Better better) {
  i32 best = a;
  for (i32 k = a + 1; k <= b; ++k) {
    if (better(p[k], p[best])) best = k;
  }
  return best;
}
template <class Pt>
i32 FirstHighest(const Pt* p, i32 a, i32 b) {
  return FirstBest(p, a, b, [](Pt u, Pt v) { return u.y < v.y; });
}
template <class Pt>
i32 FirstLowest(const Pt* p, i32 a, i32 b) {
  return FirstBest(p, a, b, [](Pt u, Pt v) { return u.y > v.y; });
}
template <class Pt>
i32 FirstLeftmost(const Pt* p, i32 a, i32 b) {
  return FirstBest(p, a, b, [](Pt u, Pt v) { return u.x < v.x; });
}
template <class Pt>
i32 FirstRightmost(const Pt* p, i32 a, i32 b) {
  return FirstBest(p, a, b, [](Pt u, Pt v) { return u.x > v.x; });
}
// Scanning from b down to a, a later index keeps a tie.
template <class Pt>
i32 LastHighest(const Pt* p, i32 a, i32 b) {
  i32 best = b;
  for (i32 k = b - 1; k >= a; --k) {
    if (p[k].y < p[best].y) best = k;
  }
  return best;
}
// Local bottoms and tops of y (y grows downward); k needs both neighbours.
// A plateau counts at its last point.
inline bool IsBottom(const BytePoint* p, i32 k) { return p[k].y >= p[k - 1].y && p[k].y > p[k + 1].y; }
inline bool IsTop(const BytePoint* p, i32 k) { return p[k].y <= p[k - 1].y && p[k].y < p[k + 1].y; }
// The smallest y among p[a..b].
inline i32 MinY(const BytePoint* p, i32 a, i32 b) { return p[FirstHighest(p, a, b)].y; }

// A point found by a search, with its signed distance.
struct Found {
  bool ok;
  i32 idx;
  i32 dist;
};

using SlopeSearch = i32 (*)(const BytePoint*, u8, u8, const BytePoint*, u16, i16, u16*, u8*);

// A search over p[a..b] against the line through p[r] (or base) at angle.
inline Found Slope(SlopeSearch search, const BytePoint* p, i32 a, i32 b, i32 r, i32 angle, i32 s,
                   const BytePoint* base) {
  u16 d = 0;
  u8 i = 0;
  if (a < 0 || b < a) return {false, 0, 0};
  const BytePoint* ref = base != nullptr ? base : &p[r];
  if (!search(p, to_u8(a), to_u8(b), ref, to_u16(angle), to_i16(s), &d, &i)) return {false, 0, 0};
  return {true, i, to_i16(d)};
}

// The point of p[a..b] farthest off the line on side s.
inline Found Far(const BytePoint* p, i32 a, i32 b, i32 r, i32 angle, i32 s, const BytePoint* base = nullptr) {
  return Slope(GetMaxDistSlope, p, a, b, r, angle, s, base);
}

// ext(angle, side, a..b) measured from point 0; a when the search finds nothing.
inline i32 Ext(const BytePoint* p, i32 a, i32 b, i32 angle, i32 side) {
  const Found r = Far(p, a, b, 0, angle, side);
  return r.ok ? r.idx : a;
}
// A missing bow counts 0.
inline i32 Depth(Found f) { return f.ok ? f.dist : 0; }

// The first local extreme of the offset from the line.
inline Found Peak(const BytePoint* p, i32 a, i32 b, i32 r, i32 angle, i32 s, const BytePoint* base = nullptr) {
  return Slope(GetPeakIdxSlope, p, a, b, r, angle, s, base);
}

// The point strictly between a and b deepest off the chord p[a] -> p[b] on side s.
inline Found Bow(const BytePoint* p, i32 a, i32 b, i32 s) {
  u16 d = 0;
  u16 i = 0;
  if (!zelGetMaxCurvePointB(p, a, b, s, &i, &d)) return {false, 0, 0};
  return {true, i, d};
}

inline i32 Dir(const BytePoint* p, i32 i, i32 j) { return GetTwoPtAnglePreciseB(p[i], p[j]); }
inline i32 Dir5(const BytePoint* p, i32 i, i32 j) { return newGetTwoPtAngleB(p[i], p[j]); }
inline i32 Turn(const BytePoint* p, i32 i, i32 j, i32 k) { return newGetThreePtAngleB(p[i], p[j], p[k]); }
inline i32 Turn(const BytePoint* p, i32 k) { return Turn(p, k - 1, k, k + 1); }
inline i32 Cw(const BytePoint* p, i32 i, i32 j, i32 k) { return zelRecClockwiseB(p[i], p[j], p[k]); }

// The resampled first stroke as signed 16-bit points.
constexpr i32 kResampledPoints = 24;
struct Resampled24 {
  InkPoint q[kResampledPoints];
};

// False when the buffer does not hold a first stroke of 24 points: a rule
// must not read points that resampling did not write.
inline bool LoadResampled(const CvtData* d, Resampled24* out) {
  if (d == nullptr || d->nStrokes < 1 || d->strokes[0].nPts < kResampledPoints) return false;
  for (i32 k = 0; k < kResampledPoints; ++k) {
    out->q[k] = {to_i16(d->strokes[0].points[k].x), to_i16(d->strokes[0].points[k].y)};
  }
  return true;
}
