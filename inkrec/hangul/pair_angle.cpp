/*
 * Turns pairs and triples of points into directions and turns, and stretches square-normalised
 * samples back to their written proportions. One template computes a direction for either
 * coordinate width, and the kind argument selects how the untyped pointers are read. Turns and arm
 * angles are differences of two such directions. The two restore functions share one in-place
 * routine.
 */
#include "hangul/pair_angle.h"

#include "core/geometry.h"
#include "core/geometry_tables.h"
#include "core/int_math.h"

namespace {

template <class T>
i16 Angle(const T* a, const T* b) {
  const i16 dx = to_i16(b[0] - a[0]);
  const i16 dy = to_i16(a[1] - b[1]);
  if (dx == 0) return dy > 0 ? 90 : 270;
  // Unsigned slope in hundredths. The count of tangent entries it reaches, at most 18, gives 0 to
  // 90 degrees, and the signs then pick the quadrant.
  const i32 t = abs_i32(dy * 100 / dx);
  i32 i = 0;
  while (i < 18 && _nTan[i] <= t) ++i;
  const i16 d = to_i16(5 * i);
  if (dy >= 0) return dx > 0 ? d : to_i16(180 - d);
  return dx < 0 ? to_i16(180 + d) : to_i16(360 - d);
}

template <class T>
i16 Turn(const T* a, const T* b, const T* c, i16 kind) {
  if ((a[0] == b[0] && a[1] == b[1]) || (b[0] == c[0] && b[1] == c[1])) return 0;
  const i16 e = to_i16(PAIR_TwoPtAngle(b, c, kind) - PAIR_TwoPtAngle(a, b, kind));
  // Both folds answer positive: 270 and -270 each become 90.
  if (e > 180) return to_i16(360 - e);
  if (e < -180) return to_i16(e + 360);
  return e;
}

// The inner division first, both truncating.
i32 Rescale(i32 v, i32 full, i32 extent, i32 m1, i32 m0) { return m1 * (v * full / extent) / m0; }

template <class T, class P>
void Restore(T points[][2], i16 n, const InkRect* box, void (*boxOf)(const P*, i32, i32, InkRect*)) {
  if (!points || !box || n <= 0) return;
  const i32 w0 = box->right + 1 - box->left, h0 = box->bottom + 1 - box->top;
  const i32 m0 = w0 > h0 ? w0 : h0;
  InkRect r;
  // Measured before the loop, which overwrites these points.
  boxOf(reinterpret_cast<const P*>(points), 0, n, &r);
  const i32 rw = r.right + 1 - r.left, rh = r.bottom + 1 - r.top;
  const i32 m1 = rw > rh ? rw : rh;
  // A box turned inside out by the caller would divide by zero.
  if (m0 <= 0 || rw <= 0 || rh <= 0) return;
  // Scales about 0,0, not the box corner. For a 72 x 72 sample of a 200 x 100 box, y 40 gives 40 *
  // 100 / 72 = 55, then 72 * 55 / 200 = 19.
  for (i32 k = 0; k < n; ++k) {
    points[k][0] = static_cast<T>(Rescale(points[k][0], w0, rw, m1, m0));
    points[k][1] = static_cast<T>(Rescale(points[k][1], h0, rh, m1, m0));
  }
}

}  // namespace

i16 PAIR_TwoPtAngle(const void* a, const void* b, i16 kind) {
  if (!a || !b) return 270;
  if (kind == 1) return Angle(static_cast<const u8*>(a), static_cast<const u8*>(b));
  if (kind == 2) return Angle(static_cast<const u16*>(a), static_cast<const u16*>(b));
  return 270;
}

i16 PAIR_ThreePtAngle(const u16 a[2], const u16 b[2], const u16 c[2]) { return Turn(a, b, c, 2); }
i16 PAIR_ThreePtAngleB(const u8 a[2], const u8 b[2], const u8 c[2]) { return Turn(a, b, c, 1); }

i16 PAIR_DirectionAngle(const u8 a[2], const u8 b[2], const u8 c[2]) {
  const i16 e = to_i16(PAIR_TwoPtAngle(c, b, 1) - PAIR_TwoPtAngle(a, b, 1));
  return e < 0 ? to_i16(e + 360) : e;
}

void RestoreOrgXYScaleB(u8 points[][2], i16 n, const InkRect* box) {
  Restore<u8, BytePoint>(points, n, box, PREP_GetBoundingRectangleB);
}

void RestoreOrgXYScale(i16 points[][2], i16 n, const InkRect* box) {
  Restore<i16, InkPoint>(points, n, box, PREP_GetBoundingRectangle);
}
