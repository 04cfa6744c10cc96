// The rules for the tops 'w', 'y', 'z' and the two-stroke 'V', and the 'R'
// against 'n' of an accented body written in two strokes.
#include "core/resample.h"
#include "disambig/lower_an.h"
#include "disambig/lower_oz.h"
#include "disambig/stroke_points.h"

// Where an 'N' first rises it doubles back on its diagonal or turns
// clockwise; a 'w' turns counter-clockwise into its middle arm.
i32 pair_N_from_w_2(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 U = -1;
  for (i32 k = 1; k <= 9 && U < 0; ++k) U = p[k + 1].y < p[k].y ? k : U;
  i32 D = -1;
  for (i32 k = U + 1; U >= 0 && k <= 9 && D < 0; ++k) D = p[k + 1].y > p[k].y ? k : D;
  // Without a rise and a fall after it the stroke is neither: keep the top.
  if (U < 0 || D < 0) return KeepTop();
  const i32 a = Turn(p, 1, U, D - 1);
  return abs_i32(a) >= 166 || a < 0 ? 'N' : 'w';
}

// When the resampled stroke does not read as a 'y', a 'q' shows in the
// width of its bowl against how far its stem ends from its start.
i32 pair_q_from_y_1(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f) {
  if ((_cvtData.nStrokes < 1 || _cvtData.strokes[0].nPts < kResampledPoints) && ctx != nullptr && ink != nullptr) {
    ResampleInk(ctx, ink, &_cvtData, kResampledPoints);
  }
  const i32 c = confirm_y_resampled(&_cvtData);
  if (c == 'y') return 'y';
  const BytePoint* p = f[0].xy;
  i32 s = 2;
  for (i32 k = 0; k <= 10; ++k) {
    if (p[k + 1].x > p[k].x) {
      s = k + 2;
      break;
    }
  }
  i32 e = 11;
  for (i32 j = s; j <= 10; ++j) {
    if (p[j + 1].x < p[j].x) {
      e = j;
      break;
    }
  }
  const i32 w = abs_i32(p[1].x - p[0].x) + abs_i32(p[2].x - p[1].x) + abs_i32(p[3].x - p[2].x);
  return abs_i32(p[0].x - p[e].x) + 3 < ((w / 3) * 5) / 2 ? 'q' : c;
}

// Where the strokes of an 'x' cross, the stroke that runs up to the right
// goes on well below the crossing; those of a 'y' meet near its bottom.
i32 pair_x_from_y_2(FetStroke* f) {
  const i32 d0 = Dir5(f[0].xy, 0, 11);
  const i32 d1 = Dir5(f[1].xy, 0, 11);
  i32 F = 0;
  i32 G = 0;
  if (d0 > 270 && d1 <= 269) {
    F = 1;
  } else if (d0 <= 269 && d1 > 270) {
    G = 1;
  }
  const BytePoint* pf = f[F].xy;
  const BytePoint* pg = f[G].xy;
  i32 idx = 11;
  for (i32 i = 0; i <= 10; ++i) {
    const InkRect r{pf[i].y, pf[i + 1].x, pf[i].x, pf[i + 1].y};
    for (i32 j = 0; j <= 10; ++j) {
      InkRect s{pg[j].y, pg[j].x, pg[j + 1].x, pg[j + 1].y};
      if (zelRectInRect(&r, &s) == 1) idx = j + 1;
    }
  }
  if (idx > 9) return 'y';
  if (pg[idx].y >= pg[11].y - 10) return 'y';
  return 'x';
}

// The diagonal of a 'z' runs straight down to the left and its base line
// leaves from its foot; an 'a' dips into a bowl on the way, or its stem
// crosses the diagonal far above the foot.
i32 pair_a_from_z_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  u8 hook = 0;
  FindStartHookByAng(&f[0], 1, &hook, 130);
  const i32 h = hook;
  const i32 E = Far(p, 3, 9, 2, 145, 0).idx;
  const Found T = Far(p, h, E, h, 135, 1);
  if (!T.ok) return 'a';
  const Found K = Peak(p, T.idx, E, T.idx, 0, 0);
  if (K.ok && p[K.idx].x > p[T.idx].x - 18 && p[K.idx].y > 40) return 'a';
  const i32 a = Dir(p, T.idx, E);
  if (a >= 200 && a <= 255) {
    const Found off = Far(p, T.idx, E, T.idx, a, a <= 224 ? 0 : 1);
    if (off.ok && off.dist >= -10 && off.dist <= 10) return 'z';
  }
  if (E + 1 > 10) return 'z';
  for (i32 j = E + 1; j <= 10; ++j) {
    BytePoint I{};
    if (zelGetIntersectPt(p[T.idx], p[E], p[j], p[j + 1], &I)) return newGetPointDistB(I, p[E]) > 29 ? 'a' : 'z';
  }
  return 'z';
}

// An 'f' rises well above its start before it comes down.
i32 pair_f_from_z_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  return p[0].y - p[FirstHighest(p, 0, 5)].y > 20 ? 'f' : 'z';
}

// The stem of a 't' starts steep; the top bar of a 'z' starts flat.
i32 pair_t_from_z_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 l = FirstLeftmost(p, 0, 3);
  const i32 r = FirstRightmost(p, 0, 3);
  return abs_i32(p[r].x - p[l].x) < abs_i32(p[l].y - p[r].y) ? 't' : 'z';
}

// The arms of an 'X' end far apart, the first right of the second; the top
// code plus 2 turns 'V' into 'X' and 'v' into 'x'.
i32 confirmVX(FetStroke* f) { return f[0].xy[11].x - f[1].xy[11].x > 20 ? KeepTop() + 2 : KeepTop(); }

// Stroke 1 of a two-stroke 'R' bulges off the line of stroke 0 before its
// leg; that of an 'n' does not.
i32 pair_R_from_n_2(FetStroke* f, i32 code) {
  GetMinMaxValue4OneStroke(f, 0);
  const BytePoint* p = f[0].xy;
  const BytePoint* p1 = f[1].xy;
  const BytePoint* ref = &p[f[0].topIdx];
  const i32 i1 = Far(p1, 2, 9, 0, 150, 1, ref).idx;
  const i32 a = Dir(p, f[0].topIdx, f[0].botIdx);
  if (a <= 224) return code;
  const Found K = Peak(p1, i1 + 2, 11, 0, a, 0, ref);
  if (!K.ok) return 'n';
  const i32 dm = Far(p1, i1, K.idx, 0, a, 1, ref).dist;
  return 5 * dm >= 8 * K.dist ? 'R' : 'n';
}
