// Directions and turns.
#include "core/geometry.h"
#include "core/geometry_tables.h"
#include "core/int_math.h"

namespace {

// Quadrant rule shared by both quantisers; a is the angle to the x axis.
i32 PlaceInQuadrant(i32 a, i32 dx, i32 dy) {
  // Callers deal with dx == 0 first. With a = 30 and both deltas negative the answer is 210; a = 0
  // with dy below zero and dx above gives 360, not 0.
  if (dy >= 0) return dx > 0 ? a : 180 - a;
  return dx < 0 ? a + 180 : 360 - a;
}

template <class P>
i32 TwoPtAngle(P p0, P p1) {
  const i32 dx = to_i16(p1.x - p0.x);
  const i32 dy = to_i16(p0.y - p1.y);
  if (dx == 0) {
    if (dy == 0) return 0;
    return dy > 0 ? 90 : 270;
  }
  const u16 t = clamp_u16(abs_i32(dy) * 100 / abs_i32(dx));
  return PlaceInQuadrant(newGetTanAng(t), dx, dy);
}

template <class P>
i16 ThreePtAngle(P a, P b, P c) {
  // A repeated point has no direction, so it counts as no turn.
  if ((a.x == b.x && a.y == b.y) || (b.x == c.x && b.y == c.y)) return 0;
  // The raw difference can pass half a circle: from 350 to 10 it is -340, which folds to a left
  // turn of 20.
  const i16 d = to_i16(TwoPtAngle(b, c) - TwoPtAngle(a, b));
  if (d > 180) return to_i16(d - 360);
  if (d < -180) return to_i16(d + 360);
  return d;
}

}  // namespace

i32 newGetTanAng(i32 t) {
  for (i32 k = 0; k < 18; ++k) {
    if (t < _nTan[k]) return 5 * k;
  }
  return 90;
}

i32 newGetTwoPtAngle(InkPoint p0, InkPoint p1) { return TwoPtAngle(p0, p1); }
i32 newGetTwoPtAngleB(BytePoint p0, BytePoint p1) { return TwoPtAngle(p0, p1); }

u16 GetTwoPtAnglePreciseB(BytePoint p0, BytePoint p1) {
  const i32 dx = p1.x - p0.x;
  const i32 dy = p0.y - p1.y;
  if (dx == 0) {
    if (dy == 0) return 0;
    return dy > 0 ? 90 : 270;
  }
  if (dy == 0) return dx < 0 ? 180 : 0;
  const i32 t = abs_i32(dy) * 100 / abs_i32(dx);
  // GetAngleOfTan stops at 45, so for a steeper line the ratio is inverted and b is measured from
  // the vertical: b = 20 gives 70 up to the right and 250 down to the left.
  if (t <= 100) return static_cast<u16>(PlaceInQuadrant(static_cast<i32>(GetAngleOfTan(t)), dx, dy));
  const i32 b = static_cast<i32>(GetAngleOfTan(static_cast<u32>(abs_i32(dx) * 100 / abs_i32(dy))));
  if (dy >= 0) return static_cast<u16>(dx > 0 ? 90 - b : 90 + b);
  return static_cast<u16>(dx < 0 ? 270 - b : 270 + b);
}

i16 newGetThreePtAngle(InkPoint a, InkPoint b, InkPoint c) { return ThreePtAngle(a, b, c); }
i16 newGetThreePtAngleB(BytePoint a, BytePoint b, BytePoint c) { return ThreePtAngle(a, b, c); }

i32 GetQuadrantInfo(u32 angle) {
  if (angle < 90) return 1;
  if (angle < 180) return 2;
  if (angle < 270) return 3;
  return 4;
}

// The angle to the nearest axis: 130 gives 40, 200 gives 20. Anything from 360 up gives 0.
u32 FoldAngleTo45(u32 a) {
  if (a < 45) return a;
  if (a < 90) return 90 - a;
  if (a < 135) return a - 90;
  if (a < 180) return 180 - a;
  if (a < 225) return a - 180;
  if (a < 270) return 270 - a;
  if (a < 315) return a - 270;
  if (a < 360) return 360 - a;
  return 0;
}

i32 GetTanOfAngle(u32 angle, i16* out) {
  if (!out || angle >= 360) return 0;
  // For a steep angle this is the change in x per unit of y, because of the folding: 60 reads the
  // entry for 30. The sign is negative in the first and third quadrants since y grows downward.
  // Callers must therefore pair it with the x or the y offset according to steepness.
  i16 t = _ucTanDeg[FoldAngleTo45(angle)];
  if (angle < 90 || (angle >= 180 && angle < 270)) t = to_i16(-t);
  *out = t;
  return 1;
}

u32 GetAngleOfTan(u32 t) {
  // Rounds up to the first degree whose entry reaches t.
  for (u32 k = 0; k <= 45; ++k) {
    if (_ucTanDeg[k] >= t) return k;
  }
  return 45;
}
