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

// The same-interval sample _udSampling as the lone-jamo rules read it; ok is
// false when its counts do not fit the record, and no rule then reads it.
struct SampleView {
  const BytePoint* p;
  i32 n;
  i32 strokes;
  const u8* starts;
  bool ok;
  // First point of stroke k; the point count past the last stroke.
  i32 ss(i32 k) const { return k < strokes ? starts[k] : n; }
};

inline SampleView Sampled() {
  const PREPDATA& s = _udSampling;
  SampleView v{PrepPoints(&s), s.nPoints, s.nStrokes, s.strokeStart, false};
  if (v.strokes < 1 || v.strokes > kPrepMaxStrokes || v.n < 1 || v.n > kPrepMaxPoints) return v;
  for (i32 k = 0; k < v.strokes; ++k)
    if (v.starts[k] >= v.n || (k > 0 && v.starts[k] <= v.starts[k - 1])) return v;
  v.ok = v.starts[0] == 0;
  return v;
}

// Box of points first..end-1.
inline InkRect BoxOf(const BytePoint* p, i32 first, i32 end) {
  InkRect r{};
  PREP_GetBoundingRectangleB(p, first, end, &r);
  return r;
}
// Larger side of a box, ends included.
inline i32 LargerSide(const InkRect& r) {
  const i32 w = r.right + 1 - r.left, h = r.bottom + 1 - r.top;
  return w > h ? w : h;
}
// Slope of the chord f -> l as rise per 100 run; 2 when the chord is upright or
// steeper than 45 degrees, 1 when it is flatter.
template <class Pt>
i16 FlatOrSteep(Pt f, Pt l) {
  if (l.x == f.x) return 2;
  return abs_i32((l.y - f.y) * 100 / (l.x - f.x)) > 99 ? 2 : 1;
}
