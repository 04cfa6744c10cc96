// Bracket rules: the shape of one bracket stroke, and brackets against the
// vertical bar, '1', 'l', ',' and 'c'.
#include "core/resample.h"
#include "disambig/fet_notation.h"
#include "disambig/symbols.h"
#include "disambig/top_access.h"

using fetn::Pts;

namespace {

constexpr i32 kBracketPoints = 24;
constexpr i32 kVerticalBar = 0x7C;
// The mode bit that the request of language id 118 sets.
constexpr u32 kModeLang118 = 0x4000;

bool Within(i32 v, i32 lo, i32 hi) { return v >= lo && v <= hi; }

// The first stroke of the buffer resampled to 24 points on the grid.
class Resampled {
 public:
  explicit Resampled(const CvtStroke& r) {
    for (i32 k = 0; k < kBracketPoints; ++k) q_[k] = {to_i16(r.points[k].x), to_i16(r.points[k].y)};
  }
  InkPoint operator[](i32 k) const { return q_[k]; }
  i32 x(i32 k) const { return q_[k].x; }
  i32 y(i32 k) const { return q_[k].y; }
  BytePoint b(i32 k) const { return {to_u8(q_[k].x), to_u8(q_[k].y)}; }
  i32 turn(i32 i, i32 j, i32 k) const { return newGetThreePtAngleB(b(i), b(j), b(k)); }

 private:
  InkPoint q_[kBracketPoints];
};

// Where the stroke turns back sideways (up to three times, between its top
// and bottom) and where its downward stem starts (S) and ends (E); 0 unset.
struct BracketWalk {
  i32 V[3] = {0, 0, 0};
  i32 S = 0;
  i32 E = 0;
};

BracketWalk Walk(const Resampled& q, i32 top, i32 bottom) {
  BracketWalk w;
  i32 n = 0;
  i32 prev = q.x(2) - q.x(1);
  for (i32 k = 1; k <= 21; ++k) {
    const i32 dx = q.x(k + 1) - q.x(k);
    const i32 dy = q.y(k + 1) - q.y(k);
    if (2 * top < k && k < 2 * bottom && ((dx <= -2 && prev > 0) || (dx >= 2 && prev < 0)) && n < 3) {
      w.V[n++] = k;
    }
    if (dx != 0) prev = dx;
    if (w.S == 0 && dy > 2 * abs_i32(dx)) {
      w.S = k;
    } else if (w.S != 0 && w.E == 0 && abs_i32(dx) > 2 * dy) {
      w.E = k;
    }
  }
  return w;
}

// How the stem from q[S] to q[E] bulges: '{' for a bulge in its middle, '['
// for a corner at its top, 0 when it says neither.
i32 StemShape(const Resampled& q, i32 S, i32 E) {
  const i32 s = zelGetXDistSlope(q[S], q[E]);
  i32 sumsq = 0;
  i32 Jm = S;
  i32 widest = 0;
  for (i32 j = S; j <= E - 1; ++j) {
    const i32 off = zelGetXDist16(s, q[S], q[j]);
    const i32 d = off / 100;
    sumsq = to_i16(sumsq + d * d);
    if (abs_i32(off) > widest) {
      widest = abs_i32(off);
      Jm = j;
    }
  }
  const i32 var = sumsq / (E - S - 1);
  const i32 turnS = S >= 2 ? abs_i32(q.turn(0, S, S + 3)) : 0;
  // A bulge needs two points before its peak; at the first point of the
  // stroke there is none.
  if (Jm >= 2) {
    const auto d = [&](i32 j) { return zelGetXDist16(s, q[S], q[j]) / 100; };
    const i32 d1 = d(Jm - 2);
    const i32 d2 = d(Jm);
    const i32 d3 = d(Jm + 2);
    const i32 D12 = d2 * d2 - d1 * d1;
    const i32 D32 = d2 * d2 - d3 * d3;
    if ((Within(var, 5, 9) && D12 > 3 * var && D32 > 3 * var) ||
        (Within(var, 10, 19) && D12 > 2 * var && D32 > 2 * var) ||
        (Within(var, 20, 49) && (D12 > 3 * var || D32 > 3 * var)) ||
        (Within(var, 50, 99) && (D12 > 2 * var || D32 > 2 * var))) {
      return '{';
    }
  }
  if ((Within(var, 30, 49) && Within(turnS, 85, 105)) || (var <= 29 && Within(turnS, 40, 120))) return '[';
  return 0;
}

}  // namespace

i32 confirm_resampledBrackets(const RCCONTEXT* ctx, const InkC* ink, CvtData* d, FetStroke* f, i32 /*closing*/) {
  GetMinMaxValue4OneStroke(f, 0);
  const i32 top = f[0].topIdx;
  const i32 bottom = f[0].botIdx;
  if (ink == nullptr || d == nullptr || !ResampleInk(ctx, ink, d, kBracketPoints) || d->nStrokes < 1) return 0;
  const Resampled q(d->strokes[0]);
  const BracketWalk w = Walk(q, top, bottom);
  const i32 V1 = w.V[0];
  const i32 V2 = w.V[1];
  const i32 V3 = w.V[2];
  // Without a stem start there is no step into it to measure.
  const bool longStep = (w.S >= 1 && q.y(w.S) - q.y(w.S - 1) > 6) || q.y(w.E + 1) - q.y(w.E) > 6;
  const bool wavy = V2 != 0 && V3 != 0 && longStep;
  if (!wavy && w.S != 0 && w.E != 0 && w.E >= 14 && w.S + 2 < w.E && w.S <= 7) {
    const i32 shape = StemShape(q, w.S, w.E);
    if (shape != 0) return shape;
  }
  if (Within(V1, 6, 18) && V2 == 0) {
    const i32 a1 = abs_i32(q.turn(V1 - 2, V1, V1 + 2));
    const i32 a2 = abs_i32(q.turn(0, V1, 23));
    if (a1 <= 69) return '(';
    if (a1 <= 169 && a2 > 69 && a2 <= 169) return '<';
  } else if (V1 == 0) {
    return '(';
  }
  if (abs_i32(q.x(V2) - q.x(V1)) > 5 || abs_i32(q.x(V2) - q.x(V3)) > 5) return '{';
  return 0;
}

namespace {

// Which side of the chord p[a] -> p[b] the points a+1..b-1 lie on, summed in
// 16 bits as the thresholds expect.
i32 SideSum(const Pts& p, i32 from, i32 a, i32 b, i32 last) {
  i32 sum = 0;
  for (i32 j = from; j <= last; ++j) {
    sum = to_i16(sum + (p.x(j) - p.x(a)) * (p.y(b) - p.y(a)) - (p.y(j) - p.y(a)) * (p.x(b) - p.x(a)));
  }
  return sum;
}

}  // namespace

i32 pair_c_C_smallLB(FetStroke* f) {
  const Pts p(f[0]);
  const i32 L = p.leftmost(4, 7);
  const i32 S1 = SideSum(p, 1, 0, L, L - 1);
  if (S1 >= 0) return '<';
  const i32 S2 = SideSum(p, L + 1, L, 11, 10);
  if (S2 >= 0) return '<';
  const i32 S = to_i16(S1 + S2);
  if (S > -6000) return '<';
  if (S >= -8000) return Top();
  SetTop('c');
  return 'c';
}

i32 pair_SquareLB_from_c(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const Pts p(f[0]);
  i32 S = 0;
  for (i32 k = 0; k <= 10; ++k) {
    if (Within(p.dir5(k, k + 1), 251, 289)) {
      S = k;
      break;
    }
  }
  i32 E = 0;
  for (i32 j = S; j <= 10; ++j) {
    if (!Within(p.dir5(j, j + 1), 50, 330)) {
      E = j;
      break;
    }
  }
  i32 avg = 0;
  if (S + 1 < E) {
    i32 sum = 0;
    for (i32 m = S + 1; m <= E - 1; ++m) {
      const i32 t = p.turn(S, m, E);
      if (t <= 90) sum += t;
    }
    avg = sum / (E - S);
  }
  const i32 xc = p.x(S) > p.x(E) ? p.x(S) : p.x(E);
  if (Within(S, 1, 4) && Within(E, 7, 10) && avg <= 25 && xc - f[0].minX <= f[0].maxX - xc) return '[';
  SetTop('c');
  return 'c';
}

i32 pair_verticalbar_from_brackets(FetStroke* f, i32 code) {
  u16 index = 0;
  u16 d1 = 0;
  u16 d0 = 0;
  if (!zelGetMaxCurvePointB(f[0].xy, 0, 11, 1, &index, &d1)) d1 = 0;
  if (!zelGetMaxCurvePointB(f[0].xy, 0, 11, 0, &index, &d0)) d0 = 0;
  if (d0 + d1 > 6) return code;
  GetMinMaxValue(f, 1);
  const i32 a = Pts(f[0]).dir5(f[0].topIdx, f[0].botIdx);
  return Within(a, 251, 289) || Within(a, 71, 109) ? kVerticalBar : code;
}

i32 pair_1_from_RoundBracket(const RCCONTEXT* ctx, FetStroke* f) {
  const Pts p(f[0]);
  const i32 T = p.highest(0, 4);
  const i32 L = p.leftmost(4, 9);
  i32 dy = p.y(11) - p.y(T);
  if (dy == 0) dy = 1;
  const i32 s = (p.x(11) - p.x(T)) * 100 / dy;
  const i32 r = zelGetXDist(s, p[T], p[L]) / 100;
  if (r < -10 || r > 10 || ctx == nullptr) return Top();
  if ((ctx->nRecMode & (RM_DIGIT | kModeLang118)) != 0) return '1';
  if ((ctx->nRecMode & RM_EXTSYMBOL) != 0) return 'l';
  return Top();
}

i32 pair_comma_from_confused_char(const InkC* ink, FetStroke* /*f*/) {
  if (ink == nullptr) return Top();
  if (ink->nPoints <= 1) return ',';
  const i32 n = ink->nPoints < kInkCMaxPoints ? ink->nPoints : kInkCMaxPoints;
  i32 lo = ink->points[0].y;
  i32 hi = lo;
  for (i32 i = 1; i < n; ++i) {
    lo = ink->points[i].y < lo ? ink->points[i].y : lo;
    hi = ink->points[i].y > hi ? ink->points[i].y : hi;
  }
  return hi - lo <= 30 ? ',' : Top();
}
