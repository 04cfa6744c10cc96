// Which hiragana look-alike rules run for a top code, its stroke count and
// the selector bits of its template, and in what order.
#include "core/kana_tables.h"
#include "kana/kana_discrim.h"
#include "kana/kana_ink_measure.h"
#include "kana/kana_measure.h"
#include "kana/kana_pairwise.h"
#include "kana/kana_recog.h"
#include "kana/kana_steps.h"

using namespace kana;

namespace {

// な or は: how the crossing stroke and the last stroke sit against the others.
u32 NaOrHa(const Steps& s) {
  // A collects votes for 0x306A and B for 0x306F. Three measurements follow, each adding at most
  // one vote; a tie, for example one vote each, goes to 0x306F because the final comparison is
  // strict.
  i32 A = 0, B = 0;
  const FetStroke& f0 = s.S(0);
  const FetStroke& f1 = s.S(1);
  const FetStroke& f2 = s.S(2);
  const i32 t0 = MinY(f0, 0, 5);
  const i32 e = MinX(f1, 0, 5), f = MaxX(f1, 5, 12);
  // Past the last point the grid box corner of the stroke stands in.
  const BytePoint corner{f0.xy[MinX(f0, 0, 12)].x, f0.xy[MinY(f0, 0, 12)].y};
  // A t0 of 3 still reaches point 11; a t0 of 4 would need point 12, so the corner is used
  // instead.
  const BytePoint p8 = t0 + 8 <= 11 ? f0.xy[t0 + 8] : corner;
  // o is judged against a multiple of D, so no division is needed: with a D value of 60, o from
  // -900 to -1 adds no vote.
  const i32 o = Cw(f0.xy[t0], p8, f1.xy[e]);
  if (o >= 0)
    ++A;
  else if (o < -15 * D(f0.xy[t0], p8))
    ++B;
  const i32 t2 = MinY(f2, 0, 4);
  const i32 o2 = Cw(f2.xy[t2], f2.xy[t2 + 4], f1.xy[f]);
  if (o2 < 1)
    ++B;
  else if (o2 > 15 * D(f2.xy[t2], f2.xy[t2 + 4]))
    ++A;
  const i32 b = E(f2, 5, 8, 50, true);
  // This measurement casts a vote in every outcome: 0x306A needs an L bulge of at least 3 and then
  // an R bulge of at least 3 after it, otherwise B gains.
  const Bulge p = L(f2, t2, b);
  if (!p.found || p.dist < 3) {
    ++B;
  } else {
    const Bulge d4 = R(f2, p.idx, b);
    if (!d4.found || d4.dist < 3)
      ++B;
    else
      ++A;
  }
  return A > B ? 0x306A : 0x306F;
}

// せ or や by votes on the lowest stroke and the widest other one.
u32 SeOrYa(const Steps& s, u16 t) {
  // Each of the two tests can cast one vote, and depths from 10 to 25 cast none. Equal counts,
  // including none at all, return the t that the caller passed.
  i32 se = 0, ya = 0;
  const i32 low = s.Low();
  const FetStroke& k = s.S(low);
  const Bulge d1 = R(k, E(k, 0, 4, 40, true), E(k, 9, 11, 40, false));
  if (!d1.found || d1.dist < 10)
    ++ya;
  else if (d1.dist > 25)
    ++se;
  i32 wide = -1;
  // The lowest stroke is left out, and the strict comparison keeps the earlier of equally wide
  // strokes; wide stays -1 if there is no other stroke, which skips the second test.
  for (i32 i = 0; i < s.cvt()->nStrokes; ++i) {
    if (i != low && (wide < 0 || s.cvt()->strokes[i].box.w > s.cvt()->strokes[wide].box.w)) wide = i;
  }
  if (wide >= 0) {
    const FetStroke& o = s.S(wide);
    const Bulge d2 = L(o, E(o, 0, 4, 90, false), E(o, 9, 11, 20, false));
    if (!d2.found || d2.dist < 10)
      ++se;
    else if (d2.dist > 25)
      ++ya;
  }
  if (se > ya) return 0x305B;
  return ya > se ? 0x3084 : t;
}

void Shi(Steps& s) {
  s.Step(1, pair_304f_from_3057, 0x3057);
  s.Inline(2, [&] {
    const FetStroke& f = s.S(0);
    const i32 a = MinY(f, 0, 4);
    const Bulge c = R(f, a, 11);
    if (!c.found) return 0x309Du;
    if (f.xy[c.idx].y >= 41 && c.dist >= 11) return 0x3057u;
    const Bulge l = L(f, a, 11);
    return l.found && f.xy[l.idx].y > 40 && l.dist > 10 ? 0x309Du : 0x3057u;
  });
  s.Inline(4, [&] {
    const FetStroke& f = s.S(0);
    const i32 b = E(f, 5, 10, 135, false), a = E(f, 0, 2, 70, false);
    const Bulge c = L(f, a, b);
    return c.found && c.dist > 9 && Depth(R(f, a, c.idx)) > 2 ? 0x3068u : 0x3057u;
  });
  // Any result other than 0x3093 is folded back to 0x3057, so this step cannot introduce 0x304F.
  s.Inline(8, [&] { return s.Call(pair_304f_from_3093, 0x3057) == 0x3093 ? 0x3093u : 0x3057u; });
}

void Tsu(Steps& s) {
  s.Step(1, pair_3064_from_309d, 0x3064);
  s.Inline(2, [&] {
    const FetStroke& f = s.S(0);
    const Bulge a = L(f, 0, 11);
    if (!a.found) return 0x3064u;
    const Bulge c = R(f, a.idx, 11);
    return c.found && f.xy[c.idx].y < 91 && c.dist > 5 ? 0x3066u : 0x3064u;
  });
  s.Step(4, pair_3064_from_308d, 0x3064);
  // This follow-up is keyed on 0x308D, the alternative that the bit 4 rule weighs against 0x3064,
  // so it belongs directly after that step.
  s.Then(0x308D, pair_308b_from_308d, 0x308D);
  s.Step(8, pair_3064_from_3078, 0x3064);
}

void Te(Steps& s) {
  s.Inline(1, [&] {
    const FetStroke& f = s.S(0);
    const i32 a = E(f, 0, 5, 145, true);
    const Bulge c = R(f, a, 10);
    if (!c.found) return 0x3066u;
    const Bulge e = L(f, c.idx, 11);
    if (e.found) return f.xy[e.idx].y < 91 && e.dist > 4 ? s.Call(pair_305d_from_308b, 0x305D) : 0x3066u;
    const Bulge fa = L(f, a, c.idx), gb = R(f, a, c.idx);
    // Without an L bulge after c, the part before c must bend both ways, the R bulge first, with
    // depths adding up to more than 10: 6 and 5 pass, 5 and 5 do not.
    if (fa.found && gb.found && gb.idx < fa.idx && fa.dist + gb.dist > 10) return s.Call(pair_305d_from_308b, 0x305D);
    return 0x3066u;
  });
  s.Step(2, pair_3066_from_3068, 0x3066);
  s.Inline(4, [&] {
    const FetStroke& f = s.S(0);
    const i32 m = MaxX(f, 8, 12);
    const Bulge a = L(f, 0, m);
    if (!a.found) return 0x3066u;
    const Bulge r = R(f, a.idx, m);
    return !r.found || r.dist < 13 ? 0x3078u : 0x3066u;
  });
  s.Step(8, pair_3066_from_3072, 0x3066);
  s.Inline(16, [&] {
    const FetStroke& f = s.S(0);
    return Depth(L(f, 0, E(f, 4, 7, 120, false))) > 15 ? 0x3066u : s.Call(pair_304f_from_3057, 0x304F);
  });
}

void Ru(Steps& s) {
  s.Step(1, pair_308b_from_3090, 0x308B);
  s.Step(2, pair_305d_from_308b, 0x308B);
  s.Step(4, pair_308b_from_308d, 0x308B);
  s.Inline(8, [&] {
    const FetStroke& f = s.S(0);
    // b is looked for from index 9 on, so b - 4 is at least 5 and the window for a stays within
    // the stroke.
    const i32 b = MaxX(f, 9, 12), a = E(f, b - 4, b, 135, false);
    if (f.xy[b].x - f.xy[a].x <= 24) return 0x308Bu;
    i32 n = 0;
    const InkPoint* pts = InkOf(s.ink(), 0, &n);
    if (KANAPAIR_FindCurlTurn(pts, n, Src(s.cvt(), 0, a), Src(s.cvt(), 0, b), 13, 1) == 1) return 0x3091u;
    // These windows build on one another, so the order matters: with c at 2, d is looked for from
    // 3 to 5, and with d at 5, e from 5 to 7.
    const i32 c = E(f, 1, 2, 135, true), d = E(f, c + 1, c + 3, 120, false), e = E(f, d, d + 2, 0, true);
    return KANAPAIR_FindCurlTurn(pts, n, Src(s.cvt(), 0, e), Src(s.cvt(), 0, a), 13, 0) == 1 ? 0x3091u : 0x308Bu;
  });
}

void Wo(Steps& s, i32 n) {
  if (n == 1) {
    s.Inline(1, [&] {
      const FetStroke& f = s.S(0);
      const i32 a = E(f, 0, 3, 150, true);
      const i32 b = E(f, a + 1, 6, 100, false, 6), c = E(f, 8, 11, 160, false, 8);
      const Bulge p = L(f, b, c);
      if (!p.found) return 0x3092u;
      // b, c and the bulge index count fet points; Src turns them into the ink positions that Loop
      // takes. At a box size of 120, a loop value up to 10 passes the test below.
      const i32 loop = Loop(s.ink(), 0, Src(s.cvt(), 0, b), Src(s.cvt(), 0, c), Src(s.cvt(), 0, p.idx));
      return 12 * loop <= s.cvt()->box.size ? s.Call(pair_305d_from_308b, 0x305D) : 0x3092u;
    });
    return;
  }
  if (n != 2) return;
  const i32 low = s.Low();
  s.Inline(2, [&] {
    const FetStroke& f = s.S(low);
    const i32 a = E(f, 0, 3, 0, true), b = E(f, 7, 11, 160, false);
    const i32 p = Peak(f, a, b, 160, false);
    if (p < 0) return s.Call(pair_3055_from_3092, 0x3092);
    const Bulge q = L(f, p, b);
    if (!q.found) return s.Call(pair_3055_from_3092, 0x3092);
    // A missing peak, a missing L bulge and a deep R bulge share one fallback rule, started from
    // 0x3092; 0x3059 needs the peak, an L bulge after it and an R depth of at most 4.
    return Depth(R(f, q.idx, b)) > 4 ? s.Call(pair_3055_from_3092, 0x3092) : 0x3059u;
  });
  s.Inline(4, [&] {
    const FetStroke& f = s.S(1 - low);
    const Bulge l = L(f, E(f, 0, 3, 70, false), E(f, 9, 11, 120, false));
    return !l.found || l.dist < 20 ? 0x3068u : 0x3092u;
  });
  s.Inline(8, [&] {
    const FetStroke& f = s.S(low);
    const Bulge c = L(f, E(f, 6, 9, 40, false), 11);
    return c.found && f.xy[c.idx].y < 80 && c.dist > 9 ? 0x3080u : 0x3092u;
  });
}

void Run(Steps& s, u16 t, u16 bits, i32 n) {
  // low is taken once for the whole switch. Where a case uses 1 - low for the other stroke, it has
  // already required exactly two strokes.
  const i32 low = s.Low();
  switch (t) {
    case 0x3044:
      if (n != 2) return;
      s.Step(1, pair_3044_from_306b, t);
      s.Step(2, pair_3044_from_308a, t);
      return;
    case 0x3046:
      if (n == 2) s.Step(1, pair_3046_from_3089, t);
      return;
    case 0x3048:
      if (n != 2) return;
      s.Inline(1, [&] {
        const FetStroke& f = s.S(low);
        const i32 a = E(f, 0, 2, 70, false), b = E(f, a + 1, 4, 135, true);
        return f.xy[b].x - f.xy[a].x < 11 ? 0x3088u : 0x3048u;
      });
      return;
    case 0x304A:
      if (n == 2 || n == 3) s.Step(1, pair_304a_from_3080, t);
      return;
    case 0x304D:
      s.Step(1, pair_304d_from_3082, t);
      s.Step(2, pair_304d_from_307e, t);
      return;
    case 0x304F:
      s.Step(1, pair_304f_from_3057, t);
      s.Step(2, pair_304f_from_3093, t);
      return;
    case 0x3051:
      if (n == 3)
        s.Inline(1, [&] { return KANAPAIR_GetBulgeTurn(s.ink(), &s.S(0), s.cvt(), 2) == 1 ? 0x306Fu : 0x3051u; });
      return;
    case 0x3055:
      if (n != 2) return;
      s.Step(1, pair_3055_from_3088, t);
      s.Inline(2, [&] {
        const FetStroke& f = s.S(1 - low);
        const i32 a = E(f, 3, 7, 135, true), b = E(f, a + 1, 9, 135, false);
        return f.xy[a].x - f.xy[b].x > 20 ? 0x3082u : 0x3055u;
      });
      // Bit 8 comes before bit 4 here: the steps stand in the order they run, not by bit value, so
      // sorting them would change the sequence.
      s.Step(8, pair_3055_from_3092, t);
      s.Step(4, pair_3055_from_3061, t);
      return;
    case 0x3057: return Shi(s);
    case 0x3059:
      s.Step(1, pair_3059_from_3061, t);
      s.Then(0x3061, pair_3061_from_3092, 0x3061);
      s.Then(0x3061, pair_3055_from_3061, 0x3061);
      return;
    case 0x305B:
    case 0x3084:
      if (n == 3) s.Inline(1, [&] { return SeOrYa(s, t); });
      return;
    case 0x305D:
      if (n != 1) return;
      s.Step(1, pair_305d_from_308d, t);
      s.Then(0x308D, pair_308b_from_308d, 0x308D);
      s.Then(0x308B, pair_308b_from_3090, 0x308B);
      s.Step(2, pair_305d_from_308b, t);
      return;
    case 0x305F:
      if (n == 3) {
        s.Inline(1, [&] {
          const FetStroke& f = s.S(static_cast<i32>(KANAPAIR_GetMinXStroke(s.cvt())));
          const Bulge c = L(f, 0, 11);
          return !c.found || c.dist < 21 || f.xy[c.idx].y > 29 ? 0x306Bu : 0x305Fu;
        });
        s.Step(4, pair_305f_from_306a_2, t);
      } else if (n == 4) {
        s.Step(2, pair_305f_from_306a_1, t);
      }
      return;
    case 0x3061:
      if (n != 2) return;
      s.Step(1, pair_3059_from_3061, t);
      s.Step(2, pair_3061_from_3089, t);
      s.Step(4, pair_3061_from_3092, t);
      return;
    case 0x3064: return Tsu(s);
    case 0x3066: return Te(s);
    case 0x3068:
      if (n == 1) {
        s.Step(2, pair_3066_from_3068, t);
      } else if (n == 2) {
        s.Inline(1, [&] {
          const FetStroke& f = s.S(low);
          return Depth(L(f, E(f, 0, 6, 80, false), E(f, 9, 11, 120, false))) > 9 ? 0x305Du : 0x3068u;
        });
      }
      return;
    case 0x306A:
      // 0x305F uses the same two rules under bits 4 and 2, but here they sit under 2 and 1: a
      // selector bit has meaning within its own case, not across codes.
      if (n == 3)
        s.Step(2, pair_305f_from_306a_2, t);
      else if (n == 4)
        s.Step(1, pair_305f_from_306a_1, t);
      return;
    case 0x306B:
      if (n == 2) {
        s.Step(1, pair_3044_from_306b, t);
      } else if (n == 3) {
        s.Inline(2, [&] {
          const FetStroke& f = s.S(2);
          const i32 a = E(f, 0, 5, 135, true);
          const Bulge c = R(f, a, 11);
          if (!c.found) return 0x306Bu;
          const i32 loop = Loop(s.ink(), 2, Src(s.cvt(), 2, a), Src(s.cvt(), 2, 11), Src(s.cvt(), 2, c.idx));
          // At a box size of 100, a loop value of 5 gives 100 and stays 0x306B, while 6 gives 120
          // and becomes 0x306F.
          return 20 * loop > s.cvt()->box.size ? 0x306Fu : 0x306Bu;
        });
      }
      return;
    case 0x306C:
      if (n == 2) s.Step(1, pair_306c_from_3081, t);
      return;
    case 0x306D:
      s.Step(1, pair_306d_from_308c, t);
      s.Inline(2, [&] {
        const FetStroke& f = s.S(static_cast<i32>(KANAPAIR_GetMaxXStroke(s.cvt())));
        const Bulge c = L(f, E(f, 0, 8, 135, false), 11);
        // Returning s.r leaves the current result as it stands, whereas the other exits name a
        // code or consult a further rule.
        if (!c.found) return s.r;
        return R(f, c.idx, 11).found ? 0x306Du : s.Call(pair_3086_from_308f, 0x308F);
      });
      return;
    case 0x306F:
      if (n == 3) s.Inline(1, [&] { return NaOrHa(s); });
      return;
    case 0x3072: return s.Step(1, pair_3066_from_3072, t);
    case 0x3078:
      if (n == 1) s.Step(1, pair_3064_from_3078, t);
      return;
    case 0x307B:
      if (n != 3) return;
      s.Inline(1, [&] {
        const FetStroke& f = s.S(2);
        const i32 a = E(f, 0, 5, 135, true);
        // The point at a must come after the start and lie more than 9 to its right: x 30 to 40
        // passes, 30 to 39 does not.
        return a != 0 && f.xy[a].x >= f.xy[0].x && f.xy[a].x - f.xy[0].x > 9 ? 0x307Bu : 0x306Fu;
      });
      s.Inline(2, [&] {
        const FetStroke& f = s.S(1);
        const Bulge p = L(f, 0, 11), q = R(f, 0, 11);
        // Both bulges are needed, with depths adding up to at least 10, and the L bulge must not
        // lie left of the R one; depths 4 and 6 at equal x still give 0x307B.
        if (!p.found || !q.found || p.dist + q.dist < 10 || f.xy[p.idx].x < f.xy[q.idx].x) return 0x306Fu;
        return 0x307Bu;
      });
      return;
    case 0x307E:
      s.Step(1, pair_307e_from_3082, t);
      s.Then(0x3082, pair_304d_from_3082, 0x3082);
      s.Step(2, pair_304d_from_307e, t);
      return;
    case 0x3080:
      if (n == 2 || n == 3) s.Step(1, pair_304a_from_3080, t);
      if (n == 2) {
        s.Inline(2, [&] {
          const FetStroke& f = s.S(low);
          const Bulge r = R(f, E(f, 4, 6, 135, false), E(f, 9, 11, 0, true));
          return !r.found || r.dist < 15 ? 0x3088u : 0x3080u;
        });
      }
      return;
    case 0x3081:
      if (n == 2) s.Step(1, pair_306c_from_3081, t);
      return;
    case 0x3082:
      s.Step(1, pair_307e_from_3082, t);
      // Then takes no selector bit, so this follow-up needs an explicit test of bit 2; under
      // 0x307E the same follow-up is not tied to a bit.
      if (bits & 2) s.Then(0x3082, pair_304d_from_3082, 0x3082);
      return;
    case 0x3086:
      if (n != 2) return;
      s.Step(1, pair_3086_from_308f, t);
      s.Then(0x308F, pair_308c_from_308f, 0x308F);
      s.Then(0x308C, pair_306d_from_308c, 0x308C);
      return;
    case 0x3088:
      if (n == 2) s.Step(1, pair_3055_from_3088, t);
      return;
    case 0x3089:
      if (n == 1) {
        s.Step(1, pair_3089_from_308d, t);
        s.Then(0x308D, pair_305d_from_308d, 0x308D);
      } else if (n == 2) {
        s.Inline(2, [&] {
          const FetStroke& f = s.S(low);
          const Bulge l = L(f, E(f, 0, 6, 135, false), 11);
          return !l.found || l.dist < 5 ? 0x3044u : 0x3089u;
        });
        s.Step(4, pair_3046_from_3089, t);
        s.Step(8, pair_3061_from_3089, t);
      }
      return;
    case 0x308A:
      if (n == 1) {
        s.Inline(1, [&] {
          const FetStroke& f = s.S(0);
          const Bulge c = R(f, 0, E(f, 4, 9, 135, true));
          return c.found && Depth(L(f, 0, c.idx)) > 10 ? 0x308Du : 0x308Au;
        });
      } else if (n == 2) {
        s.Step(1, pair_3044_from_308a, t);
      }
      return;
    case 0x308B: return Ru(s);
    case 0x308C:
      s.Step(1, pair_308c_from_308f, t);
      s.Step(2, pair_306d_from_308c, t);
      return;
    case 0x308D:
      s.Step(1, pair_305d_from_308d, t);
      // The follow-ups walk a chain: 0x305D is weighed against 0x308B, and 0x308B in turn against
      // 0x3090, so swapping them would let a link miss the code its predecessor produced.
      s.Then(0x305D, pair_305d_from_308b, 0x305D);
      s.Then(0x308B, pair_308b_from_3090, 0x308B);
      s.Step(2, pair_308b_from_3090, t);
      s.Then(0x308B, pair_308b_from_308d, 0x308B);
      s.Step(4, pair_3089_from_308d, t);
      s.Step(8, pair_3064_from_308d, t);
      // Both follow-ups are keyed on 0x3064, so the second matters just if the first has left that
      // code standing.
      s.Then(0x3064, pair_3064_from_309d, 0x3064);
      s.Then(0x3064, pair_3064_from_3078, 0x3064);
      return;
    case 0x308F:
      s.Step(1, pair_308c_from_308f, t);
      s.Then(0x308C, pair_306d_from_308c, 0x308C);
      s.Step(2, pair_3086_from_308f, t);
      return;
    case 0x3090:
      s.Step(1, pair_308b_from_3090, t);
      s.Then(0x308B, pair_308b_from_308d, 0x308B);
      s.Then(0x308D, pair_305d_from_308d, 0x308D);
      return;
    case 0x3092: return Wo(s, n);
    case 0x3093:
      s.Step(1, pair_304f_from_3093, t);
      s.Then(0x304F, pair_304f_from_3057, 0x304F);
      return;
    case 0x309D:
      s.Step(1, pair_3064_from_308d, t);
      s.Then(0x3064, pair_3064_from_309d, 0x3064);
      s.Then(0x308D, pair_308b_from_308d, 0x308D);
      return;
    // A code without a case runs no step, so the caller gets s.r as the Steps constructor left it.
    default: return;
  }
}

}  // namespace

u32 HiraganaPairwise(const InkCInd* ink, CvtData* cvt, FetStroke* fet, i32 n, u16 t, u16 bits) {
  // 0 is the answer for unusable input: a null cvt or fet, a count outside 1 to kMaxCvtStrokes, or
  // one that disagrees with cvt. The null test must come first, as the last comparison reads
  // cvt->nStrokes.
  if (cvt == nullptr || fet == nullptr || n < 1 || n > kMaxCvtStrokes || n != cvt->nStrokes) return 0;
  Steps s(ink, cvt, fet, t, bits);
  Run(s, t, bits, n);
  return s.r;
}
