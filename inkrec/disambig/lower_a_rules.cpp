// The rules that settle a written 'a' against 'n', 'u', 'q', 'd', 'c' and 'h':
// they tell the closed bowl of the 'a' from an arch, an open cup, a tail or a
// tall stem.
#include "disambig/lower_an.h"
#include "disambig/stroke_points.h"

namespace {

// The first segment p[k] -> p[k + step] from k = from, moving by step until
// k reaches to, that meets the horizontal line at height y.
bool ProbeAt(const BytePoint* p, i32 y, i32 from, i32 to, i32 step, BytePoint* at) {
  const BytePoint a{0, to_u8(y)};
  const BytePoint b{100, to_u8(y)};
  for (i32 k = from; step < 0 ? k >= to : k <= to; k += step) {
    if (zelGetIntersectPt(a, b, p[k], p[k + step], at)) return true;
  }
  return false;
}

}  // namespace

// The valley of an 'a' (its bowl closing into the stem) is narrower than the
// arch after it; the valley between the two legs of an 'n' is not.
i32 pair_a_from_n_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 i1 = Far(p, 0, 3, 0, 0, 1).idx;
  const i32 i2 = Far(p, i1 + 1, 6, 5, 0, 0).idx;
  const i32 i3 = Far(p, i2 + 1, 10, 9, 0, 1).idx;
  if (i1 >= i2) return 'a';
  // Above the grid the probe meets nothing, which the wrap to a byte keeps.
  const i32 valley = p[i2].y - 10;
  BytePoint I1{};
  BytePoint I2{};
  if (!ProbeAt(p, valley, i2, i1 + 1, -1, &I1)) return 'a';
  if (i3 <= i2) return 'a';
  if (!ProbeAt(p, valley, i2, i3 - 1, 1, &I2)) return 'a';
  const i32 w1 = I2.x - I1.x;
  if (w1 <= 5) return 'n';
  const i32 arch = p[i3].y + 10;
  BytePoint I3{};
  BytePoint I4{};
  if (!ProbeAt(p, arch, i3, i2 + 1, -1, &I3)) return 'a';
  if (i3 > 9) return 'a';
  if (!ProbeAt(p, arch, i3, 9, 1, &I4)) return 'a';
  return I4.x - I3.x < w1 ? 'a' : 'n';
}

// A 'u' climbs back to a top well right of where its cup began; an 'a' comes
// back over the bowl it has just drawn.
i32 pair_a_from_u_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 B = Far(p, 2, 7, 2, 0, 0).idx;
  const i32 T = Far(p, 0, B, 0, 110, 1).idx;
  const Found K = Peak(p, B, 11, T, 0, 1);
  if (!K.ok) return 'u';
  const Found side = Far(p, T, B, K.idx, 90, 0);
  if (!side.ok) return 'u';
  return (p[K.idx].x - p[T].x) * 50 >= abs_i32(side.dist) * 27 ? 'u' : 'a';
}

i32 pair_u_from_a_1(FetStroke* f) { return pair_a_from_u_1(f); }

// The tail of a 'q' hangs well below its bowl.
i32 pair_a_from_q(FetStroke* f) {
  u8 m = 0;
  u8 L = 0;
  GetMinMaxValue4OneStroke2(f, 0, &m, nullptr, nullptr, &L);
  const BytePoint* p = f[0].xy;
  const i32 h = abs_i32(f[0].maxY - f[0].minY);
  const i32 w = abs_i32(f[0].maxX - f[0].minX);
  i32 yv = p[7].y;
  if (m >= 7 || p[m + 1].y < p[m].y) {
    yv = p[m].y;
  } else {
    for (i32 j = m + 1; j <= 6; ++j) {
      if (p[j].y > p[j + 1].y) {
        yv = p[j].y;
        break;
      }
    }
  }
  const i32 d = abs_i32(p[L].y - yv);
  return d < h / 3 || L > 9 || (d < (3 * h) / 7 && h < w) ? 'a' : 'q';
}

// A printed 'a' starts with the arch over its top; a 'd' begun at the top of
// its stem runs straight down first.
i32 pair_d_from_a_1(FetStroke* f) {
  const Found b = Bow(f[0].xy, 0, 3, 1);
  return b.ok && b.dist >= 11 ? 'a' : 'd';
}

// After its leftmost point an 'a' rises to a top that stands off the line of
// the two bottoms around it; a 'c' does not come back up.
i32 pair_c_from_a_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 V = Far(p, 1, 6, 1, 90, 0).idx;
  const Found K = Peak(p, V, 11, V, 0, 1);
  if (!K.ok) return 'c';
  const Found B1 = Far(p, V + 1, K.idx - 1, V, 0, 0);
  if (!B1.ok) return 'a';
  const Found B2 = Far(p, K.idx + 1, 11, K.idx, 0, 0);
  if (!B2.ok) return 'c';
  const i32 dd = GetPtLineDist(static_cast<u32>(Dir(p, B1.idx, B2.idx)), &p[B1.idx], &p[K.idx]);
  if (Cw(p, B1.idx, K.idx, B2.idx) <= 0) return 'c';
  if (abs_i32(dd) < 9) return 'c';
  return 'a';
}

// A 'd' begun at the top of its stem: after the foot of the stem the stroke
// climbs only to its bowl, far below where it started.
i32 pair_a_from_d_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 i1 = FirstLowest(p, 0, 5);
  i32 i2 = 0;
  i32 top = p[i1].y;
  for (i32 k = i1 + 1; k <= 9; ++k) {
    if (p[k].y < top) {
      top = p[k].y;
      i2 = k;
    }
  }
  return p[i2].y - p[0].y >= 23 ? 'd' : 'a';
}

// Where the stroke first rises, an 'h' turns back up its stem sharply; an 'a'
// rounds its bowl.
i32 pair_h_from_a_5(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 k = 9;
  for (i32 j = 2; j <= 8; ++j) {
    if (p[j].y > p[j + 1].y) {
      k = j;
      break;
    }
  }
  const i32 a = Turn(p, k);
  return a >= -89 && a <= 89 ? 'a' : 'h';
}
