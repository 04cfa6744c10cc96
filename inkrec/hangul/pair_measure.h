// Point searches of the consonant pair rules over a jaso sample (bytes) or
// the normalised ink (16-bit points).
#pragma once
#include "core/geometry.h"
#include "core/ink.h"
#include "core/int_math.h"
#include "core/shape_measures.h"
#include "disambig/ink_points.h"
#include "hangul/pair_angle.h"
#include "hangul/prep.h"

inline const BytePoint* SamplePoints(const JASOSAMPLE* t) { return reinterpret_cast<const BytePoint*>(t->xy); }
inline const BytePoint* PrepPoints(const PREPDATA* q) { return reinterpret_cast<const BytePoint*>(q->xy); }

// The point of p[a..b] farthest off the line through *r at angle; side 1
// the largest offset, 0 the smallest.
inline Found Far16(const InkPoint* p, i32 a, i32 b, const InkPoint* r, i32 angle, i32 side) {
  u16 d = 0;
  u16 i = 0;
  if (a < 0 || b < a || !GetMaxDistSlope16(p, to_u16(a), to_u16(b), r, to_u16(angle), to_i16(side), &d, &i))
    return {false, 0, 0};
  return {true, i, d};
}

inline BytePoint AsBytes(InkPoint p) { return {static_cast<u8>(p.x), static_cast<u8>(p.y)}; }
inline i32 Manhattan(InkPoint a, InkPoint b) { return abs_i32(a.x - b.x) + abs_i32(a.y - b.y); }
