// The measures the kana discriminators are written in: bulges against a
// chord, extreme points against a sloped line, index searches, all over the
// 12 feature points of one stroke.
#pragma once
#include "core/features.h"
#include "core/geometry.h"
#include "core/shape_measures.h"
#include "core/types.h"

namespace kana {

struct Bulge {
  bool found;
  i32 idx;
  i32 dist;
};

// Deepest point strictly between a and b left (L) or right (R) of the chord.
inline Bulge Side(const FetStroke& f, i32 a, i32 b, i32 side) {
  if (a < 0 || b > 11 || a >= b) return {false, 0, 0};
  u16 i = 0, d = 0;
  if (!zelGetMaxCurvePointB(f.xy, a, b, side, &i, &d)) return {false, 0, 0};
  return {true, i, d};
}
inline Bulge L(const FetStroke& f, i32 a, i32 b) { return Side(f, a, b, 1); }
inline Bulge R(const FetStroke& f, i32 a, i32 b) { return Side(f, a, b, 0); }
// Distance of a bulge, 0 when none.
inline i32 Depth(const Bulge& b) { return b.found ? b.dist : 0; }

// Point of a..b with the largest (max) or smallest offset from the line
// through point ref at angle theta; a when the range is empty.
inline i32 E(const FetStroke& f, i32 a, i32 b, i32 theta, bool max, i32 ref = 0) {
  if (a < 0) a = 0;
  if (b > 11) b = 11;
  if (a > b || ref < 0 || ref > 11) return a < 0 ? 0 : (a > 11 ? 11 : a);
  u16 d = 0;
  u8 i = static_cast<u8>(a);
  if (!GetMaxDistSlope(f.xy, static_cast<u8>(a), static_cast<u8>(b), &f.xy[ref], static_cast<u16>(theta), max ? 1 : 0,
                       &d, &i)) {
    return a;
  }
  return i > 11 ? a : i;
}

// First local extreme strictly between a and b, or -1.
inline i32 Peak(const FetStroke& f, i32 a, i32 b, i32 theta, bool max, i32 ref = 0) {
  if (a < 0 || b > 11 || b - a < 2) return -1;
  u16 d = 0;
  u8 i = 0xFF;
  if (!GetPeakIdxSlope(f.xy, static_cast<u8>(a), static_cast<u8>(b), &f.xy[ref], static_cast<u16>(theta), max ? 1 : 0,
                       &d, &i)) {
    return -1;
  }
  return i > 11 ? -1 : i;
}

// Index of the smallest or largest coordinate over a..b-1, the first on
// ties; a when the range is empty.
inline i32 Pick(const FetStroke& f, i32 a, i32 b, i32 (*get)(BytePoint), bool max) {
  if (a < 0) a = 0;
  if (b > 12) b = 12;
  i32 best = a < 12 ? a : 11;
  for (i32 i = a; i < b; ++i) {
    const i32 v = get(f.xy[i]), w = get(f.xy[best]);
    if (max ? v > w : v < w) best = i;
  }
  return best;
}
inline i32 X(BytePoint p) { return p.x; }
inline i32 Y(BytePoint p) { return p.y; }
inline i32 MinX(const FetStroke& f, i32 a, i32 b) { return Pick(f, a, b, X, false); }
inline i32 MaxX(const FetStroke& f, i32 a, i32 b) { return Pick(f, a, b, X, true); }
inline i32 MinY(const FetStroke& f, i32 a, i32 b) { return Pick(f, a, b, Y, false); }
inline i32 MaxY(const FetStroke& f, i32 a, i32 b) { return Pick(f, a, b, Y, true); }

inline i32 D(BytePoint p, BytePoint q) { return newGetPointDistB(p, q); }
inline i32 Ang5(BytePoint p, BytePoint q) { return newGetTwoPtAngleB(p, q); }
inline i32 Turn(BytePoint a, BytePoint b, BytePoint c) { return newGetThreePtAngleB(a, b, c); }

// First crossing of a segment a[i]a[i+1] (i from i0 to i1, outer) with a
// segment b[j]b[j+1] (j from j0 to j1, inner); false when none.
inline bool FirstCross(const FetStroke& a, i32 i0, i32 i1, const FetStroke& b, i32 j0, i32 j1, BytePoint* P,
                       i32* iAt = nullptr, i32* jAt = nullptr) {
  if (i0 < 0) i0 = 0;
  if (j0 < 0) j0 = 0;
  for (i32 i = i0; i <= i1 && i < 11; ++i) {
    for (i32 j = j0; j <= j1 && j < 11; ++j) {
      if (zelGetIntersectPt(a.xy[i], a.xy[i + 1], b.xy[j], b.xy[j + 1], P)) {
        if (iAt != nullptr) *iAt = i;
        if (jAt != nullptr) *jAt = j;
        return true;
      }
    }
  }
  return false;
}
inline i32 Ang(BytePoint p, BytePoint q) { return GetTwoPtAnglePreciseB(p, q); }
inline i32 Cw(BytePoint p, BytePoint q, BytePoint r) { return zelRecClockwiseB(p, q, r); }

}  // namespace kana
