// Which katakana look-alike rules run for a top code, its stroke count and
// the selector bits of its template, and in what order.
#include "kana/kana_ink_measure.h"
#include "kana/kana_measure.h"
#include "kana/kana_pairwise.h"
#include "kana/kana_steps.h"

using namespace kana;

namespace {

// Adapts a rule that needs only cvt to the four-argument form that Step and Then are given. The
// ink, the features and the code are dropped, so the t handed over along with Cf has no influence
// on the rule itself.
u32 Cf(const InkCInd*, const CvtData* cvt, const FetStroke*, u32) { return pair_30cf_from_30d8(cvt); }

// One-stroke エ or ス by votes on the raw ink of its middle run.
u32 EVotes(const Steps& s) {
  const FetStroke& f = s.S(0);
  const i32 a = MinX(f, 0, 4);
  const i32 b = E(f, a + 1, 7, 135, true);
  const i32 c = E(f, b + 2, 9, 135, false);
  const i32 e = MaxX(f, c, 12);
  i32 n = 0;
  const InkPoint* P = InkOf(s.ink(), 0, &n);
  const i32 ia = Src(s.cvt(), 0, a), ib = Src(s.cvt(), 0, b), ic = Src(s.cvt(), 0, c);
  // The votes are measured on raw ink, so the feature indices a, b and c must map back to ink
  // points. A missing stroke, an index outside it or a middle run that goes backwards gives エ
  // without a vote.
  if (P == nullptr || ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n || ib > ic) return 0x30A8;
  i32 zs = 0, ze = 0;
  u16 k = 0, dR = 0, dL = 0;
  const i64 ab = newGetPointDist(P[ia], P[ib]);  // squared below: 64 bits for huge ink
  if (!zelGetMaxCurvePoint(P, ib, ic, 0, &k, &dR)) {
    dR = 0;
    zs = 1;
  } else {
    const i32 o = zelRecClockwise(P[ib], P[k], P[ia]);
    // A zero ab casts no vote. Otherwise エ gets one when o is not positive or is small against ab:
    // with ab = 20, 400 > 4 * o holds up to o = 99.
    ze = ab > 0 && (o < 1 || ab * ab > 4 * o) ? 1 : 0;
  }
  u16 k2 = 0;
  if (!zelGetMaxCurvePoint(P, ib, ic, 1, &k2, &dL)) {
    dL = 0;
    ++zs;
  }
  // This test is worth two votes. With dR = 6 and dL = 4 the left side is 50, so the chord from b
  // to c must be shorter than 50.
  if (dR > 5 && 5 * (dL + dR) > newGetPointDist(P[ib], P[ic])) ze += 2;
  const Bulge l2 = L(f, c, e);
  i32 d2 = l2.dist;
  if (!l2.found) {
    ++ze;
    d2 = f.xy[e].x;
  }
  // Values from 5 to 15 vote for neither side.
  if (d2 > 15) ++zs;
  if (d2 < 5) ++ze;
  // A tie goes to エ. A win for ス is not final, because the answer of the pair rule is what gets
  // returned.
  return zs <= ze ? 0x30A8 : s.Call(pair_30b9_from_30cc_30de_1, 0x30B9);
}

// Decides by the depth of the bulge in stroke low between its corner a and its lowest point m:
// none or under 4 is イ, over 20 is ク. Only depths from 4 to 20 bring in the other stroke, whose
// top and bottom are tested against the line through a and b. There must be exactly two strokes,
// since the other one is found as 1 - low.
u32 KuOrI(const Steps& s) {
  const i32 low = s.Low();
  const FetStroke& k = s.S(low);
  const FetStroke& o = s.S(1 - low);
  const i32 m = MaxY(k, 7, 12), a = E(k, 0, 3, 45, false);
  const Bulge d = L(k, a, m);
  if (!d.found || d.dist < 4) return 0x30A4;
  if (d.dist > 20) return 0x30AF;
  const i32 b = E(k, a + 2, 6, 120, true);
  const i32 p = MinY(o, 0, 4), q = MaxY(o, 7, 12);
  const i32 o1 = Cw(k.xy[b], k.xy[a], o.xy[p]);
  const i32 o2 = Cw(o.xy[q], k.xy[a], k.xy[b]);
  // With o1 = 30, an o2 of 60 still gives イ and 61 gives ク. An o1 of 0 or less gives ク whatever o2
  // is.
  if (o1 >= 1 && (o2 < 1 || o2 <= 2 * o1)) return 0x30A4;
  return 0x30AF;
}

u32 KoOrMa(const Steps& s, u16 t) {
  const i32 top = static_cast<i32>(KANAPAIR_GetMinYStroke(s.cvt()));
  const FetStroke& o = s.S(1 - top);
  const FetStroke& k = s.S(top);
  const i32 g1 = Ang(o.xy[MaxX(o, 6, 12)], o.xy[MinX(o, 0, 6)]);
  // The slant of the other stroke settles the clear cases alone; only 159 to 179 needs the
  // comparison with the top stroke below.
  if (g1 < 159) return 0x30DE;
  if (g1 >= 180) return 0x30B3;
  const i32 c = MinX(k, 0, 4), d = E(k, c + 1, 8, 120, true);
  const i32 g2 = Ang(k.xy[d], k.xy[c]);
  // With g1 = 165, a g2 of 181 differs by 16 and gives コ, while 186 differs by 21 and gives マ.
  // Differences of 17 to 20, and a g2 below 90, return t, which the one caller passes as コ.
  if (g2 >= 90 && g2 - g1 <= 16) return 0x30B3;
  if (g2 >= 90 && g2 - g1 >= 21) return 0x30DE;
  return t;
}

u32 YuOrMa(const Steps& s, u16 t) {
  const i32 top = static_cast<i32>(KANAPAIR_GetMinYStroke(s.cvt()));
  const FetStroke& k = s.S(top);
  const FetStroke& o = s.S(1 - top);
  const i32 a = MinX(k, 0, 4), c = MinX(o, 0, 4), e = MaxX(o, 7, 12);
  const i32 b = E(k, 5, 11, 135, true);
  // The side tests below use the line from point b to point 11. With b at 11 that line has no
  // length, so the code is kept.
  if (b == 11) return t;
  const i32 g1 = Ang(k.xy[b], k.xy[a]), g2 = Ang(o.xy[e], o.xy[c]);
  if (g1 == 0) return t;
  if (g2 > 173) return 0x30E6;
  // A difference over 20 means マ and one under 15 means ユ; 15 to 20 is left to the side tests.
  if (g1 - g2 > 20) return 0x30DE;
  if (g1 - g2 < 15) return 0x30E6;
  if (Cw(k.xy[b], k.xy[11], o.xy[c]) < 1) return 0x30DE;
  const i32 o2 = Cw(k.xy[b], k.xy[11], o.xy[e]);
  if (o2 >= 0) return 0x30E6;
  // The two ends of stroke o lie on opposite sides of the line here. マ needs the left end's value
  // to stay under two fifths of the right end's: against o2 = -100, 39 gives 195 < 200 and so マ,
  // while 40 gives ユ.
  return 5 * Cw(k.xy[b], k.xy[11], o.xy[c]) < -2 * o2 ? 0x30DE : 0x30E6;
}

u32 RiOrHa(const Steps& s, u16 t) {
  const FetStroke& f0 = s.S(0);
  const FetStroke& f1 = s.S(1);
  const i32 a0 = MinY(f0, 0, 4), b0 = MaxY(f0, 7, 12), a1 = MinY(f1, 0, 4), b1 = MaxY(f1, 7, 12);
  const i32 g0 = Ang5(f0.xy[a0], f0.xy[b0]), g1 = Ang5(f1.xy[a1], f1.xy[b1]);
  if (g0 <= 180 || g1 <= 180) return t;
  const i32 q = static_cast<i16>(g1 - g0);
  if (g1 < 261 || g0 >= 280 || q < 6) return 0x30EA;
  // Strokes whose angles straddle 270 need a difference of at least 15 for ハ: 262 and 277 pass,
  // while 262 and 275 return t, which is リ for the one caller.
  if (g0 < 270 && 270 < g1) return q < 15 ? t : 0x30CF;
  if (q < 11) return 0x30EA;
  // With the angles not straddling 270 and at least 11 apart, height decides. A first stroke less
  // than a third as high as the second is リ: heights 20 and 61 give リ, 20 and 60 give ハ.
  return 3 * (f0.xy[b0].y - f0.xy[a0].y) < f1.xy[b1].y - f1.xy[a1].y ? 0x30EA : 0x30CF;
}

// A selector bit has meaning only together with the code and the stroke count: bit 1 stands for
// one rule under 0x30A2 and another under 0x30AF. The steps are written in the order they are to
// be tried, which is not bit order, so moving a line can change the result. A stroke count without
// rules leaves s.r untouched.
void Run(Steps& s, u16 t, u16 bits, i32 n) {
  // Used only in cases that demand two strokes, where 1 - low is the other one.
  const i32 low = s.Low();
  // In a case with a single label, t equals that label, so passing t or the literal is the same
  // there. Only the case shared by 0x30B9 and 0x30CC depends on t itself.
  switch (t) {
    case 0x30A2:
      if (n == 1) {
        s.Step(1, pair_30a2_from_30d5, t);
        s.Step(8, pair_30a2_from_30de_1, 0x30A2);
        // Then is keyed by a result code where Step is keyed by a selector bit, so it belongs
        // behind the step whose answer it follows up.
        s.Then(0x30DE, pair_30b9_from_30cc_30de_1, 0x30DE);
      } else if (n == 2) {
        s.Step(2, pair_30a2_from_30de_2, 0x30A2);
        s.Inline(4, [&]() -> u32 {
          const FetStroke& f0 = s.S(0);
          const FetStroke& f1 = s.S(1);
          const i32 e = MinY(f1, 0, 4), a = MinX(f0, 0, 4), b = MaxX(f0, 6, 12);
          if (b <= a) return 0x30A2;
          BytePoint P;
          if (!FirstCross(f0, a, b - 1, f1, e, 4, &P)) return 0x30A2;
          // A second stroke that starts more than 6 before the crossing is ヤ at once. Closer
          // starts are judged by slant, where only an angle above 280 gives ヤ, since t is ア here.
          if (D(f1.xy[e], P) > 6) return 0x30E4;
          const i32 g = Ang5(f1.xy[e], f1.xy[6]);
          if (g > 280) return 0x30E4;
          return g < 260 ? 0x30A2 : t;
        });
      }
      return;
    case 0x30A4:
      if (n != 1) return;
      s.Inline(1, [&]() -> u32 {
        const FetStroke& f = s.S(0);
        const BytePoint* S = f.xy;
        const i32 a = E(f, 0, 2, 0, true), b = E(f, a + 1, 5, 135, false), c = E(f, b + 1, b + 4, 165, true);
        // イ if c lies lower than 70 percent of the way from a down to b. With a at y = 10 and b at
        // y = 110 the border is 80, so 81 is already イ.
        if (10 * S[c].y > 3 * S[a].y + 7 * S[b].y) return 0x30A4;
        const i32 o = Cw(S[a], S[c], S[b]);
        if (o < 1) return 0x30A4;
        const i32 d = D(S[a], S[b]);
        // With d = 40, ク needs an o of at least 400.
        return d * d <= 4 * o ? 0x30AF : 0x30A4;
      });
      return;
    case 0x30A6:
      if (n == 2) s.Step(1, pair_30a6_from_30e9, t);
      return;
    case 0x30A8:
      if (n == 1) {
        s.Inline(4, [&] { return EVotes(s); });
      } else if (n == 2) {
        s.Step(1, pair_30a8_from_30f1_2, t);
        s.Step(2, pair_30e6_from_30f1, 0x30E6);
        s.Then(0x30F1, pair_30a8_from_30f1_1, 0x30F1);
      } else if (n == 3) {
        s.Step(1, pair_30a8_from_30f1_2, t);
      }
      return;
    case 0x30AB:
      if (n != 2) return;
      s.Inline(1, [&]() -> u32 {
        const FetStroke& f0 = s.S(0);
        const i32 a = E(f0, 5, 11, 45, true);
        if (a == 11) return 0x30AB;
        const i32 b = MinX(f0, a, 12);
        // ロ needs both a low left end, with y above 69, and that end on the negative side of the
        // line through the second stroke's ends.
        return f0.xy[b].y > 69 && Cw(s.S(1).xy[0], f0.xy[b], s.S(1).xy[11]) < 0 ? 0x30EDu : 0x30ABu;
      });
      s.Step(2, pair_30ab_from_30e4, t);
      return;
    case 0x30AD:
      if (n != 3) return;
      // Answers only キ or ヲ. A チ from the first rule is turned into キ, and whatever the second
      // rule gives other than キ becomes ヲ.
      s.Inline(1, [&]() -> u32 {
        if (s.Call(pair_30c1_from_30f2, 0x30AD) == 0x30C1) return 0x30AD;
        return s.Call(pair_30ad_from_30c1, 0x30AD) == 0x30AD ? 0x30AD : 0x30F2;
      });
      return;
    case 0x30AF:
      if (n == 1) {
        s.Step(1, pair_30af_from_30b1_2, t);
        s.Step(2, pair_30af_from_30bd, 0x30AF);
        s.Then(0x30BD, pair_30bd_from_30ea_2, 0x30BD);
      } else if (n == 2) {
        // Only a ツ answer gets through; any other answer of the pair rule is folded into ク.
        s.Inline(4, [&] { return s.Call(pair_30c4_from_30ef, t) == 0x30C4 ? 0x30C4u : 0x30AFu; });
        s.Step(1, pair_30af_from_30ef, t);
        s.Step(2, pair_30af_from_30b1_1, t);
        s.Inline(8, [&] { return KuOrI(s); });
      }
      return;
    case 0x30B1:
      if (n == 1) {
        s.Step(1, pair_30af_from_30b1_2, t);
      } else if (n == 2) {
        s.Step(1, pair_30af_from_30b1_1, 0x30B1);
        s.Step(2, pair_30b1_from_30c1, 0x30B1);
      }
      return;
    case 0x30B3:
      if (n != 2) return;
      s.Inline(1, [&] { return KoOrMa(s, t); });
      s.Step(2, pair_30b3_from_30e6, 0x30B3);
      s.Then(0x30E6, pair_30e6_from_30f1, 0x30E6);
      s.Then(0x30F1, pair_30a8_from_30f1_1, 0x30F1);
      return;
    // ス and ヌ share these rules, which is why t is passed on and not a fixed code.
    case 0x30B9:
    case 0x30CC:
      if (n == 1)
        s.Step(2, pair_30b9_from_30cc_30de_1, t);
      else if (n == 2)
        s.Step(1, pair_30b9_from_30cc_30de_2, t);
      return;
    case 0x30BB:
      if (n != 2) return;
      s.Step(1, pair_30bb_from_30e4, t);
      s.Step(2, pair_30bb_from_30d2, t);
      return;
    case 0x30BD:
      if (n == 1) {
        s.Step(1, pair_30af_from_30bd, 0x30BD);
        s.Step(2, pair_30bd_from_30ea_2, 0x30BD);
      } else if (n == 2) {
        s.Step(1, pair_30bd_from_30ea_1, t);
      }
      return;
    case 0x30C1:
      if (n == 2) {
        s.Step(2, pair_30b1_from_30c1, t);
      } else if (n == 3) {
        s.Step(1, pair_30ad_from_30c1, 0x30C1);
        s.Step(4, pair_30c1_from_30c6, 0x30C1);
        s.Step(8, pair_30c1_from_30f2, 0x30C1);
        s.Step(16, pair_30c1_from_30e2, t);
      }
      return;
    case 0x30C4:
      if (n != 2) return;
      s.Step(1, pair_30c4_from_30ef, 0x30C4);
      s.Then(0x30EF, pair_30af_from_30ef, 0x30EF);
      return;
    case 0x30C6:
      if (n == 2) {
        s.Step(1, pair_30c6_from_30e9, 0x30C6);
      } else if (n == 3) {
        s.Step(2, pair_30c1_from_30c6, 0x30C6);
        s.Then(0x30C1, pair_30c1_from_30e2, 0x30C1);
      }
      return;
    case 0x30C8:
      if (n != 2) return;
      s.Inline(1, [&]() -> u32 {
        const FetStroke& f = s.S(0);
        const Bulge c = R(f, MinY(f, 0, 4), MaxX(f, 8, 12));
        // The pair rule is asked only if the bulge is at least 14 deep and sits at y = 51 or
        // lower; otherwise ト stands.
        return c.found && c.dist >= 14 && f.xy[c.idx].y >= 51 ? s.Call(pair_30bb_from_30d2, t) : 0x30C8u;
      });
      s.Inline(2, [&] { return Depth(L(s.S(1 - low), 0, 11)) > 10 ? 0x30E4u : 0x30C8u; });
      s.Inline(4, [&]() -> u32 {
        const FetStroke& k = s.S(low);
        const FetStroke& o = s.S(1 - low);
        const i32 p = MinY(k, 0, 4), a = MinX(o, 0, 5), b = MaxX(o, 7, 12);
        BytePoint P;
        if (!FirstCross(o, a, b - 1, k, p, 10, &P)) return 0x30C8;
        // ト stands if the crossing is less than half as far from the left end as from the right
        // end. Distances 10 and 21 keep it, 10 and 20 go on to the pair rule.
        return 2 * D(o.xy[a], P) < D(o.xy[b], P) ? 0x30C8u : s.Call(pair_30ca_from_30e1, t);
      });
      s.Inline(8, [&] { return Depth(L(s.S(0), 0, 11)) > 20 ? 0x30B9u : 0x30C8u; });
      return;
    case 0x30CA:
      if (n != 2) return;
      s.Step(1, pair_30ca_from_30e4, t);
      s.Step(2, pair_30ca_from_30e1, t);
      s.Inline(4, [&] {
        const FetStroke& f = s.S(low);
        return Depth(R(f, E(f, 4, 8, 45, true), 11)) > 20 ? 0x30AAu : 0x30CAu;
      });
      return;
    case 0x30CB:
      if (n == 2) s.Step(1, pair_30cb_from_30f3, 0x30CB);
      return;
    case 0x30CF:
      if (n != 2) return;
      s.Step(1, pair_30cf_from_30eb, t);
      s.Step(2, Cf, t);
      return;
    case 0x30D2:
      if (n != 2) return;
      s.Step(1, pair_30bb_from_30d2, t);
      s.Inline(2, [&]() -> u32 {
        const FetStroke& f0 = s.S(0);
        const i32 m = MinX(f0, 6, 12);
        if (m < 1) return 0x30D2;
        BytePoint P;
        if (!FirstCross(f0, 0, m - 1, s.S(1), 0, 10, &P)) return 0x30D2;
        // A crossing more than 20 away from the left-most point of the first stroke's later part
        // turns ヒ into メ.
        return D(f0.xy[m], P) <= 20 ? 0x30D2u : 0x30E1u;
      });
      return;
    case 0x30D5:
      if (n != 1) return;
      s.Step(1, pair_30a2_from_30d5, t);
      s.Then(0x30A2, pair_30a2_from_30de_1, 0x30A2);
      s.Inline(2, [&] {
        const FetStroke& f = s.S(0);
        // The bulge is measured only up to the corner, and only a depth over 13 lets the pair rule
        // replace フ.
        return Depth(R(f, 0, E(f, 2, 8, 150, true))) > 13 ? s.Call(pair_30af_from_30bd, 0x30AF) : 0x30D5u;
      });
      return;
    case 0x30D8:
      if (n == 1)
        s.Step(2, pair_30d8_from_30fd, 0x30D8);
      else if (n == 2)
        s.Step(1, Cf, t);
      return;
    case 0x30DE:
      if (n == 1) {
        s.Step(4, pair_30a2_from_30de_1, 0x30DE);
        s.Step(8, pair_30b9_from_30cc_30de_1, 0x30DE);
      } else if (n == 2) {
        s.Step(1, pair_30b9_from_30cc_30de_2, t);
        s.Step(2, pair_30a2_from_30de_2, t);
        s.Inline(4, [&]() -> u32 {
          const FetStroke& f0 = s.S(0);
          const FetStroke& f1 = s.S(1);
          const i32 a = E(f0, 0, 3, 90, false), b = E(f0, a + 1, 8, 135, true), c = E(f1, 0, 3, 25, true);
          if (b <= a) return 0x30DE;
          for (i32 i = a; i < b; ++i) {
            // Tries at most five segments of the second stroke from c on: c = 3 covers segments 3
            // to 7. The bound of 11 keeps j + 1 within the last point, 11. The first crossing
            // found hands the decision to the pair rule.
            for (i32 j = c; j <= c + 4 && j < 11; ++j) {
              if (zelIsCrossing(f0.xy[i], f0.xy[i + 1], f1.xy[j], f1.xy[j + 1])) return s.Call(pair_30bb_from_30e4, t);
            }
          }
          return 0x30DE;
        });
      }
      return;
    case 0x30DF:
      if (n == 3) {
        s.Inline(1, [&]() -> u32 {
          const i32 g = Ang5(s.S(1).xy[0], s.S(1).xy[11]);
          // A middle stroke within 29 degrees of 270 is read as the upright of エ.
          return g >= 241 && g <= 299 ? 0x30A8u : t;
        });
      }
      return;
    case 0x30E1:
      if (n == 2) s.Step(1, pair_30ca_from_30e1, t);
      return;
    case 0x30E2:
      if (n != 3) return;
      s.Step(1, pair_30c1_from_30e2, t);
      s.Then(0x30C1, pair_30ad_from_30c1, 0x30C1);
      // Keyed on the same code as the line before, so it follows up a チ that is still standing
      // after that rule.
      s.Then(0x30C1, pair_30c1_from_30c6, 0x30C1);
      return;
    case 0x30E4:
      if (n != 2) return;
      s.Step(1, pair_30bb_from_30e4, t);
      s.Then(0x30BB, pair_30bb_from_30d2, t);
      s.Step(2, pair_30ca_from_30e4, t);
      s.Step(4, pair_30ab_from_30e4, t);
      s.Inline(8, [&]() -> u32 {
        const Bulge l = L(s.S(1 - low), 2, 11);
        // ヒ needs both signs: a bulge deeper than 9 in stroke low and hardly any, under 10, in the
        // other stroke.
        return Depth(R(s.S(low), 0, 11)) > 9 && (!l.found || l.dist < 10) ? 0x30D2u : 0x30E4u;
      });
      return;
    case 0x30E6:
      if (n == 1) {
        s.Inline(4, [&] {
          return s.Call(pair_30b9_from_30f1, t) == 0x30B9 ? s.Call(pair_30b9_from_30cc_30de_1, 0x30B9) : 0x30E6u;
        });
        s.Inline(16, [&] {
          const FetStroke& f = s.S(0);
          return Depth(L(f, E(f, 0, 2, 45, false), E(f, 3, 9, 135, false))) > 14 ? 0x30E6u : 0x30ECu;
        });
      } else if (n == 2) {
        s.Inline(1, [&]() -> u32 {
          const FetStroke& f0 = s.S(0);
          const FetStroke& f1 = s.S(1);
          const Bulge c = L(f0, MinX(f0, 0, 4), 11);
          if (c.found && c.dist > 20) return 0x30E6;
          if (c.found && c.dist > 12) {
            // A depth of 13 to 20 is not enough alone. The start of the second stroke must also
            // turn off by more than 20 and lie on the positive side; otherwise the pair rule
            // decides, as it does for shallower bulges.
            const i32 turn = Turn(f0.xy[c.idx], f0.xy[11], f1.xy[0]);
            if ((turn < 0 ? -turn : turn) > 20 && Cw(f0.xy[c.idx], f0.xy[11], f1.xy[0]) > 0) return 0x30E6;
          }
          return s.Call(pair_30cb_from_30f3, 0x30CB);
        });
        s.Step(4, pair_30b3_from_30e6, t);
        s.Step(2, pair_30e6_from_30f1, t);
        s.Then(0x30F1, pair_30a8_from_30f1_1, 0x30F1);
        s.Inline(8, [&] { return YuOrMa(s, t); });
      }
      return;
    case 0x30E9:
      if (n != 2) return;
      s.Step(1, pair_30c6_from_30e9, 0x30E9);
      s.Step(2, pair_30a6_from_30e9, t);
      return;
    case 0x30EA:
      if (n == 1) {
        s.Inline(1, [&] { return s.Call(pair_30af_from_30b1_2, t) == 0x30B1 ? 0x30B1u : 0x30EAu; });
        // The rule gets the running result only if selector bit 1 was set as well; without it the
        // rule is handed 0.
        if (s.Open(2)) s.r = s.Call(pair_30bd_from_30ea_2, (bits & 1) ? s.r : 0);
      } else if (n == 2) {
        s.Step(1, pair_30bd_from_30ea_1, t);
        s.Inline(2, [&] { return RiOrHa(s, t); });
      }
      return;
    case 0x30EB:
      if (n != 2) return;
      s.Step(1, pair_30cf_from_30eb, t);
      s.Then(0x30CF, Cf, t);
      return;
    case 0x30EC:
      if (n != 1) return;
      s.Inline(1, [&]() -> u32 {
        const FetStroke& f = s.S(0);
        const Bulge c = R(f, 0, 11);
        if (!c.found) return t;
        const Bulge d = L(f, c.idx, 11);
        // The second bulge is searched from the first one onward. Only a depth over 15 gives ト,
        // because t is レ here.
        if (!d.found || d.dist <= 9) return 0x30EC;
        return d.dist > 15 ? 0x30C8u : t;
      });
      return;
    case 0x30EF:
      if (n != 2) return;
      s.Step(1, pair_30af_from_30ef, 0x30EF);
      s.Step(2, pair_30c4_from_30ef, 0x30EF);
      return;
    case 0x30F0:
      if (n != 3) return;
      s.Inline(1, [&]() -> u32 {
        const FetStroke& f = s.S(1);
        const i32 m = MaxX(f, 6, 12);
        const Bulge c = R(f, 0, m);
        if (!c.found || c.dist < 5) return 0x30AD;
        const i32 o = Cw(f.xy[m], f.xy[c.idx], f.xy[0]);
        const i32 dn = D(f.xy[c.idx], f.xy[m]);
        if (dn == 0) return t;
        // Integer division, so ヰ needs o to reach five times dn: with dn = 30, 149 gives 4 and キ,
        // while 150 gives 5 and ヰ. The zero test above protects this division.
        return o / dn > 4 ? 0x30F0u : 0x30ADu;
      });
      return;
    case 0x30F1:
      if (n == 1) {
        s.Step(8, pair_30b9_from_30f1, t);
        s.Then(0x30B9, pair_30b9_from_30cc_30de_1, 0x30B9);
      } else if (n == 2) {
        s.Step(1, pair_30e6_from_30f1, 0x30F1);
        s.Step(4, pair_30a8_from_30f1_1, 0x30F1);
        s.Step(2, pair_30a8_from_30f1_2, 0x30F1);
      } else if (n == 3) {
        s.Step(2, pair_30a8_from_30f1_2, t);
      }
      return;
    case 0x30F2:
      if (n != 3) return;
      s.Inline(1, [&]() -> u32 {
        // Each rule is started with チ, and the first answer other than チ wins. The last rule's
        // answer is returned whatever it is.
        const u32 a = s.Call(pair_30c1_from_30c6, 0x30C1);
        if (a != 0x30C1) return a;
        const u32 b = s.Call(pair_30c1_from_30f2, 0x30C1);
        if (b != 0x30C1) return b;
        return s.Call(pair_30ad_from_30c1, 0x30C1);
      });
      return;
    case 0x30F3:
      if (n != 2) return;
      s.Inline(2, [&] { return Depth(L(s.S(0), 0, 11)) > 25 ? s.Call(pair_30e6_from_30f1, 0x30E6) : 0x30F3u; });
      s.Step(1, pair_30cb_from_30f3, 0x30F3);
      return;
    case 0x30FD:
      // No stroke count is tested in this case. Its inline rule reads only stroke 0, which exists
      // because KatakanaPairwise rejects n below 1.
      s.Step(1, pair_30d8_from_30fd, 0x30FD);
      s.Inline(2, [&] {
        const FetStroke& f = s.S(0);
        return Depth(R(f, MinY(f, 0, 5), MaxX(f, 8, 12))) > 28 ? 0x30ECu : 0x30FDu;
      });
      return;
    default: return;
  }
}

}  // namespace

u32 KatakanaPairwise(const InkCInd* ink, CvtData* cvt, FetStroke* fet, i32 n, RCCONTEXT*, u16 t, u16 bits) {
  if (t < 0x30A2 || t > 0x30FD) return 0;
  // Steps is not given n, so n has to agree with cvt before any stroke is read. Rejected input
  // returns 0, while a code in range without a case returns s.r unchanged.
  if (cvt == nullptr || fet == nullptr || n < 1 || n > kMaxCvtStrokes || n != cvt->nStrokes) return 0;
  Steps s(ink, cvt, fet, t, bits);
  Run(s, t, bits, n);
  return s.r;
}
