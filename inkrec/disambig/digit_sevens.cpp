// Rules that tell a '7' from a '1', a '3' and a '9'.
#include "core/shape_measures.h"
#include "disambig/digits.h"
#include "disambig/fet_notation.h"

using fetn::Pts;

namespace {

bool Within(i32 v, i32 lo, i32 hi) { return v >= lo && v <= hi; }

}  // namespace

// Finds the first step S from point 1 on that does not head down, then the next downward turn E. A
// sharp peak at E close above the start suggests the flag of a '1'. Directions above 179 point
// downward.
i32 pair_1_from_7_8(FetStroke* f) {
  const Pts p(f[0]);
  i32 S = 0;
  for (i32 k = 1; k <= 5 && S == 0; ++k) {
    if (p.dir5(k, k + 1) <= 179) S = k;
  }
  if (S == 0) return '7';
  i32 prev = p.dir5(S, S + 1);
  i32 E = 11;
  // If no step up to 7 turns down, s keeps 360 and fails every sharpness test. Only an early S can
  // then give '1'.
  i32 s = 360;
  bool sharp = false;
  for (i32 j = S + 1; j <= 7; ++j) {
    const i32 d = p.dir5(j, j + 1);
    const i32 diff = abs_i32(d - prev);
    prev = d;
    // A turn back to a level stroke is the bar of a '7'.
    if (diff > 19 && diff <= 179 && d <= 39) return '7';
    if (d > 179) {
      E = j;
      s = p.inner(j);
      sharp = s <= 49;
      break;
    }
  }
  const i32 a = p.dir5(0, S);
  if (a <= 249 && sharp && abs_i32(p.x(E) - p.x(0)) <= 29) return '1';
  if (a <= 179 && S == 1) return '1';
  return s <= 34 ? '1' : '7';
}

// Takes the sharpest corner C among points 2 to 6 as the tip of the flag, then weighs the flag's
// slope a1 against the steepness of the stem below.
i32 pair_1_from_7_4(FetStroke* f) {
  const Pts p(f[0]);
  const fetn::Found corner = p.minang(2, 6);
  const i32 C = corner.index;
  const i32 m1 = corner.value;
  const fetn::Found before = p.minang(1, C);
  // A near right angle before the tip is a small hook, so the flag is measured from there rather
  // than from the start.
  const i32 C0 = Within(before.value, 81, 99) ? before.index : 0;
  const i32 a1 = p.dir5(C0, C);
  i32 mn = 360;
  // C is at most 6, so at least points 8 to 11 are compared and mn is always set.
  for (i32 k = C + 2; k <= 11; ++k) {
    const i32 d = p.dir5(C, k);
    mn = d < mn ? d : mn;
  }
  const i32 a2 = p.dir5(C, 11);
  const i32 a3 = p.dir5(C + 1, 11);
  if (m1 > 119) return '7';
  if (Within(a1, 31, 89) && Within(a2 > a3 ? a2 : a3, 266, 279)) return '1';
  if (Within(a1, 16, 89) && Within(mn, 266, 279)) return '1';
  // The flatter the flag, the steeper the stem has to be: from 16 degrees a stem direction of 246
  // is enough, from 6 degrees it takes 260.
  const bool band = (Within(a1, 16, 89) && mn >= 246) || (Within(a1, 6, 89) && mn >= 260);
  if (m1 <= 34) return Within(a1, 26, 89) || band ? '1' : '7';
  if (m1 <= 54) return band ? '1' : '7';
  if (m1 > 74) return '7';
  // For corners of 55 to 74 the limits tighten. With a1 = 12, mn = 261 gives '1' and mn = 258
  // gives '7'.
  return (Within(a1, 16, 89) && mn >= 256) || (Within(a1, 11, 89) && mn >= 260) ? '1' : '7';
}

// Looks for a rising hook followed by a level bar. Directions 90, 10 and 350 give c1 = 1 and c2 =
// 2, hence '7'; without two such bar steps, pair_1_from_7_4 decides.
i32 pair_1_from_7_10(FetStroke* f) {
  const Pts p(f[0]);
  i32 c1 = 0;
  i32 c2 = 0;
  for (i32 k = 0; k <= 5; ++k) {
    const i32 d = p.dir5(k, k + 1);
    if (d >= 60 && d <= 150) ++c1;
    if (c1 >= 1 && (d <= 44 || d >= 316)) ++c2;
  }
  if (c2 > 1 && c1 > 0) return '7';
  return pair_1_from_7_4(f);
}

i32 pair_3_from_7_2(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const Pts p(f[0]);
  const i32 t = f[0].topIdx;
  const i32 b = f[0].botIdx;
  if (t >= b || t > 10) return '7';
  // Left, then right, then left again: the two bows of a '3'.
  i32 N = -1;
  i32 A = -1;
  i32 L = -1;
  for (i32 j = t; j < b && j <= 10 && L < 0; ++j) {
    const i32 dx = p.x(j + 1) - p.x(j);
    if (N < 0) {
      if (j >= 1 && dx < 0) N = j;
    } else if (A < 0) {
      if (dx > 0) A = j;
    } else if (dx < 0) {
      L = j;
    }
  }
  if (L < 0) return '7';
  // When both early turns fall within the first four points, they belong to the start of the bar
  // and not to a waist.
  if (N <= 3 && A <= 3) return '7';
  const i32 dx = p.x(A + 1) - p.x(A);
  const i32 dy = p.y(A + 1) - p.y(A);
  if (dx > dy) return '3';
  if (dx < 5) return '7';
  // A is at least 2, because N starts at 1 and A comes later, so the point before it exists. The
  // waist must be entered by a leftward move of 5 or more.
  if (p.x(A - 1) - p.x(A) < 5) return '7';
  return '3';
}

i32 pair_9_from_7_1(FetStroke* f) {
  const Pts p(f[0]);
  const i32 L = p.leftmost(0, 5);
  // Where the stroke crosses the line y = 25 going down and going up.
  constexpr i32 kLine = 25;
  i32 D = 0;
  i32 U = 0;
  i32 xD = 0;
  i32 xU = 0;
  for (i32 k = 1; k <= 5; ++k) {
    // The crossing's x is taken as the middle of the step, not the exact meeting point: a step
    // from x 40 to 60 gives 50.
    const i32 mid = p.x(k - 1) + (p.x(k) - p.x(k - 1)) / 2;
    if (D == 0 && p.y(k - 1) <= kLine && kLine < p.y(k)) {
      D = k;
      xD = mid;
    }
    if (U == 0 && p.y(k - 1) >= kLine && kLine > p.y(k)) {
      U = k;
      xU = mid;
    }
  }
  const i32 w = abs_i32(xU - xD);
  const bool both = D != 0 && U != 0;
  // A stroke that starts at its left side is a '9' only if it crosses the line both ways more than
  // 20 apart.
  if (L <= 1) return !both || w <= 20 ? '7' : '9';
  const i32 a = abs_i32(p.turn(L));
  if (a <= 15 || a > 120) return '7';
  if (abs_i32(p.x(L) - p.x(0)) <= 15) return '7';
  if (both && w <= 4) return '7';
  return '9';
}
