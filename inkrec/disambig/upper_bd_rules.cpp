// The capitals around 'B' and 'D': the pinched middle of a 'B', the
// descender of a 'p', the high stem of a 'b', the loop of an 'R' and the
// straight back of a 'D'.
#include <algorithm>

#include "core/resample.h"
#include "disambig/stroke_points.h"
#include "disambig/upper_letters.h"

namespace {

// Two strokes: the bowl stroke of a 'B' bends back in at its waist.
i32 TwoStrokeB(const FetStroke* f) {
  const BytePoint* p0 = f[0].xy;
  const BytePoint* p = f[1].xy;
  if (p[11].y <= p0[6].y) return 'p';
  i32 A = 3;
  i32 xA = p[3].x;
  if (p[3].x == 0) {
    A = 0;
    xA = 0;
  } else {
    while (A < 7 && p[A + 1].x > p[A].x) ++A;
    xA = p[A].x;
  }
  i32 B = 9;
  i32 xB = p[9].x;
  if (p[9].x == 0) {
    B = 11;
    xB = 0;
  } else {
    while (B > 4 && p[B - 1].x > p[B].x) --B;
    xB = p[B].x;
  }
  if (B - A > 2) {
    i16 sum = 0;
    for (i32 m = A; m < B; ++m) sum = to_i16(sum + abs_i32(Dir5(p, A, m) - Dir5(p, m, B)));
    const i32 avg = abs_i32(sum) / (B - A + 1);
    return avg <= 19 ? 'D' : 'B';
  }
  if (abs_i32(xA - xB) > 29) return 'B';
  const i32 mid = (A + B) / 2;
  if (mid != A && mid != 0 && (xA > p[mid].x + 2 || xB > p[mid].x + 2)) return 'B';
  return 'D';
}

// One stroke, resampled: walking back from the end, the right side goes out,
// comes back in at the waist and goes out again.
bool OneStrokeB(const InkPoint* q) {
  i32 F0 = -1;
  for (i32 k = 2; k <= 22; ++k) {
    if (q[k + 1].y < q[k].y) {
      F0 = k;
      break;
    }
  }
  if (F0 < 0) return false;
  i32 F = F0;
  for (i32 k = F0 + 1; k <= 22; ++k) {
    if (q[k].y < q[F].y) F = k;
  }
  if (q[F].y >= q[2].y) F = F0;
  if (F > 20) return false;
  i32 S = -1;
  i32 T = -1;
  for (i32 j = 21; j > F; --j) {
    if (q[j].x >= q[j + 2].x && S < 0 && q[j].x > q[j - 1].x) {
      S = j;
    } else if (q[j].x <= q[j + 2].x && S >= 0 && q[j].x <= q[j - 2].x && T < 0) {
      T = j;
    } else if (q[j].x > q[j + 1].x && S >= 0 && T >= 0 && q[j].x >= q[j - 2].x) {
      return true;
    }
  }
  return false;
}

}  // namespace

i32 pair_B_from_D_1(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f) {
  if (_cvtData.nStrokes == 2) return TwoStrokeB(f);
  Resampled24 r{};
  if (ctx != nullptr && ink != nullptr) ResampleInk(ctx, ink, &_cvtData, kResampledPoints);
  if (LoadResampled(&_cvtData, &r) && OneStrokeB(r.q)) return 'B';
  if (ctx != nullptr && (ctx->nRecMode & RM_LOWER) != 0) return pair_b_from_D_1(f);
  return 'D';
}

// A 'b' starts with its stem well above where its bowl comes back up.
i32 pair_b_from_D_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 i1 = FirstLowest(p, 0, 5);
  i32 i2 = i1;
  for (i32 k = i1 + 1; k <= 9; ++k) {
    if (p[k].y < p[i2].y) i2 = k;
  }
  const i32 t = FirstHighest(p, 0, 2);
  return p[i2].y - p[t].y > 20 ? 'b' : 'D';
}

// An 'R' ends with its leg; a 'B' ends running back up and left to the stem.
i32 pair_B_from_R_2(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 a = 0;
  if (p[9].x < p[10].x && p[10].x > p[11].x && p[9].y < p[10].y && p[10].y > p[11].y) {
    a = Dir(p, 10, 8);
  } else if (p[8].x < p[9].x && p[9].x > p[10].x && p[8].y < p[9].y && p[9].y > p[10].y) {
    a = Dir(p, 9, 7);
  } else {
    a = Dir(p, 11, 9);
  }
  return a >= 90 && a <= 180 ? 'R' : 'B';
}

// A 'p' goes down its stem far below where its bowl closes.
i32 pair_p_from_D_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 i1 = FirstLowest(p, 0, 5);
  i32 e = 11;
  for (i32 k = 10; k >= 9; --k) {
    if (p[k].y > p[e].y) e = k;
  }
  return p[i1].y - p[e].y > 20 ? 'p' : 'D';
}

i32 confirm_circle_D(FetStroke* f, i32 mode) {
  if (mode != 0 && mode != 1) return 0;
  GetMinMaxValue4OneStroke(f, 0);
  const BytePoint* p = f[0].xy;
  const i32 E = mode == 0 ? f[0].topIdx : f[0].botIdx;
  auto in_run = [&](i32 k) { return mode == 0 ? p[k - 1].y > p[k].y : p[k - 1].y < p[k].y; };
  if (E == 0 || !in_run(E)) return 0;
  i32 A = E;
  while (A > 0 && in_run(A)) --A;
  auto wide = [&](i32 k) { return abs_i32(p[k + 1].x - p[k].x) > abs_i32(p[k + 1].y - p[k].y); };
  if (wide(A)) return 0;
  i32 end = E;
  for (i32 j = A + 1; j < E; ++j) {
    if (wide(j)) {
      end = j;
      break;
    }
  }
  const i32 mid = A + (end - A) / 2;
  const i32 ang = Dir(p, end, A);
  const i32 D = std::max(abs_i32(GetPtLineDist(static_cast<u32>(ang), &p[A], &p[mid])),
                         abs_i32(GetPtLineDist(static_cast<u32>(ang), &p[A], &p[mid + 1])));
  if ((A > 0 && p[0].x - p[A].x > D) || mid == 0 || D > 9) return 0;
  const i32 t = Turn(p, mid);
  if (t < -4 || t > 4) return 0;
  return (ang >= 86 && ang <= 109) || (ang >= 251 && ang <= 274) ? 1 : 0;
}
