// The rules that settle 'f' against 't' and 'F', and 'g' against 'f', 'q',
// 'y' and 's': where the stroke turns at its bottom, how far the loop
// closes, how the tail leaves it.
#include "core/resample.h"
#include "disambig/lower_an.h"
#include "disambig/stroke_points.h"

// The cross-bar stroke of a 't' does not run left of its start the way the
// hook of an 'f' does, or not by more than the stem reaches back.
i32 pair_f_from_t_1(FetStroke* f) {
  const i32 s = f[0].xy[0].y > f[1].xy[0].y ? 1 : 0;
  const BytePoint* p = f[s].xy;
  i32 left = p[0].x;
  for (i32 k = 1; k <= 3; ++k) left = p[k].x < left ? p[k].x : left;
  const i32 d = p[0].x - left;
  i32 m = p[0].x;
  for (i32 k = 8; k <= 10; ++k) m = p[k].x < m ? p[k].x : m;
  if (d <= 10) return 't';
  if (d <= p[11].x + 1 - m) return 't';
  return 'f';
}

// After its last steep step the stem of an 'F' turns into the bar at a clear
// corner; an 'f' runs on or doubles back.
i32 pair_F_from_f_2(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 k = 3;
  for (i32 j = 11; j >= 4; --j) {
    if (abs_i32(p[j].x - p[j - 1].x) < abs_i32(p[j].y - p[j - 1].y)) {
      k = j;
      break;
    }
  }
  if (k >= 10) return 'f';
  const i32 a = abs_i32(Turn(p, k));
  return a <= 59 || a > 150 ? 'f' : 'F';
}

// A 'g' passes its bottom moving left and its head leans back.
i32 pair_g_from_f_1(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const BytePoint* p = f[0].xy;
  const i32 b = f[0].botIdx;
  // A stroke that begins at its bottom has no approach to it: no 'g' tail.
  if (b > 10 || b == 0) return 'f';
  if (p[b - 1].x - p[b + 1].x <= 0) return 'f';
  return Dir5(p, 0, 4) + Dir5(p, 1, 4) >= 540 ? 'g' : 'f';
}

// The first top after the start of a 'y' lies well right of it: the second
// arm; a 'g' closes its bowl near the start.
i32 confirm_y_resampled(CvtData* d) {
  Resampled24 r{};
  if (!LoadResampled(d, &r)) return KeepTop();
  const InkPoint* q = r.q;
  i32 m = 0;
  for (i32 k = 1; k <= 3; ++k) m = q[k].y < q[m].y ? k : m;
  for (i32 k = m + 1; k <= 13; ++k) {
    if (q[k].y < q[k - 1].y && q[k + 1].y >= q[k].y) return q[k].x - q[0].x > 15 ? 'y' : 'g';
  }
  return KeepTop();
}

// A 'q' passes its bottom straight down the stem; a 'g' moves left there or
// hooks back sharply.
i32 pair_q_from_g_1(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const BytePoint* p = f[0].xy;
  const i32 b = f[0].botIdx;
  // Bottom at either end of the stroke: no tail to judge, as for b > 10.
  if (b > 10 || b == 0) return 'g';
  if (p[b - 1].x - p[b + 1].x > 0) return 'g';
  return Turn(p, b) < -50 ? 'g' : 'q';
}

namespace {

// The top turn after the leftmost point: the last point of a level stretch
// that the stroke reaches rising and leaves falling; -1 when there is none.
i32 TopTurnAfter(const InkPoint* q, i32 L) {
  for (i32 j = L + 1; j <= 18; ++j) {
    if (q[j - 1].y < q[j].y) continue;
    i32 n = j + 1;
    while (n < 20 && q[n].y == q[j].y) ++n;
    if (q[n].y > q[j].y) return n - 1;
  }
  return -1;
}

}  // namespace

// A vote on the resampled first stroke: a 'g' closes a round head near its
// start and sends its tail off to the right; an 's' swings through a flat
// top and ends low on the left.
i32 pair_g_from_s_1_resampled(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f) {
  GetMinMaxValue(f, 1);
  if ((_cvtData.nStrokes < 1 || _cvtData.strokes[0].nPts < kResampledPoints) && ctx != nullptr && ink != nullptr) {
    ResampleInk(ctx, ink, &_cvtData, kResampledPoints);
  }
  Resampled24 r{};
  if (!LoadResampled(&_cvtData, &r)) return KeepTop();
  const InkPoint* q = r.q;

  i32 L = 0;
  for (i32 k = 1; k <= 12; ++k) L = q[k].x < q[L].x ? k : L;
  if (L == 0) return KeepTop();
  if (zelRecClockwise(q[L - 1], q[L], q[L + 1]) > 0) return 'g';

  i32 G = 0;
  i32 S = 0;
  i32 T = TopTurnAfter(q, L);
  i32 R = 0;
  for (i32 k = 15; k <= 22; ++k) R = q[k].y > q[R].y ? k : R;
  if (T < 0) {
    T = L + 1;
    if (R - 1 <= L + 1) {
      S = 1;
    } else {
      i32 P = -32768;
      i32 V = 0;
      i32 prev = 0;
      for (i32 k = L + 1; k <= R - 2; ++k) {
        const i32 a = zelGetYDist16(100, q[L], q[k]);
        const i32 b = zelGetYDist16(100, q[L], q[k + 1]);
        if (a > b && prev <= a) {
          T = k;
          P = a;
        }
        if (b > a && prev >= a) V = a;
        prev = a;
      }
      S = P - V < 200 ? 1 : 0;
    }
  }

  const i32 d0 = newGetPointDist(q[0], q[T]);
  if (d0 <= 12) G = 1;
  if (d0 >= 34) S += 1;

  const i32 a = abs_i32(newGetPointDist(q[T], q[T + 1]) <= 9 ? newGetThreePtAngle(q[T - 1], q[T], q[T + 2])
                                                             : newGetThreePtAngle(q[T - 1], q[T], q[T + 1]));
  if (q[T].y <= 40) {
    if (a > 84) {
      G += 2;
    } else if (a > 64 || (q[T].y <= 35 && a >= 55)) {
      G += 1;
    } else if (a <= 45) {
      S += 1;
    }
  } else if (a <= 45) {
    S += 1;
  }

  i32 M = R;
  i32 m = zelGetXDist16(60, q[L], q[R]);
  for (i32 k = R + 1; k < kResampledPoints; ++k) {
    const i32 v = zelGetXDist16(60, q[L], q[k]);
    if (v <= m) {
      M = k;
      m = v;
    }
  }
  if (q[M].y < q[T].y) S += 1;

  i32 sum = 0;
  for (i32 k = M + 1; k < kResampledPoints; ++k) {
    if (q[k].y <= 69 && q[k - 1].x < q[k].x) sum += q[k].x - q[k - 1].x;
  }
  const i32 w = f[0].maxX - f[0].minX;
  if (3 * sum > 2 * w) {
    G += 2;
  } else if (3 * sum > w) {
    G += 1;
  }

  if (G < S) return 's';
  if (G > S) return 'g';
  return KeepTop();
}
