// One jamo that reads both as a consonant and as a vowel: ㅅ ㅈ ㅋ ㅌ ㄴ
// against ㅏ, ㄴ against ㅗ, ㅁ/ㅐ, ㄱ against ㅓ ㅜ ㅡ, ㅌ/ㅕ, ㅅ/ㅗ, ㅊ/ㅟ,
// ㅈ/ㅠ, ㅍ/ㅠ, ㄴ/ㅡ, and ㄷ ㄹ against ㅢ ㅡ. All read the restored
// _udSampling, except ㄱ/ㅡ, which reads _udPrepData.
#include "hangul/pair_measure.h"
#include "hangul/pair_rules.h"

namespace {

// Box of stroke 0 of the sample.
InkRect FirstStrokeBox(const SampleView& s) { return BoxOf(s.p, 0, s.ss(1)); }

}  // namespace

i16 PAIR_DistinctSIOT_AA() {
  const SampleView S = Sampled();
  if (!S.ok) return 2;
  return FlatOrSteep(S.p[0], S.p[S.ss(1) - 1]);
}

// Compares how many points are typed horizontal and vertical: counts within 2 of each other answer
// 1, while a clear majority of either, or no usable sample, answers 2.
i16 PAIR_DistinctJIUT_AA() {
  const SampleView S = Sampled();
  if (!S.ok) return 2;
  i32 h = 0, v = 0;
  for (i32 k = 0; k < S.n; ++k) {
    h += _udSampling.pointType[k] == kPieceHorizontal;
    v += _udSampling.pointType[k] == kPieceVertical;
  }
  return abs_i32(h - v) <= 2 ? 1 : 2;
}

i16 PAIR_DistinctKIUK_AA() {
  const SampleView S = Sampled();
  if (!S.ok) return 2;
  const InkRect b = FirstStrokeBox(S);
  // A first stroke narrower than a fifth of its height answers 2: at height 30, width 5 gives 25 <
  // 30 and so 2, width 6 gives 1.
  return 5 * (b.right - b.left) < b.bottom - b.top ? 2 : 1;
}

i16 PAIR_DistinctTIUT_YEO() { return PAIR_DistinctKIUK_AA(); }

i16 PAIR_DistinctTIUT_AA() {
  const SampleView S = Sampled();
  if (!S.ok || S.strokes < 2) return 2;
  const InkRect b = FirstStrokeBox(S);
  // Half of the right edge is counted from x 0, not from the left edge of the stroke's box.
  return S.p[S.ss(2) - 1].x < b.right / 2 ? 2 : 1;
}

i16 PAIR_DistinctMIUM_AI() {
  const SampleView S = Sampled();
  if (!S.ok || S.strokes < 2) return 2;
  const BytePoint* P = S.p;
  const i32 l = S.ss(2) - 1;
  // The last step to the left on the second stroke.
  i32 k = 0;
  // Starts one past the stroke's first point so that i - 1 stays on the same stroke. With no step
  // to the left, k stays 0 and the span below is taken from the sample's first point.
  for (i32 i = S.ss(1) + 1; i <= l; ++i)
    if (P[i].x < P[i - 1].x) k = i;
  return P[l].x - P[k].x >= 41 ? 1 : 2;
}

i16 PAIR_DistinctDigut_Riul2_II() {
  const SampleView S = Sampled();
  if (!S.ok) return 2;
  const InkRect b = FirstStrokeBox(S);
  const i32 w = b.right - b.left, h = b.bottom - b.top;
  // Answers 1 while neither side of the box is more than five times the other, which a box of no
  // extent also meets.
  return w <= 5 * h && h <= 5 * w ? 1 : 2;
}

u16 PAIR_DistinctEU_DIGUT_RIUL() {
  const SampleView S = Sampled();
  if (!S.ok) return kConRiul;
  const InkRect b = FirstStrokeBox(S);
  // At width 50 a height of 9 reads as ㅡ (45 < 50), a height of 10 as ㄹ.
  return 5 * (b.bottom - b.top) < b.right - b.left ? kJungEu : kConRiul;
}

// Splits the stroke at its corner and looks for a bow in the arm that the competing vowel would
// bend: the first arm for ㅗ, the second for ㅏ. A hint of ㄴ runs both tests; a hint of ㅗ that fails
// the first ends as ㄴ.
u16 PAIR_DistinctAA_OO_NIUN(u16 c) {
  const SampleView S = Sampled();
  if (!S.ok) return c;
  const BytePoint* P = S.p;
  const i32 n = S.n;
  const Found corner = Bow(P, 0, n - 1, 0);
  if (!corner.ok) return c;
  const i32 b = corner.idx;
  i32 s = 0, e = n - 1;
  if (n > 3) {
    s = Ext(P, 0, 2, 150, 1);
    const Found end = Far(P, n - 3, n - 1, 0, 120, 1);
    e = end.ok ? end.idx : n - 1;
  }
  // Reads both neighbours, so the corner index must lie strictly inside the sample.
  const BytePoint before = P[b - 1], B = P[b], after = P[b + 1];
  const i32 turn = abs_i32(newGetThreePtAngleB(before, B, after));
  if (zelRecClockwiseB(before, B, after) > 0 && turn >= 5 && turn <= 120) return kJungO;
  if (c == kConNiun || c == kJungO) {
    const Found d = Bow(P, s, b, 1);
    if (d.ok) {
      const i32 dy = B.y - P[s].y;
      // A bow of two ninths of the arm's height settles it: at height 45, a distance of 10 is
      // enough.
      if (9 * d.dist >= 2 * dy) return kJungO;
      // A weaker bow, down to a tenth of the height, counts only when the stroke starts right of
      // the point two fifths of the way from the corner to the end.
      if (dy <= 10 * d.dist && 5 * P[s].x > 3 * B.x + 2 * P[e].x) return kJungO;
    }
  }
  if (c != kJungA && c != kConNiun) return kConNiun;
  const Found d = Bow(P, b, e, 1);
  if (!d.ok) return kConNiun;
  const i32 dx = P[e].x - B.x;
  if (9 * d.dist >= 2 * dx) return kJungA;
  if (dx > 10 * d.dist) return kConNiun;
  // The same two-fifths test turned on its side: the end must lie above that point, as y grows
  // downward.
  if (5 * P[e].y < 3 * B.y + 2 * P[s].y) return kJungA;
  return kConNiun;
}

// Same scheme as the ㄴ rule: the first arm is tested for ㅓ, the second for ㅜ, and ㄱ is left when
// neither holds. An arm shorter than three tenths of m also reads as the vowel; for m 72 that is
// 21 or less.
u16 PAIR_DistinctEO_UU_GIYUK(u16 c, i32 m) {
  const SampleView S = Sampled();
  if (!S.ok) return c;
  const BytePoint* P = S.p;
  const i32 n = S.n;
  const Found k = Bow(P, 0, n - 1, 1);
  if (!k.ok) return c;
  const i32 e = n <= 3 ? n - 1 : Ext(P, n - 3, n - 1, 140, 0);
  if (c == kConGiyuk || c == kJungEo) {
    const Found d = Bow(P, 0, k.idx, 0);
    if (d.ok) {
      const i32 dx = P[k.idx].x - P[0].x;
      if (10 * dx < 3 * m || 9 * d.dist >= 2 * dx) return kJungEo;
    }
  }
  if (c != kJungU && c != kConGiyuk) return kConGiyuk;
  const Found d = Bow(P, k.idx, e, 0);
  if (!d.ok) return kConGiyuk;
  const i32 dy = P[e].y - P[k.idx].y;
  if (10 * dy < 3 * m || 9 * d.dist >= 2 * dy) return kJungU;
  return kConGiyuk;
}

u16 PAIR_DistinctSIOT_OO_1Stk(u16 c, i32 m) {
  const SampleView S = Sampled();
  if (!S.ok || S.n <= 2) return c;
  const BytePoint* P = S.p;
  const Found a = Far(P, 1, S.n - 2, 0, 135, 0);
  if (!a.ok) return c;
  const Found b = Far(P, a.idx + 1, S.n - 1, 0, 70, 1);
  if (!b.ok) return c;
  const Found d = Bow(P, a.idx, b.idx, 1);
  // The bow between the two found points must reach 4/25 of m for ㅅ: with m 50, 8 passes and 7
  // reads as ㅗ.
  if (!d.ok || 25 * d.dist < 4 * m) return kJungO;
  return kConSiot;
}

u16 PAIR_DistinctSIOT_OO_2Stk(u16 c) {
  const SampleView S = Sampled();
  if (!S.ok || S.strokes < 2) return c;
  const BytePoint* P = S.p;
  const i32 n = S.n, s1 = S.ss(1), s2 = S.ss(2);
  if (n < 3 || s1 < 1 || s2 < 3) return c;
  const Found a = Far(P, 1, s1 - 1, 0, 0, 0);
  const Found b = Far(P, s1, s2 - 2, 0, 90, 0);
  if (!a.ok || !b.ok) return c;
  const BytePoint A = P[a.idx], B = P[b.idx];
  const i32 r1 = zelRecClockwiseB(B, A, P[n - 1]), l1 = newGetPointDistB(P[n - 1], B);
  const i32 r2 = zelRecClockwiseB(P[0], B, A), l2 = newGetPointDistB(P[0], A);
  // Compares r1 / l1 with r2 / l2 by cross-multiplying, so neither length is divided by.
  return l2 * r1 < l1 * r2 ? kConSiot : kJungO;
}

u16 PAIR_DistinctCHIUT_UI() {
  const SampleView S = Sampled();
  if (!S.ok || S.strokes < 3) return kJungWi;
  // ㅊ when the second stroke starts higher than the third.
  return S.p[S.ss(1)].y < S.p[S.ss(2)].y ? kConChiut : kJungWi;
}

u16 PAIR_DistinctJIUT_YU(u16 c) {
  const SampleView S = Sampled();
  if (!S.ok) return c;
  const BytePoint* P = S.p;
  const i32 s1 = S.ss(1), s2 = S.ss(2);
  if (S.strokes == 3) {
    const i32 len = newGetPointDistB(P[0], P[s1 - 1]);
    if (len == 0) return c;
    // Sideways offset from the second stroke's start to the third's, in percent of the first
    // stroke's chord: -8 on a chord of 40 gives -20, which is ㅈ.
    const i32 r = (P[s2].x - P[s1].x) * 100 / len;
    if (r < -15) return kConJiut;
    if (r < 6 && abs_i32(Dir5(P, s1, s2 - 1) - Dir5(P, s2, S.ss(3) - 1)) > 55) return kConJiut;
    return kJungYu;
  }
  if (S.strokes != 2) return c;
  const Found m = Far(P, 1, s1 - 1, 0, 120, 1);
  if (!m.ok) return c;
  const i32 len = newGetPointDistB(P[0], P[m.idx]);
  if (len == 0) return c;
  // Dividing by the squared length makes the measure independent of size. Above 40 is ㅈ and up to
  // 4 is ㅠ; the values between need the direction test.
  const i32 r = Cw(P, m.idx, s1, 0) * 100 / (len * len);
  if (r > 40) return kConJiut;
  if (r > 4) {
    const Found q = Far(P, s1, (s1 + s2) / 2, 0, 15, 1);
    if (!q.ok) return c;
    if (Dir5(P, m.idx, 0) - Dir5(P, s2 - 1, q.idx) <= 80) return kConJiut;
  }
  return kJungYu;
}

u16 PAIR_DistinctPIUP_YU(u16 c) {
  const SampleView S = Sampled();
  if (!S.ok || S.strokes < 3) return c;
  const BytePoint* P = S.p;
  const i32 s3 = S.ss(3);
  const Found k = Bow(P, S.ss(2), s3 - 1, 0);
  if (!k.ok) return kJungYu;
  const i32 len = newGetPointDistB(P[0], P[S.ss(1) - 1]);
  // A third stroke bowed by more than three fifths of the first stroke's chord is ㅍ. Below that
  // the direction from its end back to the bow decides, and 145 to 155 keeps the caller's reading.
  if (5 * k.dist > 3 * len) return kConPiup;
  const i32 alpha = Dir5(P, s3 - 1, k.idx);
  if (alpha > 155) return kConPiup;
  if (alpha < 145) return kJungYu;
  return c;
}

u16 PAIR_DistinctGiyuk_EU(u16 c) {
  const PREPDATA& q = _udPrepData;
  const i32 n = q.nPoints;
  if (n < 1 || n > kPrepMaxPoints) return c;
  const BytePoint* Q = PrepPoints(&q);
  const i32 len = newGetPointDistB(Q[0], Q[n - 1]);
  const Found k = Bow(Q, 0, n - 1, 1);
  if (!k.ok) return kJungEu;
  const i32 alpha = Dir5(Q, k.idx, 0);
  // On a chord of 50, a bow above 10 is ㄱ and one below 6 is ㅡ. From 6 to 10 the direction
  // decides, and 150 to 190 leaves c as it came.
  if (5 * k.dist > len) return kConGiyuk;
  if (25 * k.dist < 3 * len || alpha > 190) return kJungEu;
  if (alpha < 150) return kConGiyuk;
  return c;
}

u16 PAIR_DistinctNiun_EU(u16 c, i32 m) {
  const SampleView S = Sampled();
  if (!S.ok || S.n <= 1) return c;
  const BytePoint* P = S.p;
  const i32 n = S.n;
  const Found a = Far(P, 0, 1, 0, 40, 1);
  if (!a.ok) return c;
  i32 b = n - 1;
  if (n > 2) {
    const Found end = Far(P, n - 2, n - 1, 0, 90, 1);
    if (end.ok) b = end.idx;
  }
  const Found d = Bow(P, a.idx, b, 0);
  // No bow at all, or one of at most a tenth of m, reads as ㅡ.
  return d.ok && 10 * d.dist > m ? kConNiun : kJungEu;
}
