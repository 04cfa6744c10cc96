// Consonants written alone: one-stroke ㄷ/ㄹ, ㄹ/ㅌ of two or more strokes,
// and the direction check of a two-stroke ㅅ.
#include "core/cand_list.h"
#include "hangul/pair_measure.h"
#include "hangul/pair_rules.h"

u16 PAIR_DistinctDigut_Riul2(u16 c) {
  const SampleView S = Sampled();
  if (!S.ok) return c;
  const BytePoint* P = S.p;
  const i32 n = S.n;
  // The first corner, then the next left turn.
  Found a = Far(P, 0, n / 2, 0, 150, 1);
  if (!a.ok) return c;
  if (a.idx == 0) {
    a = Far(P, 0, n / 2, 0, 135, 1);
    // A stroke that does not open with a bar to the right has no corner to
    // measure; ㄹ always opens so, a ㄷ begun at the right does not.
    if (!a.ok || a.idx == 0) return c;
  }
  Found b = Far(P, a.idx + 1, n - 1, 0, 120, 0);
  if (!b.ok) return c;
  if (b.idx == n - 1) {
    const Found b2 = Far(P, a.idx + 1, n - 1, 0, 135, 0);
    if (!b2.ok) return c;
    if (b2.idx == b.idx) return kConRiul;
    b = b2;
  }
  const BytePoint A = P[a.idx], B = P[b.idx];
  const i32 len = newGetPointDistB(B, A);
  if (5 * (A.x - B.x) < len) return kConRiul;
  // Where the strokes before and after the corner cross the upright line
  // halfway between the two turns.
  const InkRect box = BoxOf(P, 0, n);
  const u8 x = static_cast<u8>((A.x + B.x) / 2);
  const BytePoint top{x, static_cast<u8>(box.top)}, bottom{x, static_cast<u8>(box.bottom)};
  const auto crossing = [&](i32 from, i32 to, BytePoint* out) {
    for (i32 k = from; k < to; ++k)
      if (zelGetIntersectPt(P[k], P[k + 1], top, bottom, out)) return true;
    return false;
  };
  BytePoint c1 = P[0], c2{};
  crossing(0, a.idx, &c1);
  if (!crossing(a.idx, b.idx, &c2)) return c;
  const i32 dy = c2.y - c1.y;
  if (3 * len > 20 * dy) return kConDigut;
  if (3 * len < 10 * dy) return kConRiul;
  const BytePoint before = P[a.idx - 1], after = P[a.idx + 1];
  if (zelRecClockwiseB(before, A, after) > 0 && abs_i32(newGetThreePtAngleB(before, A, after)) <= 110) return kConRiul;
  return kConDigut;
}

u16 PAIR_DistinctRiul_Tiut(u16 c, const InkRect* r) {
  const SampleView S = Sampled();
  if (!S.ok || r == nullptr || S.strokes < 2) return c;
  const BytePoint* P = S.p;
  const i32 s1 = S.ss(1);
  const i32 h = r->bottom + 1 - r->top;
  if (h <= 0) return c;
  const i32 d = Depth(Bow(P, 0, s1 - 1, 1));
  if (10 * d >= 3 * h) return kConRiul;
  const Found g = Far(P, s1 + 1, S.n - 1, 0, 145, 0);
  if (!g.ok) return c;
  const Found m = Bow(P, s1, g.idx, 1);
  if (!m.ok) return c;
  const i32 v = (P[m.idx].y - P[s1 - 1].y) * 100 / h;
  if (v < 7) return kConRiul;
  if (v > 29 || d == 0) return kConTiut;
  const Found g2 = Far(P, s1, g.idx, 0, 45, 0);
  if (!g2.ok) return c;
  const i32 w = v - (P[g2.idx].y - P[0].y) * 100 / h;
  if (w >= 0) return kConTiut;
  if (w < -19) return kConRiul;
  return c;
}

void Confirm_2stk_SIOT(RCRESULT* list) {
  const SampleView S = Sampled();
  if (list == nullptr || list->nCand < 1 || !S.ok || S.strokes < 2) return;
  const BytePoint* P = S.p;
  const i32 s1 = S.ss(1);
  if (s1 < 2) return;
  const i32 dtop = list->cand[0].distance;
  const auto pushDown = [&] {
    if (dtop <= 99) zelAddResScore(list, 100 - dtop);
  };
  const Found u = Far(P, 0, 1, 0, 0, 1);
  const Found l = Far(P, s1 - 2, s1 - 1, 0, 0, 0);
  if (!u.ok || !l.ok) return;
  const i32 alpha = newGetTwoPtAngleB(P[u.idx], P[l.idx]);
  if (alpha <= 234) return;
  if (alpha > 260 && dtop <= 99) {
    pushDown();
    return;
  }
  // The second stroke, measured from its own first point.
  const BytePoint* Q = P + s1;
  const i32 len = S.ss(2) - s1;
  if (len < 2) return;
  const Found u2 = Far(Q, 0, 1, 0, 40, 1);
  const Found l2 = Far(Q, len - 2, len - 1, 0, 40, 0);
  if (!u2.ok || !l2.ok) return;
  if (newGetTwoPtAngleB(Q[l2.idx], Q[u2.idx]) <= 170) return;
  pushDown();
}
