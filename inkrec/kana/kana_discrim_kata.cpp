// Katakana look-alikes told apart by where strokes cross, how they slope
// and how far they bow.
#include "core/kana_tables.h"
#include "halcyon/int_math.h"
#include "kana/kana_discrim.h"
#include "kana/kana_ink_measure.h"
#include "kana/kana_measure.h"
#include "kana/kana_recog.h"

using namespace kana;

namespace {

// The result is used directly as a subscript of fet, and the two-stroke rules reach the other
// stroke as 1 - index, so that form holds just after Two has passed.
i32 LowIdx(const CvtData* cvt) { return static_cast<i32>(KANAPAIR_GetMaxYStroke(cvt)); }
i32 RightIdx(const CvtData* cvt) { return static_cast<i32>(KANAPAIR_GetMaxXStroke(cvt)); }
i32 TopIdx(const CvtData* cvt) { return static_cast<i32>(KANAPAIR_GetMinYStroke(cvt)); }
bool Two(const CvtData* cvt) { return cvt != nullptr && cvt->nStrokes == 2; }

}  // namespace

KANA_DISCRIMINATOR(pair_30c4_from_30ef) {
  (void)ink, (void)cvt;
  if (fet[1].xy[0].x - fet[0].xy[0].x < 18) return 0x30EF;
  const FetStroke& f = fet[1];
  const Bulge a = L(f, 1, 8);
  if (!a.found) return code;
  const Bulge d = R(f, 0, a.idx);
  if (!d.found || d.dist <= 4) return 0x30EF;
  // Depths above 4 and below 9 are undecided and hand back the caller's code; 9 and up is deep
  // enough for 0x30C4.
  return d.dist < 9 ? code : 0x30C4;
}

KANA_DISCRIMINATOR(pair_30cf_from_30eb) {
  (void)ink, (void)code;
  const FetStroke& f = fet[RightIdx(cvt)];
  // The extreme-point searches are called with 12 as their upper bound, while the bulge searches
  // elsewhere get 11, the last point index; keep the two conventions apart when changing a range.
  return Depth(R(f, MinY(f, 0, 5), MaxX(f, 8, 12))) > 20 ? 0x30EB : 0x30CF;
}

KANA_DISCRIMINATOR(pair_30bb_from_30d2) {
  (void)ink, (void)code;
  if (!Two(cvt)) return 0x30D2;
  const FetStroke& f = fet[1 - LowIdx(cvt)];
  const Bulge b = L(f, MinX(f, 0, 5), 11);
  if (!b.found || b.dist < 7) return 0x30D2;
  if (b.dist > 14 || b.idx > 6) return 0x30BB;
  return 0x30D2;
}

KANA_DISCRIMINATOR(pair_30c1_from_30e2) {
  (void)ink, (void)code;
  const FetStroke& f = fet[LowIdx(cvt)];
  const Bulge c = R(f, MinY(f, 0, 4), MaxX(f, 9, 12));
  if (!c.found || f.xy[c.idx].y < 51) return 0x30C1;
  return c.dist > 10 ? 0x30E2 : 0x30C1;
}

KANA_DISCRIMINATOR(pair_30af_from_30b1_1) {
  (void)ink;
  if (!Two(cvt)) return code;
  const FetStroke& f = fet[RightIdx(cvt)];
  const Bulge a = L(f, 0, 11);
  if (!a.found) return code;
  const Bulge b = L(f, a.idx, 11);
  const Bulge c = R(f, a.idx, b.found ? b.idx : 11);
  if (!c.found || f.xy[c.idx].y > 64) return 0x30AF;
  return c.dist > 6 ? 0x30B1 : 0x30AF;
}

KANA_DISCRIMINATOR(pair_30c6_from_30e9) {
  (void)ink;
  const FetStroke& f = fet[LowIdx(cvt)];
  const Bulge a = L(f, 0, 11);
  if (!a.found) return code;
  const Bulge c = R(f, a.idx, 11);
  if (!c.found) return 0x30E9;
  // The limit moves with the stroke: with y 10 at the start and 20 at the first bulge the mean is
  // 15, so a bulge at y 40 or more is 0x30E9 whatever its depth.
  if (f.xy[c.idx].y >= (f.xy[0].y + f.xy[a.idx].y) / 2 + 25) return 0x30E9;
  return c.dist > 7 ? 0x30C6 : 0x30E9;
}

KANA_DISCRIMINATOR(pair_30bb_from_30e4) {
  (void)ink, (void)code;
  const FetStroke& f = fet[LowIdx(cvt)];
  const Bulge c = R(f, MinY(f, 0, 7), 11);
  if (!c.found) return 0x30E4;
  if (c.dist > 20) return 0x30BB;
  if (c.dist < 16) return 0x30E4;
  i32 m = 0;
  // Depths 16 to 20 need this second test. The scan starts at the bulge itself, so m is at least
  // its y; with m at 90, a bulge at y 66 gives 0x30BB and one at 65 gives 0x30E4.
  for (i32 i = c.idx; i <= 11; ++i) m = f.xy[i].y > m ? f.xy[i].y : m;
  return f.xy[c.idx].y > m - 25 ? 0x30BB : 0x30E4;
}

KANA_DISCRIMINATOR(pair_30ca_from_30e4) {
  (void)ink, (void)cvt, (void)code;
  const Bulge a = L(fet[0], 0, 11);
  if (!a.found || a.dist < 7) return 0x30CA;
  return a.dist > 14 || a.idx > 6 ? 0x30E4 : 0x30CA;
}

KANA_DISCRIMINATOR(pair_30af_from_30b1_2) {
  (void)ink, (void)cvt, (void)code;
  const FetStroke& f = fet[0];
  const i32 a = E(f, 2, 8, 115, true);
  const i32 b = E(f, a + 1, 11, 0, false);
  const Bulge cb = L(f, a + 2, b);
  return Depth(R(f, a, cb.found ? cb.idx : b)) > 7 ? 0x30B1 : 0x30AF;
}

KANA_DISCRIMINATOR(pair_30b9_from_30f1) {
  (void)ink, (void)cvt, (void)code;
  const FetStroke& f = fet[0];
  return Depth(L(f, E(f, 4, 9, 135, false), 11)) > 15 ? 0x30B9 : 0x30F1;
}

KANA_DISCRIMINATOR(pair_30a2_from_30d5) {
  (void)ink, (void)cvt, (void)code;
  const FetStroke& f = fet[0];
  const i32 a = E(f, 2, 6, 120, true);
  const Bulge bb = L(f, a + 2, 11);
  const Bulge c = R(f, a, bb.found ? bb.idx : 11);
  if (!c.found || f.xy[c.idx].y > 69) return 0x30D5;
  return c.dist > 9 ? 0x30A2 : 0x30D5;
}

KANA_DISCRIMINATOR(pair_30b9_from_30cc_30de_1) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const BytePoint* S = f.xy;
  // a, b and c split the single stroke into successive parts, and the later windows open just
  // after the previous result, so the three initialisers must stay in this order.
  const i32 a = E(f, 1, 4, 135, true), b = E(f, a + 1, 8, 115, false), c = E(f, b + 1, 11, 90, true);
  const Bulge e = L(f, b, c);
  if (!e.found || e.dist < 10) return 0x30DE;
  if (e.dist < 15 && S[c].y > S[b].y) return 0x30DE;
  if (a >= b) return 0x30B9;
  BytePoint P;
  if (!FirstCross(f, a, b - 1, f, e.idx, c - 1, &P)) return 0x30B9;
  // The crossing's place between b and a is judged as a proportion: D values of 80 and 15 give 80
  // > 60 and so 0x30DE, while 80 and 20 go on to the next test.
  if (D(S[b], S[a]) > 4 * D(S[b], P)) return 0x30DE;
  const i32 fi = E(f, e.idx - 1, e.idx, 25, true);
  return 5 * D(S[fi], P) < D(S[fi], S[c]) ? 0x30B9 : 0x30CC;
}

KANA_DISCRIMINATOR(pair_30a6_from_30e9) {
  (void)ink, (void)code;
  const FetStroke& f = fet[LowIdx(cvt)];
  // The product is formed before the integer division: an index of 5 gives 10 / 3 = 3, while
  // dividing first would give 2 and shorten the part examined.
  const i32 m = 2 * E(f, 3, 8, 135, true) / 3;
  return D(f.xy[0], f.xy[m]) < 4 * (Depth(L(f, 0, m)) + Depth(R(f, 0, m))) ? 0x30A6 : 0x30E9;
}

KANA_DISCRIMINATOR(pair_30c1_from_30f2) {
  (void)ink;
  if (cvt->nStrokes != 3) return code;
  const FetStroke& s0 = fet[0];
  const FetStroke& s1 = fet[1];
  const FetStroke& s2 = fet[2];
  const i32 a2 = MinY(s2, 0, 4), b2 = MaxY(s2, 6, 12);
  const i32 c1 = MinX(s1, 0, 4), d1 = MaxX(s1, 6, 12);
  if (d1 <= c1) return 0x30F2;
  BytePoint P;
  if (!FirstCross(s1, c1, d1 - 1, s2, a2, b2 - 1, &P)) return 0x30F2;
  const i32 e1 = D(s1.xy[c1], P), e2 = D(s1.xy[d1], P);
  // With e1 at 50, e2 above 20 gives 0x30C1 and below 10 gives 0x30F2; 10 to 20 is undecided and
  // passes on to the same test on stroke 0.
  if (5 * e2 > 2 * e1) return 0x30C1;
  if (5 * e2 < e1) return 0x30F2;
  const i32 c0 = MinX(s0, 0, 4), d0 = MaxX(s0, 6, 12);
  BytePoint Q;
  if (d0 > c0 && FirstCross(s0, c0, d0 - 1, s2, a2, b2 - 1, &Q)) {
    const i32 f1 = D(s0.xy[c0], Q), f2 = D(s0.xy[d0], Q);
    if (5 * f2 > 2 * f1) return 0x30C1;
    return 5 * f2 < f1 ? 0x30F2 : code;
  }
  // Stroke 0 gave no usable crossing with stroke 2, so its horizontal reach to the right and left
  // of that stroke's start point replaces the two parts, with the same limits of 2/5 and 1/5.
  const i32 g = s0.xy[d0].x - s2.xy[a2].x, k = s2.xy[a2].x - s0.xy[c0].x;
  if (5 * g > 2 * k) return 0x30C1;
  return 5 * g < k ? 0x30F2 : code;
}

KANA_DISCRIMINATOR(pair_30e6_from_30f1) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const i32 a = E(f, 2, 6, 120, true), b = E(f, 9, 11, 60, true) - 1;
  const Bulge d = R(f, a, b);
  if (!d.found || d.dist < 6) return 0x30E6;
  // The bow is weighed against the span between a and b: with dist 10, a D value of 79 gives
  // 0x30F1 and 80 gives 0x30E6.
  return D(f.xy[a], f.xy[b]) < 8 * d.dist ? 0x30F1 : 0x30E6;
}

KANA_DISCRIMINATOR(pair_30af_from_30bd) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const i32 a = E(f, 0, 3, 150, false);
  if (a == 0) return code;
  const Bulge d = L(f, a, E(f, a + 1, 8, 134, true));
  if (!d.found || d.dist < 1) return 0x30BD;
  if (d.dist > 15) return 0x30AF;
  const i32 g = Ang(f.xy[0], f.xy[a]);
  // Reached for depths 1 to 15. An angle below 265 is 0x30AF, above 280 is 0x30BD, and 265 to 280
  // keeps the caller's code.
  if (g < 265) return 0x30AF;
  return g <= 280 ? code : 0x30BD;
}

KANA_DISCRIMINATOR(pair_30a2_from_30de_1) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const i32 a = E(f, 0, 3, 90, false), b = E(f, 8, 11, 0, false);
  const Bulge c = L(f, a, b);
  if (!c.found) return code;
  const Bulge e = R(f, c.idx, b);
  if (!e.found || e.dist < 5) return code;
  const i32 g = Ang(f.xy[e.idx], f.xy[b]);
  if (g > 292) return 0x30DE;
  if (g < 286) return 0x30A2;
  return Depth(L(f, e.idx, b)) > 4 ? 0x30A2 : 0x30DE;
}

KANA_DISCRIMINATOR(pair_30ca_from_30e1) {
  (void)ink, (void)code;
  i32 dev[2];
  for (i32 s = 0; s < 2; ++s) {
    i32 g = Ang(fet[s].xy[0], fet[s].xy[11]);
    // dev becomes the gap in degrees between the line from first to last point and the nearer of 0
    // and 180: 350 folds to 10, and 170 also gives 10 through its offset from 180.
    if (g > 270) g = 360 - g;
    const i32 off = Abs(180 - g);
    dev[s] = off < g ? off : g;
  }
  const i32 k = dev[0] < dev[1] ? 0 : 1;
  if (dev[k] > 35) return 0x30E1;
  const FetStroke& f = fet[k];
  const i32 g = Ang(f.xy[MinX(f, 0, 6)], f.xy[MaxX(f, 6, 12)]);
  return g < 270 || g > 350 ? 0x30CA : 0x30E1;
}

KANA_DISCRIMINATOR(pair_30a2_from_30de_2) {
  (void)ink;
  if (!Two(cvt)) return code;
  const i32 ki = LowIdx(cvt);
  const FetStroke& k = fet[ki];
  const FetStroke& o = fet[1 - ki];
  i32 a = MinY(k, 0, 4);
  const i32 b = MaxY(k, 8, 12);
  const Bulge l = L(k, a, b - 2);
  if (l.found) a = l.idx;
  const i32 g1 = Ang(k.xy[a], k.xy[b]);
  if (g1 > 290) return 0x30DE;
  const i32 m = MinX(o, 0, 4);
  const i32 n = E(o, m + 1, 8, 120, true);
  const i32 g2 = Ang(o.xy[n], o.xy[m]);
  if (g2 < 90) return code;
  // The difference between the two slopes decides: g1 280 and g2 182 are 98 apart, giving 0x30A2;
  // 99 to 107 keeps the caller's code, and more is 0x30DE.
  if (g1 - g2 < 99) return 0x30A2;
  return g1 - g2 > 107 ? 0x30DE : code;
}

KANA_DISCRIMINATOR(pair_30af_from_30ef) {
  (void)ink;
  if (!Two(cvt)) return code;
  const i32 ri = RightIdx(cvt);
  const FetStroke& r = fet[ri];
  const FetStroke& o = fet[1 - ri];
  const i32 a = MinY(o, 0, 12), b = MaxY(o, 0, 12);
  const i32 g = Ang(o.xy[a], o.xy[b]);
  if (g < 181) return code;
  const Bulge c = L(r, 0, 7);
  if (!c.found) return code;
  const i32 t = Turn(r.xy[c.idx - 1], r.xy[c.idx], r.xy[c.idx + 1]);
  const i32 f = E(r, 0, c.idx - 1, 50, false);
  // The tests below each add at most one vote, to ku for 0x30AF or to wa for 0x30EF, and may add
  // none; a tie at the end keeps the caller's code.
  i32 ku = 0, wa = 0;
  if (Abs(t) > 44) {
    const i32 q = g - Ang(r.xy[c.idx], r.xy[f]);
    if (q > 82) ++wa;
    if (q < 70) ++ku;
  }
  if (g >= 271) ++wa;
  if (g < 255) ++ku;
  // True when point f lies at least two fifths of the way down the other stroke: with o running
  // from y 10 to 60, y 30 gives 60 >= 60 and votes.
  if (3 * (r.xy[f].y - o.xy[a].y) >= 2 * (o.xy[b].y - r.xy[f].y)) ++ku;
  if (5 * cvt->box.w > 4 * cvt->box.h) ++wa;
  if (ku < wa) return 0x30EF;
  return ku == wa ? code : 0x30AF;
}

KANA_DISCRIMINATOR(pair_30cb_from_30f3) {
  (void)ink, (void)cvt;
  const FetStroke& f1 = fet[1];
  const Bulge ab = R(f1, 0, 6);
  const i32 a = ab.found ? ab.idx : 0;
  const i32 b = MaxX(f1, a + 1, 12);
  if (f1.xy[b].x - f1.xy[a].x <= 9) return 0x30CB;
  const i32 g1 = Ang(f1.xy[b], f1.xy[a]);
  if (g1 > 222) return 0x30F3;
  const FetStroke& f0 = fet[0];
  const i32 c = MinX(f0, 0, 12), d = MaxX(f0, 0, 12);
  if (f0.xy[d].x - f0.xy[c].x < 5) return 0x30F3;
  const i32 g0 = Ang(f0.xy[d], f0.xy[c]);
  if (g0 < 135 || g0 > 240 || g1 - g0 > 30) return 0x30F3;
  // A g1 that exceeds g0 by less than 15, or lies below it, means 0x30CB; 15 to 30 is undecided,
  // and more than 30 has already returned 0x30F3.
  return g1 - g0 < 15 ? 0x30CB : code;
}

KANA_DISCRIMINATOR(pair_30b3_from_30e6) {
  (void)ink;
  if (!Two(cvt)) return code;
  const i32 ti = TopIdx(cvt);
  const FetStroke& t = fet[ti];
  const FetStroke& o = fet[1 - ti];
  const i32 a = MinX(o, 0, 6), b = MaxX(o, 6, 12);
  const i32 c = E(t, 2, 9, 125, true);
  const i32 d = MaxY(t, c + 1, 12);
  const i32 o1 = Cw(t.xy[c], o.xy[b], t.xy[d]);
  if (o1 < 1) return 0x30B3;
  const i32 o2 = Cw(t.xy[d], o.xy[a], t.xy[c]);
  if (o2 < 1) return code;
  // Both values are positive here, so their ratio can be tested without division: with o2 at 100,
  // o1 above 35 is 0x30E6, 30 to 35 keeps the caller's code, and less is 0x30B3.
  if (20 * o1 > 7 * o2) return 0x30E6;
  return 10 * o1 >= 3 * o2 ? code : 0x30B3;
}

KANA_DISCRIMINATOR(pair_30ab_from_30e4) {
  (void)ink, (void)code;
  if (!Two(cvt)) return 0x30AB;
  const i32 ti = TopIdx(cvt);
  const FetStroke& t = fet[ti];
  const FetStroke& o = fet[1 - ti];
  const i32 a = E(o, 0, 3, 30, true), b = E(o, a + 1, 7, 135, true);
  const i32 d = MaxY(t, 9, 12), c = MinY(t, 0, 4);
  const i32 e = MaxY(o, 9, 12);
  if (Ang(t.xy[c], t.xy[d]) > 280) return 0x30E4;
  const i32 o1 = Cw(o.xy[b], t.xy[d], o.xy[a]), o2 = Cw(o.xy[b], o.xy[e], o.xy[a]);
  return 3 * o2 >= 2 * o1 ? 0x30AB : 0x30E4;
}

KANA_DISCRIMINATOR(pair_30d8_from_30fd) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const i32 a = MinY(f, 0, 8);
  if (a == 0) return 0x30FD;
  const i32 o = Cw(f.xy[0], f.xy[a], f.xy[11]);
  if (o < 1) return 0x30FD;
  const i32 dn = D(f.xy[0], f.xy[11]);
  if (dn == 0) return code;
  // The integer quotient drops fractions: 659 / 60 is 10 and gives 0x30FD, 660 / 60 is 11 and
  // gives 0x30D8. The test above keeps a zero dn out of the division.
  return o / dn > 10 ? 0x30D8 : 0x30FD;
}

KANA_DISCRIMINATOR(pair_30a8_from_30f1_1) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const i32 a = MinX(f, 0, 4);
  const i32 b = MaxX(f, a + 1, 9);
  const i32 c = MaxY(f, b + 1, 12);
  const Bulge e = R(f, b, c);
  if (!e.found || e.dist < 3) return code;
  const i32 o = Cw(f.xy[b], f.xy[e.idx], f.xy[a]);
  if (o < 1) return 0x30A8;
  const i32 dn = D(f.xy[a], f.xy[b]);
  if (dn == 0) return code;
  return dn >= 8 * (o / dn) ? 0x30A8 : 0x30F1;
}

KANA_DISCRIMINATOR(pair_30a8_from_30f1_2) {
  (void)ink;
  if (cvt->nStrokes < 2) return code;
  const FetStroke& f0 = fet[0];
  const i32 b = MaxX(f0, 8, 12);
  // When the rightmost late point is the stroke's last point, no tail follows it to measure, so
  // the code is settled here.
  if (b == 11) return 0x30A8;
  const i32 a = MinX(f0, 0, 4);
  const i32 o = Cw(f0.xy[a], f0.xy[b], f0.xy[11]);
  if (o < 0) return 0x30A8;
  const i32 dn = D(f0.xy[a], f0.xy[b]);
  if (dn == 0) return code;
  const i32 q = o / dn;
  if (q < 5) return 0x30A8;
  if (q > 10) return 0x30F1;
  const i32 t = MinY(fet[1], 0, 4);
  const i32 k1 = f0.xy[11].x - fet[1].xy[t].x, k2 = f0.xy[b].x - fet[1].xy[t].x;
  // Quotients 5 to 10 fall back on x positions relative to the top of stroke 1: with k2 at 60, k1
  // above 40 gives 0x30A8, below 30 gives 0x30F1, and 30 to 40 keeps the caller's code.
  if (3 * k1 > 2 * k2) return 0x30A8;
  return k2 > 2 * k1 ? 0x30F1 : code;
}

KANA_DISCRIMINATOR(pair_30c1_from_30c6) {
  (void)ink;
  if (cvt->nStrokes != 3) return code;
  const i32 l = LowIdx(cvt);
  i32 m = -1;
  for (i32 s = 0; s < 3; ++s) {
    if (s != l && (m < 0 || cvt->strokes[s].box.maxY >= cvt->strokes[m].box.maxY)) m = s;
  }
  // The stroke indices 0, 1 and 2 add up to 3, so subtracting two of them leaves the third: l 2
  // and m 1 give 0.
  const i32 ti = 3 - l - m;
  const FetStroke& fm = fet[m];
  const FetStroke& fl = fet[l];
  const FetStroke& ft = fet[ti];
  const i32 a = MinX(fm, 0, 3), b = MaxX(fm, 8, 12);
  const i32 c = MinY(fl, 0, 3);
  const i32 o1 = Cw(fm.xy[a], fl.xy[c], fm.xy[b]);
  if (o1 < 0) return 0x30C6;
  const i32 d1 = D(fm.xy[a], fm.xy[b]);
  if (d1 == 0) return code;
  const i32 a2 = MinX(ft, 0, 3), b2 = MaxX(ft, 8, 12);
  const i32 o2 = Cw(ft.xy[b2], fl.xy[c], ft.xy[a2]);
  if (o2 < 0) return 0x30C1;
  const i32 d2 = D(ft.xy[a2], ft.xy[b2]);
  if (d2 == 0) return code;
  return 3 * (o1 / d1) <= 2 * (o2 / d2) ? 0x30C6 : 0x30C1;
}

KANA_DISCRIMINATOR(pair_30b1_from_30c1) {
  (void)ink;
  if (!Two(cvt)) return code;
  const i32 ki = LowIdx(cvt);
  const FetStroke& k = fet[ki];
  const FetStroke& o = fet[1 - ki];
  const i32 a = MinY(o, 0, 3), b = E(o, a + 1, 8, 135, false), c = MaxX(o, b + 1, 12);
  const i32 d = MinY(k, 0, 3);
  const i32 o1 = Cw(o.xy[a], k.xy[d], o.xy[b]);
  if (o1 < 1) return 0x30C1;
  if (Cw(o.xy[b], k.xy[d], o.xy[c]) < 1) return 0x30B1;
  const i32 dn = D(o.xy[a], o.xy[b]);
  if (dn == 0) return code;
  if (b >= c) return 0x30B1;
  BytePoint P;
  if (!FirstCross(o, b, c - 1, k, d, 7, &P)) return 0x30B1;
  return o1 / dn <= 2 * D(k.xy[d], P) ? 0x30C1 : 0x30B1;
}

KANA_DISCRIMINATOR(pair_30ad_from_30c1) {
  (void)ink;
  if (cvt->nStrokes < 3) return code;
  const FetStroke& f0 = fet[0];
  const i32 a = MinX(f0, 0, 12), b = MaxX(f0, 0, 12);
  const i32 c = MinY(fet[2], 0, 4);
  const i32 dn = D(f0.xy[a], f0.xy[b]);
  if (dn == 0) return code;
  const i32 o = Cw(f0.xy[a], fet[2].xy[c], f0.xy[b]);
  if (o < 1) return 0x30C1;
  return o / dn > 7 ? 0x30AD : 0x30C1;
}

KANA_DISCRIMINATOR(pair_30bd_from_30ea_1) {
  (void)ink;
  if (!Two(cvt)) return code;
  const FetStroke& f0 = fet[0];
  const FetStroke& f1 = fet[1];
  const i32 a = MinY(f0, 0, 4), b = MaxY(f0, 5, 12);
  const i32 g0 = Ang(f0.xy[a], f0.xy[b]);
  if (g0 == 0) return code;
  const i32 c = E(f1, 0, 4, 135, true);
  const i32 g = Ang5(f0.xy[a], f1.xy[c + 1]);
  if (g >= 45 && g <= 314) return code;
  i32 e = 11;
  // The scan opens two past c, so e differs from c + 1 and the angle below is taken between two
  // different points of the stroke; with no hit, e stays at the last point.
  for (i32 k = c + 2; k <= 10; ++k) {
    if (GetPtLineDist(static_cast<u32>(g % 360), &f0.xy[b], &f1.xy[k]) <= 0) {
      e = k;
      break;
    }
  }
  const i32 q = g0 - Ang(f1.xy[c + 1], f1.xy[e]);
  if (q > 23) return 0x30BD;
  return q < 16 ? 0x30EA : code;
}

KANA_DISCRIMINATOR(pair_30b9_from_30cc_30de_2) {
  (void)ink;
  if (!Two(cvt)) return code;
  const FetStroke& f0 = fet[0];
  const FetStroke& f1 = fet[1];
  const i32 a = E(f0, 0, 6, 120, true), b = E(f0, 9, 11, 120, false);
  const i32 c = E(f1, 0, 5, 18, true), d = E(f1, 9, 11, 30, false);
  i32 ci = -1, cj = -1;
  // The outer condition on ci ends the search once the inner loop has broken out, so ci and cj
  // name the first crossing in order along stroke 0.
  for (i32 i = a; i < b && ci < 0; ++i) {
    for (i32 j = c; j < d; ++j) {
      if (zelIsCrossing(f0.xy[i], f0.xy[i + 1], f1.xy[j], f1.xy[j + 1])) {
        ci = i;
        cj = j;
        break;
      }
    }
  }
  const i32 dn = D(f1.xy[c], f1.xy[d]);
  if (dn == 0) return code;
  // Without a crossing the quotient truncates toward zero: -839 / 60 is -13 and gives 0x30DE, -840
  // / 60 is -14 and gives 0x30B9.
  if (ci < 0) return Cw(f1.xy[d], f1.xy[c], f0.xy[b]) / dn >= -13 ? 0x30DE : 0x30B9;
  const i32 dj = D(f1.xy[cj], f1.xy[cj + 1]);
  if (dj == 0) return code;
  const i32 q = Cw(f1.xy[cj + 1], f0.xy[b], f1.xy[cj]) / dj;
  if (q >= 0 && 7 * q < D(f0.xy[a], f0.xy[b])) return 0x30DE;
  const i32 di = D(f0.xy[ci], f0.xy[ci + 1]);
  if (di == 0) return code;
  const i32 q2 = Cw(f0.xy[ci + 1], f1.xy[c], f0.xy[ci]) / di;
  // dn from before the crossing tests is reused as the scale: at dn 50, q2 from 0 to 9 gives
  // 0x30B9, while 10 reaches the limit of 50 and gives 0x30CC.
  return q2 < 0 || q2 > 11 || 5 * q2 >= dn ? 0x30CC : 0x30B9;
}

KANA_DISCRIMINATOR(pair_30bd_from_30ea_2) {
  const FetStroke& f = fet[0];
  const i32 a = E(f, 0, 3, 150, false);
  if (a == 0) return code;
  // The window in the raw ink reaches half-way to the neighbouring fet points: source indices 10,
  // 20 and 34 give lo 15 and hi 27. a is not 0 here, so a - 1 is a valid index.
  const i32 lo = (Src(cvt, 0, a - 1) + Src(cvt, 0, a)) / 2, hi = (Src(cvt, 0, a + 1) + Src(cvt, 0, a)) / 2;
  i32 n = 0;
  const InkPoint* pts = InkOf(ink, 0, &n);
  if (pts == nullptr || lo < 0 || hi >= n || lo > hi) return code;
  i32 p = lo;
  for (i32 i = lo; i <= hi; ++i) {
    if (pts[i].y > pts[p].y) p = i;
  }
  const i32 b = E(f, a + 1, 7, 150, true);
  i32 k = 11;
  for (i32 i = b + 2; i <= 10; ++i) {
    if (f.xy[i].y >= f.xy[a].y) {
      k = i;
      break;
    }
  }
  const i32 g1 = newGetTwoPtAngle(pts[0], pts[p]);
  const i32 g2 = Ang(f.xy[b], f.xy[k]);
  if (g1 - g2 >= 25) return 0x30BD;
  return g1 - g2 < 16 ? 0x30EA : code;
}
