// The rules for the tops 'r', 's' and 't': 'r' against 'v', 'p' and 'c', 's'
// against 'c', the checks of a two-stroke 't', 't' against '5', and the
// one-stroke 'k' against 'h'.
#include "core/shape_measures.h"
#include "disambig/lower_oz.h"
#include "disambig/stroke_points.h"

// The bottom of a 'v' is a sharp point with a straight arm after it; an 'r'
// bows over into its shoulder or doubles back up its stem.
i32 pair_v_from_r_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 B = Far(p, 3, 9, 0, 0, 0).idx;
  const i32 E = Far(p, 9, 11, 0, 150, 1).idx;
  const Found bow = Bow(p, B, E, 1);
  if (!bow.ok) return 'v';
  if (bow.dist > 11) return 'r';
  if (bow.dist < 4) return 'v';
  if (Cw(p, B - 1, B, B + 1) > 0) return 'r';
  if (abs_i32(Turn(p, B - 2, B, B + 2)) > 160) return 'r';
  return 'v';
}

// The shoulder of an 'r' ends well right of its stem.
i32 pair_p_from_r_1(FetStroke* f) { return f[0].xy[11].x - f[0].xy[0].x > 14 ? 'r' : 'p'; }

// A 'c' starts right of its leftmost point; an 'r' starts on its stem.
i32 pair_c_from_r_2(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  return f[0].xy[0].x - f[0].minX > 3 ? 'c' : 'r';
}

// An 's' goes left again after it has gone right; a 'c' never turns back.
i32 pair_c_from_s_4(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  bool wentRight = false;
  for (i32 k = 1; k <= 10; ++k) {
    if (wentRight && p[k + 1].x < p[k].x) return 's';
    if (p[k + 1].x > p[k].x) wentRight = true;
  }
  return 'c';
}

// The upper stroke of a 't' does not end in a long step down to the left.
i32 PAIR_confirm_2stk_t_1(FetStroke* f) {
  const i32 s = f[0].xy[0].y < f[1].xy[0].y ? 0 : 1;
  const BytePoint* p = f[s].xy;
  return p[11].x < p[9].x && p[11].y > p[9].y && p[9].x - p[11].x > 20 ? 500 : 0;
}

// The first stroke of a 't' is straight.
i32 PAIR_confirm_2stk_t(FetStroke* f) { return zelIsStraightLine(&f[0], 20) ? 0 : 1000; }

// The upper stroke of a '5' reaches farthest right in its middle, round its
// belly; that of a 't' at one of its ends.
i32 pair_5_from_t(FetStroke* f) {
  const i32 s = f[0].xy[0].y > f[1].xy[0].y ? 1 : 0;
  const i32 i = FirstRightmost(f[s].xy, 0, 11);
  return i >= 1 && i <= 10 ? '5' : 't';
}

// A one-stroke 'k' drawn up from its stem: after the top that follows the
// bottom, the arm reaches well right of the foot that ends it.
i32 pair_k_from_h(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  if (p[1].y > p[0].y) return KeepTop();
  const i32 B = FirstLowest(p, 0, 8);
  i32 T = B;
  for (i32 k = B + 1; k <= 9; ++k) T = p[k].y < p[T].y ? k : T;
  i32 L = T;
  i32 from = T + 1;
  if (p[T + 1].x > p[T].x) {
    L = T + 1;
    from = T + 2;
  }
  for (i32 k = from; k <= 10; ++k) L = p[k].x < p[L].x ? k : L;
  const i32 M = L > T ? FirstRightmost(p, T, L) : T;
  const i32 d = p[M].x - p[L].x;
  if (d > 10) return 'k';
  if (d <= 4) return 'h';
  return KeepTop();
}
