// The rules for 'i' against 'j', the second stroke of a two-stroke 'k', and
// 'e' and 'c' against 'l'.
#include "disambig/lower_an.h"
#include "disambig/stroke_points.h"

// The lower stroke of a 'j' ends in a hook to the left; a short hook near the
// end already counts, one that starts early must be wide.
i32 pair_i_from_j_1(FetStroke* f) {
  const i32 s = f[0].xy[11].y > f[1].xy[11].y ? 0 : 1;
  const BytePoint* p = f[s].xy;
  i32 k = -1;
  for (i32 j = 3; j <= 10; ++j) {
    if (p[j + 1].x < p[j].x) {
      k = j;
      break;
    }
  }
  if (k < 0) return 'i';
  const i32 t = k + 1;
  if (t == 11) return 'i';
  const i32 hook = p[t].x - p[11].x;
  return (t <= 7 && hook > 10) || (t >= 8 && hook > 4) ? 'j' : 'i';
}

i32 PAIR_confirm_2stk_k(FetStroke* f) { return PAIR_IsCLikeShape(f[1].xy, 0, 11, 16) == 1 ? 0 : 1000; }

// The run bows to side 0 by at least the threshold, and neither half of it
// bows back the other way by more.
i32 PAIR_IsCLikeShape(const BytePoint* pts, i32 first, i32 last, i32 threshold) {
  if (pts == nullptr) return 0;
  const Found b = Bow(pts, first, last, 0);
  if (!b.ok || b.dist < threshold) return 0;
  const Found before = Bow(pts, first, b.idx, 1);
  if (before.ok && before.dist > threshold) return 0;
  const Found after = Bow(pts, b.idx, last, 1);
  if (!after.ok) return 1;
  return after.dist <= threshold ? 1 : 0;
}

// An 'e' starts with its bar, so its top comes later and it ends below its
// start.
i32 pair_e_from_l(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  return FirstHighest(p, 0, 10) >= 2 && p[11].y - p[0].y >= 14 ? 'e' : 'l';
}

// An 'l' is tall and thin, or its leftmost point sits near its bottom.
i32 pair_c_from_l_3(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const BytePoint* p = f[0].xy;
  const i32 h = f[0].maxY - f[0].minY;
  const i32 w = f[0].maxX - f[0].minX;
  const i32 yL = p[FirstLeftmost(p, 0, 11)].y;
  return (f[0].maxY - yL) * 3 <= h || h >= 6 * w ? 'l' : 'c';
}
