// The shape tests shared by several penalty rows: the straight run of し and
// レ, the loop of ろ and 3, the waist of B and 3, the crossing bar of ヲ, the
// closed bowl of a and the slant of ナ.
#include "core/kana_tables.h"
#include "disambig/shape_penalty.h"
#include "disambig/shape_penalty_points.h"

using namespace shape;

i32 MIXPAIR_ShapeTest_3057(const FetStroke* fet) {
  const BytePoint* s = fet[0].xy;
  const i32 a = E(s, 0, 2, 0, 1);
  const i32 b = E(s, 2, 9, 135, 0);
  const i32 c = E(s, 9, 11, 90, 1);
  return D0(s, a, b, 0) + D0(s, b, c, 0) <= 9 ? 133 : 0;
}

i32 MIXPAIR_ShapeTest_308d(const FetStroke* fet) {
  const BytePoint* s = fet[0].xy;
  const i32 a = E(s, 1, 7, 135, 1);
  const i32 e = E(s, 0, a - 1, 135, 0);
  const i32 c = E(s, 5, 11, 45, 1);
  const Found i = D(s, a, c, 0);
  if (!i.ok) return 0;
  const Found j = D(s, e, i.idx, 1);
  if (!j.ok) return 0;
  return D0(s, e, j.idx, 1) + D0(s, j.idx, i.idx, 1) > 13 ? 200 : 0;
}

i32 MIXPAIR_ShapeTest_0042(const FetStroke* stroke) {
  const BytePoint* s = stroke->xy;
  i32 a = E(s, 0, 2, 135, 1);
  i32 b = E(s, 5, 11, 45, 1);
  a = E(s, a, a + 1, 100, 1);
  b = E(s, b - 2, b, 90, 1);
  const Found waist = D(s, a, b, 0);
  if (!waist.ok || waist.dist <= 2) return 200;
  return waist.dist <= 5 ? 100 : 0;
}

i32 MIXPAIR_ShapeTest_30f2(const FetStroke* fet) {
  const BytePoint* s1 = fet[1].xy;
  const BytePoint* s0 = fet[0].xy;
  const i32 u = E(s1, 0, 2, 90, 0);
  const i32 v = E(s1, 9, 11, 90, 1);
  const i32 a = E(s0, 2, 7, 135, 1);
  const i32 b = E(s0, 9, 11, 0, 0);
  if (a >= b) return 0;
  for (i32 k = a; k < b; ++k) {
    if (!zelIsCrossing(s0[k], s0[k + 1], s1[u], s1[v])) continue;
    BytePoint p{};
    if (!zelGetIntersectPt(s1[u], s1[v], s0[k], s0[k + 1], &p)) return 0;
    return L(s1[u], p) / 2 < L(s1[v], p) ? 200 : 0;
  }
  return 0;
}

i32 MIXPAIR_ShapeTest_0061(const FetStroke* fet) {
  const BytePoint* s = fet[0].xy;
  const i32 t = E(s, 3, 9, 135, 0);
  if (t == 0) return 200;
  // The first pair of segments, one before t and one from t on, that cross:
  // where the bowl of an 'a' closes.
  for (i32 i = 0; i < t; ++i) {
    for (i32 j = i == t - 1 ? t + 1 : t; j <= 9; ++j) {
      if (!zelIsCrossing(s[i], s[i + 1], s[j], s[j + 1])) continue;
      BytePoint p{};
      if (!zelGetIntersectPt(s[i], s[i + 1], s[j], s[j + 1], &p)) return 0;
      i32 m = 0;
      for (i32 k = i; k < t; ++k) {
        const i32 v = T(p, s[k], s[t]);
        if (v > m) m = v;
      }
      return 20 * L(s[t], p) > m ? 200 : 0;
    }
  }
  return 200;
}

i32 MIXPAIR_ShapeTest_30ca(const FetStroke* fet, const CvtData* work) {
  const u32 y = KANAPAIR_GetMaxYStroke(work);
  if (y > 1) return 0;
  const BytePoint* sy = fet[y].xy;
  const BytePoint* so = fet[1 - y].xy;
  const i32 a = E(sy, 0, 2, 0, 1);
  const i32 b = E(sy, 9, 11, 40, 0);
  const i32 d1 = D0(sy, a, b, 1);
  const i32 d0 = D0(sy, a, b, 0);
  if (d0 == 0 && d1 > 5) return 0;
  if (d1 == 0 && d0 > 5) return 200;
  const i32 u = E(so, 0, 2, 90, 0);
  const i32 v = E(so, 9, 11, 90, 1);
  return A2(sy[a], sy[b]) - A2(so[v], so[u]) <= 85 ? 0 : 200;
}
