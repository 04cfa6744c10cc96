// One-stroke ㄱ/ㄴ and ㄹ/ㄱ: where the stroke bows off its chord on either
// side, and the turns those two points make with its ends.
#include "hangul/pair_measure.h"
#include "hangul/pair_rules.h"

namespace {

// The deepest points on the left (i1) and the right (i0) of the chord.
struct Bows {
  i32 i1, d1, i0, d0;
};

Bows BothBows(const BytePoint* p, i32 n) {
  const Found l = Bow(p, 0, n - 1, 1);
  const Found r = Bow(p, 0, n - 1, 0);
  return {l.ok ? l.idx : 0, l.ok ? l.dist : 0, r.ok ? r.idx : n - 1, r.ok ? r.dist : 0};
}

}  // namespace

u16 PAIR_DistinctGiyuk_Niun(const JASOSAMPLE* t, u16 c) {
  const i32 n = t->nPoints;
  if (n < 3 || n > kJasoMaxPoints) return c;
  const BytePoint* p = SamplePoints(t);
  const Bows b = BothBows(p, n);
  if (b.d1 == 0 && b.d0 == 0) return p[1].x - p[0].x > p[1].y - p[0].y ? kConNiun : kConGiyuk;
  if (b.i0 == b.i1) return c;
  const i32 r1 = Cw(p, 0, b.i1, b.i0);
  const i32 r2 = Cw(p, n - 1, b.i0, b.i1);
  if (b.i0 <= b.i1) {
    if (r1 < 0) return Decided(kConGiyuk);
    if (r2 >= 0 && 2 * r1 <= 3 * r2) return 3 * r1 >= 2 * r2 ? c : Decided(kConGiyuk);
    return Decided(kConNiun);
  }
  if (r1 < 0) return Decided(kConNiun);
  if (r2 < 0) return Decided(kConGiyuk);
  if (2 * r2 <= 3 * r1) return 3 * r2 >= 2 * r1 ? c : Decided(kConGiyuk);
  return Decided(kConNiun);
}

u16 PAIR_PairRIUL_GIYUK(const JASOSAMPLE* t, u16 c) {
  const i32 n = t->nPoints;
  if (n <= 3 || n > kJasoMaxPoints) return c;
  const BytePoint* p = SamplePoints(t);
  Bows b = BothBows(p, n);
  if ((b.d1 == 0 && b.d0 == 0) || b.i0 <= b.i1) return c;
  if (b.i0 - b.i1 > 1) {
    const Found f = Bow(p, b.i1, b.i0, 0);
    if (f.ok && f.dist > 10) b.i0 = f.idx;
  }
  const i32 r1 = Cw(p, 0, b.i1, b.i0);
  const i32 r2 = Cw(p, n - 1, b.i0, b.i1);
  if (r1 < 0) return c;
  if (r2 < 0 || 10 * r2 < 3 * r1) return Decided(kConGiyuk);
  if (r1 < 2 * r2) return Decided(kConRiul);
  return c;
}
