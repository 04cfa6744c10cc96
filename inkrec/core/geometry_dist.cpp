// Lengths, offsets from lines, orientation and crossings.
#include "core/geometry.h"
#include "core/geometry_tables.h"
#include "core/int_math.h"

namespace {

template <class P>
u16 PointDist(P p0, P p1) {
  // The longer leg is divided by the cosine of its angle, which is snapped to 5 degrees, so the
  // length is approximate. Above 45 degrees dy and the complement are used: 60 gives k = 12 and
  // reads entry 6, which keeps the divisor away from the small cosines near 90.
  const i32 dx = abs_i32(p0.x - p1.x);
  const i32 dy = abs_i32(p0.y - p1.y);
  if (dx == 0) return to_u16(dy);
  if (dy == 0) return to_u16(dx);
  const u16 t = clamp_u16(dy * 100 / dx);
  const i32 k = newGetTanAng(t) / 5;
  if (5 * k > 45) return to_u16(dy * 100 / _cCos[18 - k]);
  return to_u16(dx * 100 / _cCos[k]);
}

// 64 bits: on ink points each product reaches 65535 squared; the result is
// clamped into 16 bits.
template <class P>
i16 Clockwise(P a, P b, P c) {
  // Positive means clockwise on the screen: (0, 0), (10, 0), (10, 10) gives 100. Clamping
  // preserves the sign, where plain truncation would turn 65536 into 0, a false straight line.
  const i64 v = i64{c.y - a.y} * (b.x - a.x) - i64{c.x - a.x} * (b.y - a.y);
  return static_cast<i16>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

bool Steep(u32 angle) { return (angle >= 45 && angle < 135) || (angle >= 225 && angle < 315); }

i32 Sign(i32 v) { return (v > 0) - (v < 0); }

}  // namespace

u16 newGetPointDist(InkPoint p0, InkPoint p1) { return PointDist(p0, p1); }
u16 newGetPointDistB(BytePoint p0, BytePoint p1) { return PointDist(p0, p1); }

// Square root rounded down, found one binary digit at a time with bit running through powers of
// four. For 10, bit starts at 4, root becomes 4 and then 3, and 1 is left over.
u32 zelSqrtl(u32 x) {
  if (x < 2) return x;
  u32 root = 0;
  u32 bit = 1u << 30;
  while (bit > x) bit >>= 2;
  while (bit != 0) {
    if (x >= root + bit) {
      x -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}

// Horizontal offset of Q from the line through P, times 100, positive to the right; t is the
// change in x per unit of y in hundredths. A t beyond 199 answers 32767. On the 0..100 grid the
// value stays within 100 * 100 + 100 * 199 = 29900, which fits 16 bits.
i16 zelGetXDist(i32 t, BytePoint P, BytePoint Q) {
  if (abs_i32(t) > 199) return 32767;
  return to_i16((Q.x - P.x) * 100 - (Q.y - P.y) * t);
}

// The vertical counterpart, positive when Q lies above the line. At 45 degrees t is negative: with
// t = -100, P (0, 100) and Q (50, 50) give 5000 - 5000 = 0.
i16 zelGetYDist(i32 t, BytePoint P, BytePoint Q) {
  if (abs_i32(t) > 199) return 32767;
  return to_i16((P.y - Q.y) * 100 + (Q.x - P.x) * t);
}

i16 zelGetXDist16(i32 t, InkPoint P, InkPoint Q) {
  if (abs_i32(t) > 199) return 32767;
  // Ink coordinates can exceed 16 bits here, so the offset is clamped and keeps its sign.
  return clamp_i16((Q.x - P.x) * 100 - (Q.y - P.y) * t);
}

i16 zelGetYDist16(i32 t, InkPoint P, InkPoint Q) {
  if (abs_i32(t) > 199) return 32767;
  return clamp_i16((P.y - Q.y) * 100 + (Q.x - P.x) * t);
}

i16 GetPtLineDist(u32 angle, const BytePoint* P, const BytePoint* Q) {
  if (!P || !Q || angle >= 360) return 0;
  i16 t = 0;
  GetTanOfAngle(angle, &t);
  const i32 v = Steep(angle) ? zelGetXDist(t, *P, *Q) : zelGetYDist(t, *P, *Q);
  // The cosine turns an offset along an axis into a perpendicular one. The first division drops
  // the fraction, so 1990 counts as 19 units; the sign is kept.
  return to_i16(v / 100 * _ucCosDeg[FoldAngleTo45(angle)] / 100);
}

i16 zelGetXDistSlope(InkPoint a, InkPoint b) {
  // A level line answers 0, the same as a vertical one.
  if (a.y == b.y) return 0;
  return to_i16((b.x - a.x) * 100 / (b.y - a.y));
}

i16 zelRecClockwise(InkPoint a, InkPoint b, InkPoint c) { return Clockwise(a, b, c); }
i16 zelRecClockwiseB(BytePoint a, BytePoint b, BytePoint c) { return Clockwise(a, b, c); }

// Tests only the box spanned by a and b; zelIsCrossing asks it once the orientation is 0, when p
// is known to be on the line.
i32 zelIsInSection(BytePoint a, BytePoint b, BytePoint p) {
  const u8 x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
  const u8 y0 = a.y < b.y ? a.y : b.y, y1 = a.y < b.y ? b.y : a.y;
  return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

i32 zelIsCrossing(BytePoint a, BytePoint b, BytePoint c, BytePoint d) {
  const i32 d1 = zelRecClockwiseB(c, d, a);
  const i32 d2 = zelRecClockwiseB(c, d, b);
  const i32 d3 = zelRecClockwiseB(a, b, c);
  const i32 d4 = zelRecClockwiseB(a, b, d);
  // Strictly opposite signs on both segments mean a true crossing. The zero cases below add
  // touching ends and overlap along one line.
  if (Sign(d1) * Sign(d2) < 0 && Sign(d3) * Sign(d4) < 0) return 1;
  if (d1 == 0 && zelIsInSection(c, d, a)) return 1;
  if (d2 == 0 && zelIsInSection(c, d, b)) return 1;
  if (d3 == 0 && zelIsInSection(a, b, c)) return 1;
  if (d4 == 0 && zelIsInSection(a, b, d)) return 1;
  return 0;
}

i32 zelGetIntersectPt(BytePoint p0, BytePoint p1, BytePoint q0, BytePoint q1, BytePoint* out) {
  const i32 den = to_i16((q1.y - q0.y) * (p1.x - p0.x) - (q1.x - q0.x) * (p1.y - p0.y));
  // Parallel segments answer 0, even when they overlap.
  if (den == 0) return 0;
  const i32 A = to_i16((q1.x - q0.x) * (p0.y - q0.y) - (q1.y - q0.y) * (p0.x - q0.x));
  const i32 B = to_i16((p1.x - p0.x) * (p0.y - q0.y) - (p1.y - p0.y) * (p0.x - q0.x));
  // Positions along each segment in percent. For (0, 0)-(100, 100) and (0, 100)-(100, 0), den is
  // -20000 and A is -10000, so ta is 50 and the point is (50, 50).
  const i32 ta = A * 100 / den;
  const i32 tb = B * 100 / den;
  if (ta < 0 || ta > 100 || tb < 0 || tb > 100) return 0;
  out->x = to_u8(p0.x + (p1.x - p0.x) * ta / 100);
  out->y = to_u8(p0.y + (p1.y - p0.y) * ta / 100);
  return 1;
}

// s is read as a segment from (left, top) to (right, bottom), ordered so that top holds the larger
// y. It is sampled at each whole x short of right, with a whole-number slope: a drop of 20 over 8
// steps by -2.
i32 zelRectInRect(const InkRect* r, InkRect* s) {
  if (s->left > s->right) {
    const i16 t = s->left;
    s->left = s->right;
    s->right = t;
  }
  if (s->top < s->bottom) {
    const i16 t = s->top;
    s->top = s->bottom;
    s->bottom = t;
  }
  if (s->left == s->right) return 0;
  const i32 slope = (s->bottom - s->top) / (s->right - s->left);
  for (i32 x = s->left; x < s->right; ++x) {
    const i32 y = s->top + slope * (x - s->left);
    if (x >= r->left && x <= r->right && y >= r->top && y <= r->bottom) return 1;
  }
  return 0;
}
