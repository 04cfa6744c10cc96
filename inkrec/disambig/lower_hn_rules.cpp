// The rules around 'h' and 'n': the tall stem of an 'h', the hook of a 'k',
// the short shoulder of an 'r', the closed belly of a 'b', the second arch
// of an 'm', the leg of an 'R' and the descender of a 'p'.
#include "disambig/lower_an.h"
#include "disambig/stroke_points.h"

namespace {

// A hook near the end of the resampled stroke: from the highest point of
// q[first..23] (a later one on ties) the stroke steps left somewhere before
// its last point.
i32 LateHook(const InkPoint* q, i32 first) {
  i32 t = kResampledPoints - 1;
  for (i32 k = kResampledPoints - 2; k >= first; --k) t = q[k].y < q[t].y ? k : t;
  if (t > 21) return KeepTop();
  for (i32 k = t; k <= 21; ++k) {
    if (q[k].x > q[k + 1].x) return 'k';
  }
  return KeepTop();
}

// The stem of an 'h' reaches far above where its arch comes back up.
i32 StemAboveArch(const BytePoint* p, i32 limit) { return MinY(p, 6, 11) - p[0].y >= limit ? 'h' : 'n'; }

}  // namespace

i32 pair_k_from_h_6(CvtData* d) {
  Resampled24 r{};
  if (!LoadResampled(d, &r)) return KeepTop();
  return LateHook(r.q, 17);
}

i32 pair_n_from_h_2(FetStroke* f) { return StemAboveArch(f[0].xy, 26); }

i32 pair_h_from_n_2(FetStroke* f) { return StemAboveArch(f[0].xy, 32); }

i32 pair_u_from_n_1(const RCCONTEXT* ctx, FetStroke* f, i32 code) {
  if (pair_a_from_n_1(f) == 'a') return 'u';
  if (ctx == nullptr || (ctx->nRecMode & RM_UPPER) == 0) return 'n';
  return pair_R_from_n_1(f, code);
}

// The leg of an 'R' leaves the bowl at a clear dent off the line of its
// stem; the second leg of an 'n' comes down without one.
i32 pair_R_from_n_1(FetStroke* f, i32 code) {
  const BytePoint* p = f[0].xy;
  const i32 i1 = Far(p, 0, 4, 0, 150, 1).idx;
  const i32 i2 = Far(p, i1 + 1, 6, 5, 30, 0).idx;
  const i32 a = Dir(p, i1, i2);
  if (a <= 224) return code;
  const i32 i3 = Far(p, i2 + 1, 9, 9, 150, 1).idx;
  const i32 i4 = Far(p, i3 + 1, 11, 11, 30, 0).idx;
  const Found K = Peak(p, i3, i4, i1, a, 0);
  if (!K.ok) return 'n';
  const i32 dm = Far(p, i3, K.idx, i1, a, 1).dist;
  return 3 * K.dist < 2 * dm ? 'R' : 'n';
}

// After its last top a 'k' kicks left in steps of more than 2.
i32 pair_h_from_k_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 i = LastHighest(p, 6, 11);
  if (i > 9) return 'h';
  if (p[i].x - p[i + 1].x <= 2) return 'h';
  i32 sum = 0;
  for (i32 k = i; k <= 9; ++k) {
    const i32 step = p[k].x - p[k + 1].x;
    if (step <= 2) break;
    sum += step;
  }
  return sum > 4 ? 'k' : 'h';
}

// An 'r' ends high, at its shoulder; an 'h' comes down to the base line. A
// stroke that ends rising is judged by where it last came down to.
i32 pair_r_from_h_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 v = p[11].y;
  if (p[11].y < p[10].y) {
    if (p[10].y > p[9].y) {
      v = p[10].y;
    } else if (p[9].y > p[8].y) {
      v = p[9].y;
    } else if (p[8].y > p[7].y) {
      v = p[8].y;
    }
  }
  return v <= 59 ? 'r' : 'h';
}

i32 pair_r_from_n_1(FetStroke* f) { return pair_r_from_h_1(f) == 'h' ? 'n' : 'r'; }

// A 'b' closes its belly back toward the stem; an 'h' ends on its right leg.
i32 pair_b_from_h_1(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const BytePoint* p = f[0].xy;
  const i32 i = FirstLowest(p, 4, 8);
  const i32 half = (f[0].maxX - f[0].minX) / 2;
  return p[11].x - p[i].x < (half < 24 ? half : 24) ? 'b' : 'h';
}

// A 'p' ends near the stem it started with; an 'n' ends on its right leg.
i32 pair_p_from_n_1(FetStroke* f) { return f[0].xy[11].x - f[0].xy[0].x > 9 ? 'n' : 'p'; }

// A 'k' written in one stroke: two tops of clearly different height and a
// hook to the left after the late one.
i32 pair_k_from_n_5(CvtData* d) {
  Resampled24 r{};
  if (!LoadResampled(d, &r)) return KeepTop();
  const InkPoint* q = r.q;
  i32 h[2] = {-1, -1};
  i32 found = 0;
  for (i32 k = 1; k <= 22 && found < 2; ++k) {
    if (q[k].y < q[k - 1].y && q[k].y < q[k + 1].y) h[found++] = q[k].y;
  }
  if (abs_i32(h[1] - h[0]) <= 20) return KeepTop();
  return LateHook(q, 13);
}

// Between the arches of an 'm' the stroke touches down once more.
i32 pair_m_from_n_6(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  for (i32 k = 1; k <= 10; ++k) {
    if (p[k - 1].y < p[k].y && p[k + 1].y < p[k].y) return 'm';
  }
  return 'n';
}
