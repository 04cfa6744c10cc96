// Vowels written alone: ㅏ/ㅗ and ㅓ/ㅜ by how the arms at the corner bulge,
// ㅓ/ㅣ and ㅡ/ㅣ on one stroke, and ㅟ against ㅔ ㅠ ㅕ, ㅓ/ㅢ by where the
// strokes stand and how wide they spread.
#include "hangul/pair_measure.h"
#include "hangul/pair_rules.h"

u16 PAIR_DistinctAA_OO(const BytePoint* p, i32 n, u16 c) {
  if (p == nullptr || n < 1 || n > kPrepMaxPoints) return c;
  const Found a = Far(p, 0, n / 2, 0, 0, 1);
  const Found b = Far(p, n - 3, n - 1, 0, 90, 1);
  if (!a.ok || !b.ok) return c;
  const Found k = Bow(p, a.idx, b.idx, 0);
  if (!k.ok) return c;
  const i32 l1 = newGetPointDistB(p[a.idx], p[k.idx]);
  if (l1 == 0) return c;
  const i32 d1 = Depth(Bow(p, a.idx, k.idx, 1));
  const i32 l2 = newGetPointDistB(p[b.idx], p[k.idx]);
  if (l2 == 0) return c;
  const i32 d2 = Depth(Bow(p, k.idx, b.idx, 1));
  const i32 r = (d1 - d2) * 100 / (l1 > l2 ? l1 : l2);
  if (r > 12 || (r >= -12 && l1 < l2)) return kJungO;
  return kJungA;
}

u16 PAIR_DistinctEO_UU(const BytePoint* p, i32 n, u16 c) {
  if (p == nullptr || n < 1 || n > kPrepMaxPoints) return c;
  const Found m = Far(p, 0, n - 1, 0, 150, 1);
  if (!m.ok || m.idx == 0 || m.idx == n - 1) return c;
  const BytePoint M = p[m.idx];
  const i32 l1 = newGetPointDistB(p[0], M);
  if (l1 == 0) return c;
  const i32 d1 = Depth(Bow(p, 0, m.idx, 0));
  const i32 l2 = newGetPointDistB(p[n - 1], M);
  if (l2 == 0) return c;
  const i32 d2 = Depth(Bow(p, m.idx, n - 1, 0));
  const i32 r = (d1 - d2) * 100 / (l1 > l2 ? l1 : l2);
  if (r > 10) return kJungEo;
  if (r < -10) return kJungU;
  if (p[n - 1].y == M.y) return c;
  const i32 s = (M.x - p[0].x) * 100 / (p[n - 1].y - M.y);
  if (s > 130) return kJungU;
  if (s > 80) return c;
  return kJungEo;
}

u16 PAIR_DistinctEO_II(const BytePoint* p, i32 n, const InkRect* r) {
  if (p == nullptr || r == nullptr || n < 3 || n > kPrepMaxPoints) return kJungI;
  const Found d = Bow(p, 0, n - 1, 1);
  if (!d.ok || 5 * d.dist < LargerSide(*r)) return kJungI;
  return kJungEo;
}

i16 PAIR_DistinctEU_II(const InkC* ink, i16 s) {
  if (ink == nullptr || s < 0 || s >= ink->nStrokes || ink->nStrokes > kInkCMaxStrokes) return 2;
  const i32 f = ink->strokeStart[s], l = ink->strokeStart[s + 1] - 1;
  if (f < 0 || l < f || l >= kInkCMaxPoints) return 2;
  return FlatOrSteep(ink->points[f], ink->points[l]);
}

u16 PAIR_DistinctUI_EOI() {
  const SampleView S = Sampled();
  if (!S.ok) return kJungE;
  const BytePoint* P = S.p;
  const i32 s1 = S.ss(1);
  if (S.strokes < 3) {
    if (s1 <= 0 || s1 > S.n) return kJungE;
    const i32 mx = P[FirstRightmost(P, 0, s1 - 1)].x;
    return P[s1 - 1].x <= 3 * mx / 4 ? kJungWi : kJungE;
  }
  return P[S.ss(2) - 1].x <= 3 * P[s1 - 1].x / 4 ? kJungWi : kJungE;
}

u16 PAIR_DistinctUI_YU() {
  const SampleView S = Sampled();
  if (!S.ok) return kJungWi;
  const BytePoint* P = S.p;
  const i32 ls = S.ss(S.strokes - 1);
  if (ls < 1) return kJungWi;
  const i32 mnY = MinY(P, 0, ls - 1);
  const i32 mxX = P[FirstRightmost(P, 0, ls - 1)].x;
  if (mnY == 0) return kJungYu;
  if (mnY - 2 >= P[ls].y) return kJungWi;
  if (4 * mxX / 5 >= P[ls].x) return kJungYu;
  return kJungWi;
}

u16 PAIR_DistinctUI_YEO() {
  const SampleView S = Sampled();
  if (!S.ok) return kJungWi;
  const BytePoint* P = S.p;
  i32 q = 0, l = 0;
  if (S.strokes < 3) {
    l = S.ss(1) - 1;
    // Where the first stroke steps left and down.
    for (i32 k = 1; k < l; ++k) {
      if (P[k].x > P[k + 1].x && P[k].y < P[k + 1].y) {
        q = k;
        break;
      }
    }
  } else {
    q = S.ss(1);
    l = S.ss(2) - 1;
  }
  return 4 * abs_i32(P[l].y - P[q].y) < abs_i32(P[l].x - P[q].x) ? kJungYeo : kJungWi;
}

u16 PAIR_DistinctEO_EUI() {
  const SampleView S = Sampled();
  if (!S.ok || S.n < 2) return kJungEo;
  // A ㅓ's bar is short beside its stem, a ㅢ's ㅡ about as long as its ㅣ:
  // a clearly wide or narrow whole settles it wherever the bar stands.
  const InkRect a = BoxOf(S.p, 0, S.n);
  const i32 w = a.right + 1 - a.left, h = a.bottom + 1 - a.top;
  if (20 * w >= 11 * h) return kJungUi;
  if (20 * w < 9 * h) return kJungEo;
  const InkRect b = BoxOf(S.p, 1, S.n);
  return b.top + (b.bottom - b.top) * 4 / 7 < S.p[0].y ? kJungUi : kJungEo;
}
