// Small hooks at stroke ends: a short first or last leg that folds back
// sharply is a pen landing or lifting, not part of the shape.
#include "core/int_math.h"
#include "hangul/pair_angle.h"
#include "hangul/prep.h"

namespace {

i32 CityLength(const u8 a[2], const u8 b[2]) { return abs_i32(a[0] - b[0]) + abs_i32(a[1] - b[1]); }

bool Between(i32 v, i32 lo, i32 hi) { return v >= lo && v <= hi; }

}  // namespace

// Tests whether the leg p0-p1 is a landing hook before p1-p2. The turn it must make depends on the
// direction a2 of the leg that stays.
i16 PREP_RemoveStartHook(const u8 p0[2], const u8 p1[2], const u8 p2[2]) {
  if (!p0 || !p1 || !p2) return 0;
  const i32 l1 = CityLength(p0, p1), l2 = CityLength(p1, p2);
  // The second condition is the tighter one: with l2 = 20 the first leg may be at most 8 long.
  if (!(2 * l1 <= l2 && 5 * l1 <= 2 * l2)) return 0;
  const i32 a1 = PAIR_TwoPtAngle(p0, p1, 1), a2 = PAIR_TwoPtAngle(p1, p2, 1);
  const i32 t = PAIR_ThreePtAngleB(p0, p1, p2);
  bool hook;
  if (Between(a2, 191, 314)) {
    if (Between(a2 - a1, 1, 180))
      hook = t > 140;
    else if (l2 > 8 * l1)
      hook = abs_i32(t) > 150;
    else
      hook = abs_i32(t) > 170;
  } else if (Between(a2, 90, 190)) {
    hook = t > 160 || t < -145;
  } else if (Between(a2, 46, 89)) {
    hook = t > 175;
  } else if (Between(a2, 11, 45)) {
    hook = t < -140 || t > 175;
  } else {
    hook = t < -140 || t > 170;
  }
  return hook ? 1 : 0;
}

// Mirror of the start test: the direction of the leg before the hook picks the limits. With lp =
// 20 a last leg up to 10 is considered, but only up to 8 counts as shortLast, which most limits
// require.
i16 PREP_RemoveEndHook(const u8 q0[2], const u8 q1[2], const u8 q2[2], i32 nPoints) {
  if (!q0 || !q1 || !q2) return 0;
  const i32 lp = CityLength(q0, q1), ll = CityLength(q1, q2);
  if (!(2 * ll <= lp)) return 0;
  const i32 a = PAIR_TwoPtAngle(q0, q1, 1);
  const i32 t = PAIR_ThreePtAngleB(q0, q1, q2);
  const bool shortLast = 5 * ll <= 2 * lp;
  bool hook;
  if (a <= 45 || a >= 315) {
    if (lp > 7 * ll && t > 150)
      hook = true;
    else if (!shortLast)
      hook = false;
    else
      hook = (nPoints == 3 && t > 165) || abs_i32(t) > 170;
  } else if (a <= 190) {
    hook = shortLast && (t > 155 || t < -140);
  } else if (a <= 239) {
    hook = t < -155 || (shortLast && t > 165);
  } else {
    hook = t < -135 || (shortLast && t > 170);
  }
  return hook ? 1 : 0;
}

void PREP_RemoveHook(PREPDATA* rec) {
  if (!rec || rec->nStrokes > kPrepMaxStrokes) return;
  // All bounds are checked before anything moves, so a bad record is left untouched.
  for (i32 s = 0; s < rec->nStrokes; ++s) {
    if (rec->strokeStart[s + 1] < rec->strokeStart[s] || rec->strokeStart[s + 1] > kPrepMaxPoints) return;
  }
  i32 j = 0;
  for (i32 s = 0; s < rec->nStrokes; ++s) {
    const i32 first = rec->strokeStart[s], end = rec->strokeStart[s + 1];
    const i32 n = end - first;
    i32 keepFrom = first, keepEnd = end;
    if (n >= 3) {
      const bool startHook = PREP_RemoveStartHook(rec->xy[first], rec->xy[first + 1], rec->xy[first + 2]);
      if (startHook) keepFrom = first + 1;
      // A three-point stroke that lost its start skips the end test, so such strokes keep at least
      // two points.
      if (!(startHook && n == 3) && PREP_RemoveEndHook(rec->xy[end - 3], rec->xy[end - 2], rec->xy[end - 1], n))
        keepEnd = end - 1;
    }
    // Compacts in place: j never passes k, and only this stroke's start is overwritten, so the
    // next stroke still reads its old bounds.
    rec->strokeStart[s] = to_u8(j);
    for (i32 k = keepFrom; k < keepEnd; ++k, ++j) {
      rec->xy[j][0] = rec->xy[k][0];
      rec->xy[j][1] = rec->xy[k][1];
      rec->sourceIndex[j] = rec->sourceIndex[k];
    }
  }
  rec->strokeStart[rec->nStrokes] = to_u8(j);
  rec->nPoints = to_u8(j);
}
