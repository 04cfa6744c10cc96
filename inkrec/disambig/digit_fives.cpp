// Rules over the digits with an open bow: '5' against '3', '7' and '9',
// '9' against '3', and the confirmation of a '2'.
#include "core/shape_measures.h"
#include "disambig/digits.h"
#include "disambig/fet_notation.h"

using fetn::Pts;

i32 pair_37_from_5_1(FetStroke* f) {
  const Pts p(f[0]);
  return abs_i32(p.y(2) - p.y(0)) > 11 ? '3' : '5';
}

i32 pair_37_from_5_2(FetStroke* f) {
  const Pts p(f[0]);
  const i32 s1 = f[1].xy[0].x;
  // A bar that starts nearer the end of the first stroke finishes a '7'.
  return abs_i32(p.x(0) - s1) > abs_i32(p.x(11) - s1) ? '7' : '5';
}

i32 pair_9_from_5_2(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  if (f[0].topIdx == 0) return '5';
  const Pts p(f[0]);
  i32 k = 10;
  for (i32 j = 6; j <= 9; ++j) {
    // k becomes the first point from 6 on whose next step goes down more than it goes right; with
    // none up to 9, point 10 stands.
    if (p.x(j + 1) - p.x(j) < p.y(j + 1) - p.y(j)) {
      k = j;
      break;
    }
  }
  if (p.y(k) - p.y(k - 1) > 1) return '5';
  if (p.y(0) - f[0].minY <= p.y(k) - p.y(0)) return '5';
  return '9';
}

i32 pair_5_from_9_2(FetStroke* f) {
  const Pts p(f[0]);
  i32 m = 2;
  i32 dm = p.len(0, 2);
  for (i32 k = 3; k <= 7; ++k) {
    const i32 d = p.len(0, k);
    if (d < dm) {
      m = k;
      dm = d;
    }
  }
  // dm is the closest the stroke comes back to its start over points 2 to 7, so it tells how open
  // the head is. A wide gap needs a nearly straight joint at point 1 to make a '5'; a gap from 16
  // up can still do so when the steps into and out of m both run in quadrant 4.
  if (dm > 25 && p.inner(1) > 149) return '5';
  const i32 q1 = GetQuadrantInfo(static_cast<u32>(p.dir5(m, m + 1)));
  const i32 q2 = GetQuadrantInfo(static_cast<u32>(p.dir5(m - 1, m)));
  return q1 == 4 && q2 == 4 && dm >= 16 ? '5' : '9';
}

i32 pair_9_from_3_1(FetStroke* f) {
  u16 clockwise = 0;
  const bool round = Pts(f[0]).circ(0, 4, 2, &clockwise);
  return round && clockwise == 0 ? '9' : '3';
}

i32 confirm_number_2(FetStroke* f) { return Pts(f[0]).cw16(2, 3, 4) < 0 ? 0 : '2'; }
