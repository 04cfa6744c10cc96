// The capitals 'I' to 'Y' against their look-alikes: the bends of a 'Z',
// the arches of an 'M', the dip of a 'w', the hook of a 'J', the round
// bottom of a 'U'.
#include <algorithm>

#include "disambig/stroke_points.h"
#include "disambig/upper_letters.h"

// A 'Z' bends one way and back between its far corners; an 'I' has no such bows.
i32 pair_Z_from_I_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 i1 = Far(p, 1, 5, 0, 135, 1).idx;
  const i32 i2 = Far(p, 7, 10, 0, 135, 0).idx;
  const i32 m = (i1 + i2) / 2;
  const Found first = Bow(p, i1, m, 0);
  if (!first.ok || first.dist < 5) return 'Z';
  const Found second = Bow(p, m, i2, 1);
  if (!second.ok || second.dist < 5) return 'Z';
  return 'I';
}

// The leg of a 'K' starts well right of its stem.
i32 pair_R_from_K_1(FetStroke* f) { return f[1].xy[0].x - f[0].xy[0].x > 15 ? 'K' : 'R'; }

i32 PAIR_confirm_2stk_M(FetStroke* f) { return zelIsStraightLine(&f[0], 20) ? 0 : 1000; }

// The middle stroke of an 'M' bottoms out half way; the bar of an 'H' does not.
i32 pair_H_from_M_1(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 1);
  const i32 b = f[1].botIdx;
  return b >= 4 && b <= 7 ? 'M' : 'H';
}

// Low in its first steps a 'w' goes down and comes back up further right.
i32 pair_W_from_N_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 D = -1;
  i32 U = -1;
  i32 xD = 0;
  i32 xU = 0;
  for (i32 k = 1; k <= 5; ++k) {
    const i32 half = p[k - 1].x + (p[k].x - p[k - 1].x) / 2;
    if (D < 0 && p[k - 1].y <= 75 && p[k].y > 75) {
      D = k;
      xD = half;
    }
    if (U < 0 && p[k - 1].y >= 75 && p[k].y < 75) {
      U = k;
      xU = half;
    }
  }
  if (D < 0 || U < 0) return 'N';
  if (p[D].x >= p[U].x) return 'N';
  return abs_i32(xU - xD) > 4 ? 'w' : 'N';
}

// The bowl of a 'P' ends half way down the stem; that of a 'D' reaches its foot.
i32 pair_D_from_P_1(FetStroke* f) {
  GetMinMaxValue(f, 2);
  const i32 l = f[0].xy[11].y < f[1].xy[11].y ? 1 : 0;
  const FetStroke& L = f[l];
  const FetStroke& O = f[1 - l];
  const i32 y0 = L.xy[0].y;
  const i32 a = L.xy[L.botIdx].y - y0;
  const i32 b = abs_i32(O.xy[O.botIdx].y - y0);
  return a < ((22 * b) >> 4) ? 'D' : 'P';
}

// A 'k' drops far before its small loop rises; an 'R' climbs back to its top.
i32 pair_K_from_R_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 i1 = FirstLowest(p, 0, 5);
  const i32 i2 = FirstHighest(p, i1 + 1, 9);
  const i32 drop = p[i1].y - p[0].y;
  const i32 rise = abs_i32(p[i1].y - p[i2].y);
  return drop > ((5 * rise) >> 2) ? 'k' : 'R';
}

// The second stroke of an 'H' starts low; the leg of an 'R' starts near the top.
i32 pair_H_from_R_3(FetStroke* f) { return f[1].xy[0].y > 50 ? 'H' : 'R'; }

// A 'J' starts with a narrow stem.
i32 pair_J_from_S_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  return p[FirstRightmost(p, 0, 4)].x - p[FirstLeftmost(p, 0, 4)].x < 15 ? 'J' : 's';
}

namespace {

// A 'J' bends its stem back left at the foot; a 'T' ends straight or kicks right.
i32 HookOfJ(i32 a, i32 d1, i32 d2) {
  if ((a >= -179 && a <= -31) || (a < -19 && d1 > 9)) return 'J';
  if (d2 < 7 || a > 0) return 'T';
  return d1 > d2 + 2 ? 'J' : 'T';
}

}  // namespace

i32 pair_T_from_J_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 i = 3;
  i32 m = 7;
  for (i32 k = 9; k >= 2; --k) {
    if (p[k - 1].x - p[k].x > 10) {
      i = k;
      m = k + (11 - k) / 2;
      break;
    }
  }
  return HookOfJ(Turn(p, i, m, 11), p[9].x - p[11].x, p[10].x - p[11].x);
}

i32 pair_T_from_J_2(FetStroke* f) {
  const BytePoint* p = f[1].xy;
  return HookOfJ(Turn(p, 0, 3, 11), p[9].x - p[11].x, p[10].x - p[11].x);
}

// A 'v' narrows straight into its point; a 'U' keeps its arms apart to a
// round bottom.
i32 pair_U_from_V_1(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const BytePoint* p = f[0].xy;
  const i32 b = f[0].botIdx;
  const i32 S = FirstHighest(p, 0, 3);
  const i32 E = LastHighest(p, 8, 11);
  const i32 n = (p[E].x - p[S].x) - (p[E - 2].x - p[S + 2].x);
  // A lowest point at an end of the stroke has no arm on that side: the end
  // point itself stands in for its missing neighbour.
  const i32 a = p[std::max(b - 1, 0)].x - p[S].x;
  const i32 c = p[E].x - p[std::min(b + 1, kFetPoints - 1)].x;
  if (a <= 19 && c <= 19) return n > 7 ? 'v' : 'U';
  return n > 2 || c > 30 || a > 30 ? 'v' : 'U';
}

// A 'W' changes between going down and going up more than three times.
i32 pair_U_from_W_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  enum { kNeutral, kDown, kUp } state = kNeutral;
  i32 count = 0;
  for (i32 k = 1; k <= 10; ++k) {
    const i32 d = p[k + 1].y - p[k].y;
    if (state != kDown && d > 0) {
      ++count;
      state = kDown;
    } else if (state == kDown && d <= 0) {
      ++count;
      state = kUp;
    }
  }
  return count > 3 ? 'W' : 'U';
}

// The first stroke of a 'Y' runs from its leftmost point down to the right.
i32 pair_Y_from_J_2(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a = Dir5(p, FirstLeftmost(p, 0, 10), FirstLowest(p, 0, 10));
  return a >= 271 && a <= 349 ? 'Y' : 'J';
}

// The first stroke of a 'Y' is bent; that of an 'i' is straight.
i32 pair_i_from_Y_2(FetStroke* f) {
  const Found bow = Bow(f[0].xy, 0, 11, 0);
  return bow.ok && bow.dist >= 16 ? 'Y' : 'i';
}
