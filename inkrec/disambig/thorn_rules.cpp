// The thorn against p, b and D: where its bowl hangs on the stem.
#include "disambig/latin1_letter_rules.h"
#include "disambig/mark_points.h"

namespace {

constexpr i32 kLast = kFetPoints - 1;

i32 HeightOf(FetStroke* f, i32 k) {
  GetMinMaxValue4OneStroke(f, k);
  return to_u8(f[k].maxY - f[k].minY);
}

// The height where the stroke, having risen from p[2] on, first turns down
// again: the top of the bowl. 0 when it never does.
i32 TurnHeight(const BytePoint* p) {
  bool rose = false;
  for (i32 k = 2; k <= 9; ++k) {
    if (rose && p[k + 1].y > p[k].y) return p[k].y;
    if (p[k + 1].y < p[k].y) rose = true;
  }
  return 0;
}

}  // namespace

i32 pair_p_from_thorn_1(FetStroke* f, i32 t) {
  const i32 h = HeightOf(f, 0);
  return TurnHeight(f[0].xy) - f[0].minY < h / 4 ? 'p' : t;
}

i32 pair_b_from_thorn_1(FetStroke* f, i32 t) {
  const i32 h = HeightOf(f, 0);
  const BytePoint* p = f[0].xy;
  i32 j = kLast;
  while (j > 7 && p[j].y < p[j - 1].y) --j;
  if (j == 7) j = kLast;
  return f[0].maxY - p[j].y < h / 4 ? 'b' : t;
}

i32 pair_D_from_thorn_1(FetStroke* f, i32 t) {
  const i32 h = HeightOf(f, 0);
  const BytePoint* p = f[0].xy;
  const bool top = TurnHeight(p) - f[0].minY < h / 5;
  return top && f[0].maxY - p[kLast].y < h / 5 ? 'D' : t;
}

i32 confirm_thorn_circle_2(FetStroke* f) {
  const i32 h0 = HeightOf(f, 0);
  const i32 h1 = HeightOf(f, 1);
  if (3 * h1 >= 2 * h0) return 0;
  if (f[1].minY <= f[0].minY || f[1].maxY >= f[0].maxY) return 0;
  const BytePoint* p = f[1].xy;
  const bool closed = abs_i32(p[0].x - p[kLast].x) < h1 / 5 && abs_i32(p[0].y - p[kLast].y) < h1 / 5;
  return closed ? 1 : 0;
}

i32 pair_D_P_from_thorn_2(FetStroke* f, i32 t) {
  const i32 h0 = HeightOf(f, 0);
  HeightOf(f, 1);
  const i32 gb = f[0].maxY - f[1].maxY;
  const i32 gt = f[1].minY - f[0].minY;
  if (gb > h0 / 6 && gt > h0 / 6) return t;
  return gb > h0 / 4 ? 'p' : 'D';
}
