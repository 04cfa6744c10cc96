// Hiragana look-alikes told apart by bulges, turns and small loops.
#include "core/kana_tables.h"
#include "halcyon/int_math.h"
#include "kana/kana_discrim.h"
#include "kana/kana_ink_measure.h"
#include "kana/kana_measure.h"
#include "kana/kana_recog.h"

using namespace kana;

namespace {

// Low and Right choose a stroke by its position, not by writing order, so the same stroke is
// measured even when the writer changes the order.
const FetStroke& Low(const CvtData* cvt, const FetStroke* fet) { return fet[KANAPAIR_GetMaxYStroke(cvt)]; }
const FetStroke& Right(const CvtData* cvt, const FetStroke* fet) { return fet[KANAPAIR_GetMaxXStroke(cvt)]; }

}  // namespace

KANA_DISCRIMINATOR(pair_305d_from_308b) {
  const FetStroke& f = fet[0];
  const i32 a = E(f, 2, 6, 135, false);
  const Bulge c = L(f, a, 11);
  if (!c.found) return code;
  const Bulge e = R(f, c.idx, 11);
  if (!e.found) return code;
  InkPoint A, B, C;
  if (!ApexPoints(ink, cvt, 0, e.idx, true, &A, &B, &C)) return code;
  // Points that run steadily down without stepping back left settle for そ before the turn is
  // asked: (10,10), (12,20), (12,30) passes. Three equal x values fail A.x < C.x and go on to the
  // turn.
  if (A.y < B.y && B.y < C.y && A.x <= B.x && B.x <= C.x && A.x < C.x) return 0x305D;
  return zelRecClockwise(A, B, C) > 0 ? 0x308B : 0x305D;
}

KANA_DISCRIMINATOR(pair_3044_from_306b) {
  (void)ink, (void)code;
  if (cvt->nStrokes < 2) return 0x3044;
  const FetStroke& f = fet[1];
  Bulge l = L(f, 0, 11), r = R(f, 0, 11);
  i32 dL = Depth(l), dR = Depth(r);
  if (dL == 0) {
    if (dR == 0) return 0x3044;
    // The whole stroke may show only one of the two bulges. The missing one is then sought in part
    // of the stroke: L before the R apex, or R after the L apex.
    l = L(f, 0, r.idx);
    if (!l.found) return 0x3044;
    dL = l.dist;
  }
  if (dR == 0) {
    r = R(f, l.idx, 11);
    if (!r.found) return 0x3044;
    dR = r.dist;
  }
  // に needs both bends deeper than 9, so depths of 12 and 9 still answer い.
  if (dL <= 9) return 0x3044;
  return dR > 9 ? 0x306B : 0x3044;
}

KANA_DISCRIMINATOR(pair_305f_from_306a_1) {
  (void)ink, (void)code;
  if (cvt->nStrokes != 4) return 0x305F;
  const FetStroke& f = fet[3];
  const Bulge c = R(f, 0, 11);
  if (!c.found) return 0x305F;
  const i32 wd = f.xy[MaxX(f, 0, 12)].x - f.xy[MinX(f, 0, 12)].x;
  // With wd = 50, c must be at least 17 deep, and the L depths before and after c must then add up
  // to 13 or more (4 * 13 = 52) for な.
  if (wd > 3 * c.dist) return 0x305F;
  return wd <= 4 * (Depth(L(f, 0, c.idx)) + Depth(L(f, c.idx, 11))) ? 0x306A : 0x305F;
}

KANA_DISCRIMINATOR(pair_3086_from_308f) {
  (void)ink, (void)code;
  const FetStroke& f = Right(cvt, fet);
  return Depth(L(f, 0, MaxY(f, 1, 6))) > 7 ? 0x308F : 0x3086;
}

KANA_DISCRIMINATOR(pair_3089_from_308d) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const Bulge a = R(f, 0, 8);
  if (!a.found) return code;
  const Bulge b = L(f, 0, a.idx);
  if (!b.found) return code;
  const Bulge c = R(f, b.idx, a.idx);
  // The small bulge c must lie above the point two thirds of the way from b to a. With b at y 30
  // and a at y 60 the limit is 50, so c at 45 answers ら and c at 50 answers ろ.
  if (c.found && c.dist > 4 && f.xy[c.idx].y < (f.xy[b.idx].y + 2 * f.xy[a.idx].y) / 3) return 0x3089;
  return 0x308D;
}

KANA_DISCRIMINATOR(pair_308c_from_308f) {
  (void)ink;
  const FetStroke& f = Right(cvt, fet);
  const Bulge a = R(f, 0, 7);
  if (!a.found) return code;
  const Bulge b = L(f, a.idx, 11);
  if (!b.found) return code;
  // The bulges are searched in sequence, each from the apex of the one before. A third one, back
  // on the R side, is the final swing of れ.
  return R(f, b.idx, 11).found ? 0x308C : 0x308F;
}

KANA_DISCRIMINATOR(pair_3066_from_3072) {
  (void)ink, (void)cvt, (void)code;
  const FetStroke& f = fet[0];
  return Depth(L(f, E(f, 5, 8, 40, false), E(f, 9, 11, 60, true))) > 9 ? 0x3072 : 0x3066;
}

KANA_DISCRIMINATOR(pair_3044_from_308a) {
  (void)ink;
  if (cvt->nStrokes < 2) return code;
  const FetStroke& f0 = fet[0];
  const FetStroke& f1 = fet[1];
  const i32 a0 = E(f0, 0, 3, 160, true), b0 = E(f0, 7, 11, 160, false);
  const i32 a1 = E(f1, 0, 3, 160, true), b1 = E(f1, 7, 11, 160, false);
  const i32 h0 = f0.xy[b0].y + 1 - f0.xy[a0].y, h1 = f1.xy[b1].y + 1 - f1.xy[a1].y;
  // The height ratio is judged first: 50 against 40 gives 250 > 240 and い, while a second stroke
  // more than twice as high gives り. Only between these does the difference in end height decide,
  // and 15..25 stays undecided.
  if (5 * h0 > 6 * h1) return 0x3044;
  if (h1 > 2 * h0) return 0x308A;
  const i32 e = f1.xy[b1].y - f0.xy[b0].y;
  if (e < 15) return 0x3044;
  return e > 25 ? 0x308A : code;
}

KANA_DISCRIMINATOR(pair_3064_from_308d) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const i32 m = MaxY(f, 8, 12);
  const i32 b = E(f, m - 4, m, 135, true);
  const i32 a = E(f, 0, 2, 70, false);
  const Bulge c = R(f, a, b);
  // Either order of bends can give ろ: an R bulge with an L bend before it, or an L bulge with an R
  // bend after it. The second bend must be deeper than 7, otherwise the answer is つ.
  if (c.found && c.dist >= 1) return Depth(L(f, a, c.idx)) > 7 ? 0x308D : 0x3064;
  const Bulge e = L(f, a, b);
  if (!e.found) return code;
  return Depth(R(f, e.idx, b)) > 7 ? 0x308D : 0x3064;
}

KANA_DISCRIMINATOR(pair_306c_from_3081) {
  (void)ink, (void)code;
  if (cvt->nStrokes < 2) return code;
  // Of the first two strokes, the one that starts further right is measured, whichever was written
  // first.
  const FetStroke& f = fet[0].xy[0].x > fet[1].xy[0].x ? fet[0] : fet[1];
  const i32 a = E(f, 5, 8, 30, true);
  const Bulge b = L(f, a, 10);
  // Without an L bulge the search for the closing bend starts at a instead of at the bulge.
  return Depth(R(f, b.found ? b.idx : a, 11)) > 4 ? 0x306C : 0x3081;
}

KANA_DISCRIMINATOR(pair_3066_from_3068) {
  (void)ink, (void)cvt, (void)code;
  const FetStroke& f = fet[0];
  const i32 a = MinY(f, 0, 2);
  const i32 b = E(f, a, 7, 120, true);
  // When both picks fall on one point there is no stretch to measure, and the shape counts as て.
  if (b == a) return 0x3066;
  return Depth(R(f, a, b)) > 15 ? 0x3068 : 0x3066;
}

KANA_DISCRIMINATOR(pair_304a_from_3080) {
  (void)ink;
  const FetStroke& f = Low(cvt, fet);
  const Bulge c = R(f, MinY(f, 0, 3), 11);
  if (!c.found) return code;
  const i32 b = E(f, c.idx, 11, 90, true);
  const Bulge e = L(f, c.idx, b);
  // む is the answer both when no L bulge follows c and when an R bend deeper than 4 comes after
  // that bulge; お needs the bulge without such a bend.
  if (!e.found) return 0x3080;
  return Depth(R(f, e.idx, b)) > 4 ? 0x3080 : 0x304A;
}

KANA_DISCRIMINATOR(pair_305d_from_308d) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const i32 a = E(f, 0, 4, 135, true);
  const i32 b = E(f, a, 6, 135, false, a);
  const i32 c = E(f, 8, 11, 30, false, 8);
  const Bulge e = L(f, b, c);
  if (!e.found) return code;
  // The bend is sought only after the L bulge e, so an R bend earlier in the stroke cannot make it
  // そ.
  return Depth(R(f, e.idx, c)) > 6 ? 0x305D : 0x308D;
}

KANA_DISCRIMINATOR(pair_3061_from_3092) {
  (void)ink, (void)code;
  const FetStroke& f = Low(cvt, fet);
  i32 bestA = 0, bestB = 0, best = 0;
  // Every peak is tried as the place that splits the stroke into two R bulges, and the pair with
  // the largest sum is kept. The loop ends only because Peak, started at i, must move past i or
  // answer a negative value.
  for (i32 i = Peak(f, 2, 11, 90, true); i >= 0; i = Peak(f, i, 11, 90, true)) {
    const Bulge ra = R(f, 1, i), rb = R(f, i, 11);
    if (ra.found && rb.found && ra.dist + rb.dist > best) {
      best = ra.dist + rb.dist;
      bestA = ra.dist;
      bestB = rb.dist;
    }
  }
  // The limits are tested on the kept pair alone: 18 before and 11 after add up to 29 and give を,
  // while 18 and 10 stop at 28 and give ち.
  return bestB > 6 && bestA > 10 && bestA + bestB > 28 ? 0x3092 : 0x3061;
}

KANA_DISCRIMINATOR(pair_305f_from_306a_2) {
  if (cvt->nStrokes != 3) return code;
  const FetStroke& f = fet[2];
  const i32 a = E(f, 0, 5, 135, true);
  const Bulge c = R(f, a, 11);
  if (!c.found) return code;
  // Feature indexes go through Src because Loop measures the raw ink. な needs a loop above a
  // twentieth of the box size: more than 10 for a size of 200.
  return 20 * Loop(ink, 2, Src(cvt, 2, a), Src(cvt, 2, 11), Src(cvt, 2, c.idx)) > cvt->box.size ? 0x306A : 0x305F;
}

KANA_DISCRIMINATOR(pair_3059_from_3061) {
  const i32 k = static_cast<i32>(KANAPAIR_GetMaxYStroke(cvt));
  const FetStroke& f = fet[k];
  const Bulge rc = R(f, 1, 11);
  i32 c = rc.idx;
  // Without an R bulge, the turning point is taken between two successive peaks instead; if either
  // is missing, nothing can be decided.
  if (!rc.found) {
    const i32 t = Peak(f, 2, 9, 0, false);
    if (t < 0) return code;
    const i32 u = Peak(f, t, 10, 0, true);
    if (u < 0) return code;
    c = E(f, t, u, 90, false);
  }
  if (c > 9) return 0x3061;
  const i32 r = Loop(ink, k, Src(cvt, k, 1), Src(cvt, k, 11), Src(cvt, k, c));
  // No loop means ち and one above 20 means す; sizes 1..20 are left to the tail test below.
  if (r == 0) return 0x3061;
  if (r > 20) return 0x3059;
  const i32 e = E(f, c, 11, 140, true, c);
  const Bulge fb = L(f, 1, c);
  const i32 fi = fb.found ? fb.idx : c;
  const i32 q = 100 * r / cvt->box.h;
  // A longer run to the right after the bend speaks for ち, and a larger loop raises the run it
  // needs. With r = 10 and a box height of 100, q is 10: a run of 23 gives 92 - 50 = 42 and ち, 22
  // gives 38 and す.
  return 4 * (f.xy[e].x - f.xy[fi].x) - 5 * q >= 40 ? 0x3061 : 0x3059;
}

KANA_DISCRIMINATOR(pair_308b_from_3090) {
  const FetStroke& f = fet[0];
  const i32 a = E(f, 0, 4, 135, true);
  const Bulge c = R(f, a, 7);
  if (!c.found) return code;
  i32 e = Peak(f, c.idx + 1, 9, 90, true);
  // Without a peak after the bulge, point 9 closes the stretch that is measured.
  if (e < 0) e = 9;
  // For a box size of 240, a loop under 20 answers る and one of 20 or more ゐ.
  return 12 * Loop(ink, 0, Src(cvt, 0, a), Src(cvt, 0, e), Src(cvt, 0, c.idx)) < cvt->box.size ? 0x308B : 0x3090;
}

KANA_DISCRIMINATOR(pair_3061_from_3089) {
  (void)ink;
  if (cvt->nStrokes != 2) return code;
  const i32 ki = static_cast<i32>(KANAPAIR_GetMaxYStroke(cvt));
  const FetStroke& k = fet[ki];
  const FetStroke& o = fet[1 - ki];
  const i32 a = MinY(k, 0, 4);
  for (i32 j = 0; j <= 10; ++j) {
    for (i32 i = a; i <= 6; ++i) {
      BytePoint P;
      if (zelGetIntersectPt(o.xy[j], o.xy[j + 1], k.xy[i], k.xy[i + 1], &P)) {
        // The first crossing met along the other stroke decides, even if later segments cross too.
        // One right at the top of the low stroke, or no crossing at all, means ら; one further
        // along means ち.
        return D(k.xy[a], P) <= 4 ? 0x3089 : 0x3061;
      }
    }
  }
  return 0x3089;
}

KANA_DISCRIMINATOR(pair_3055_from_3092) {
  (void)ink;
  const FetStroke& f = Low(cvt, fet);
  const i32 a = E(f, 0, 2, 30, true);
  const Bulge c = L(f, a, MinX(f, 6, 11));
  if (!c.found) return code;
  const Bulge d = R(f, a, c.idx);
  if (!d.found) return 0x3055;
  // を needs the R bulge to exceed a sixth of D: with D = 60, a depth of 11 gives を and 10 gives さ.
  return 6 * d.dist > D(f.xy[a], f.xy[c.idx]) ? 0x3092 : 0x3055;
}

KANA_DISCRIMINATOR(pair_304d_from_3082) {
  (void)ink;
  const FetStroke& f = Low(cvt, fet);
  const i32 a = MinY(f, 0, 3);
  const Bulge c = R(f, a, 11);
  if (!c.found) return code;
  const Bulge e = L(f, a + 1, c.idx);
  // The search starts one point after a. With D = 60 the bulge must be at least 5 deep for き.
  if (!e.found || 12 * e.dist < D(f.xy[a + 1], f.xy[c.idx])) return 0x3082;
  return 0x304D;
}

KANA_DISCRIMINATOR(pair_304d_from_307e) {
  switch (KANAPAIR_GetBulgeTurn(ink, fet, cvt, static_cast<i32>(KANAPAIR_GetMaxYStroke(cvt)))) {
    case 1: return 0x307E;
    case 2: return 0x304D;
    default: return code;
  }
}

KANA_DISCRIMINATOR(pair_307e_from_3082) {
  InkPoint A, B, C;
  if (!BulgePoints(ink, fet, cvt, static_cast<i32>(KANAPAIR_GetMaxYStroke(cvt)), &A, &B, &C)) return code;
  // This comes before the turn, so points stepping strictly right and down answer も whatever sign
  // the turn has. An equal x or y leaves it to the turn.
  if (A.y < B.y && B.y < C.y && A.x < B.x && B.x < C.x) return 0x3082;
  const i32 o = zelRecClockwise(A, B, C);
  if (o < 0) return 0x3082;
  return o > 0 ? 0x307E : code;
}

KANA_DISCRIMINATOR(pair_308b_from_308d) {
  const FetStroke& f = fet[0];
  const i32 a = E(f, 0, 3, 145, true);
  // Each pick starts from the one before, which keeps a, b and c in stroke order; changing one
  // moves all that follow.
  const i32 b = E(f, a, 5, 110, false);
  const i32 c = E(f, b, 8, 160, true);
  const Bulge e = R(f, c, 11);
  if (!e.found || e.dist < 4) return 0x308D;
  InkPoint A, B, C;
  if (!ApexPoints(ink, cvt, 0, e.idx, false, &A, &B, &C)) return code;
  return zelRecClockwise(A, B, C) > 0 ? 0x308B : 0x308D;
}

KANA_DISCRIMINATOR(pair_306d_from_308c) {
  const i32 k = static_cast<i32>(KANAPAIR_GetMaxXStroke(cvt));
  const FetStroke& f = fet[k];
  const i32 a = E(f, 1, 6, 140, false);
  const Bulge b = L(f, a, 11);
  if (!b.found) return code;
  const Bulge e = R(f, b.idx, 11);
  if (!e.found) return code;
  // ね needs an L bulge between b and e; without it the raw ink is not consulted.
  if (Depth(L(f, b.idx, e.idx)) == 0) return 0x308C;
  InkPoint A, B, C;
  if (!ApexPoints(ink, cvt, k, e.idx, false, &A, &B, &C)) return code;
  if (A.y < B.y && B.y < C.y && B.x <= C.x) return 0x308C;
  return zelRecClockwise(A, B, C) > 0 ? 0x306D : 0x308C;
}

KANA_DISCRIMINATOR(pair_3055_from_3061) {
  (void)ink;
  const FetStroke& f = Low(cvt, fet);
  const i32 a = MinY(f, 0, 4);
  i32 j = -1;
  for (i32 i = a + 2; i <= 9 && j < 0; ++i) {
    // The first corner sharper than 34 splits off the tail, whose deeper bulge then decides; equal
    // depths give ち.
    if (Abs(Turn(f.xy[i - 1], f.xy[i], f.xy[i + 1])) > 34) j = i;
  }
  if (j < 0) return code;
  const Bulge r = R(f, j, 11), l = L(f, j, 11);
  if (!r.found) return 0x3061;
  if (!l.found) return 0x3055;
  return r.dist > l.dist ? 0x3055 : 0x3061;
}

KANA_DISCRIMINATOR(pair_3046_from_3089) {
  (void)ink;
  if (cvt->nStrokes != 2) return code;
  const i32 ki = static_cast<i32>(KANAPAIR_GetMaxYStroke(cvt));
  const FetStroke& k = fet[ki];
  const FetStroke& o = fet[1 - ki];
  const Bulge a = L(k, 0, 11);
  if (!a.found) return code;
  const Bulge c = R(k, 0, a.idx);
  if (!c.found) return 0x3046;
  // Depths above 14 settle for ら and those up to 6 for う. Between them, the turn from the other
  // stroke's end through this stroke's start to c must exceed 25 for ら.
  if (c.dist > 14) return 0x3089;
  const i32 t = Turn(o.xy[11], k.xy[0], k.xy[c.idx]);
  return c.dist > 6 && Abs(t) > 25 ? 0x3089 : 0x3046;
}

KANA_DISCRIMINATOR(pair_304f_from_3093) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const i32 a = MinY(f, 0, 3), b = MaxX(f, 8, 12);
  const Bulge c = R(f, a, b);
  if (!c.found || c.dist < 1) return code;
  // Takes whichever of the apex and the next point has the larger y; on a tie the next point wins.
  const i32 cc = f.xy[c.idx].y > f.xy[c.idx + 1].y ? c.idx : c.idx + 1;
  const Bulge eb = R(f, cc + 1, b);
  const i32 e = eb.found ? eb.idx : b;
  const Bulge fl = L(f, cc, e);
  if (!fl.found) return 0x304F;
  const i32 dce = D(f.xy[cc], f.xy[e]);
  // Stricter test for a stretch that runs to the stroke's end. With dce = 50 and a depth of 7, 49
  // < 50 gives く here, though the last test (50 < 56) would give ん.
  if (e == 11 && Ang(f.xy[11], f.xy[cc]) < 160 && 7 * fl.dist < dce) return 0x304F;
  if (fl.dist < 6) return 0x304F;
  return dce < 8 * fl.dist ? 0x3093 : 0x304F;
}

KANA_DISCRIMINATOR(pair_3064_from_309d) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const i32 a = E(f, 0, 2, 70, false);
  const Bulge b = L(f, a, 11);
  if (!b.found) return code;
  const i32 g = Ang(f.xy[a], f.xy[b.idx]);
  // Angles 271..314 are ゝ outright, and those below 50 or above 345 are つ. The rest depend on how
  // the two halves bend.
  if (g >= 271 && g <= 314) return 0x309D;
  if (g < 50 || g > 345) return 0x3064;
  const Bulge d1 = L(f, a, b.idx), d2 = L(f, b.idx, 11);
  if (!d1.found || !d2.found) return 0x309D;
  // A first half at least 13 deep makes up for a flat second half; one of 5 or less gives ゝ
  // whatever the second half does.
  return d1.dist > 5 && (d2.dist > 5 || d1.dist >= 13) ? 0x3064 : 0x309D;
}

KANA_DISCRIMINATOR(pair_304f_from_3057) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const Bulge c = R(f, 0, 11);
  if (!c.found) return code;
  if (c.dist < 21) return 0x3057;
  if (f.xy[c.idx].y > 86 || c.idx > 8) return 0x3057;
  // An early corner is く at once. For corners at points 5..8 the angle decides, and only 240..259
  // reaches the checks below.
  if (c.idx < 5) return 0x304F;
  const i32 g = Ang(f.xy[0], f.xy[c.idx]);
  if (g < 240) return 0x304F;
  if (g >= 260) return 0x3057;
  if (f.xy[11].y - f.xy[c.idx].y < 5) return 0x3057;
  const Bulge e = R(f, 0, c.idx);
  if (!e.found) return 0x304F;
  // く needs two nearly straight arms: the first may bend by at most a fifth of its D, the second
  // by at most a sixth.
  if (5 * e.dist > D(f.xy[0], f.xy[c.idx])) return 0x3057;
  const Bulge r = R(f, c.idx, 11);
  if (!r.found) return 0x304F;
  return 6 * r.dist <= D(f.xy[11], f.xy[c.idx]) ? 0x304F : 0x3057;
}

KANA_DISCRIMINATOR(pair_3064_from_3078) {
  (void)ink, (void)cvt;
  const FetStroke& f = fet[0];
  const BytePoint* S = f.xy;
  const Bulge a = L(f, 0, 11);
  if (!a.found) return code;
  // H counts votes for へ and T votes for つ; the larger count wins and a tie leaves the question
  // open.
  i32 H = 0, T = 0;
  const Bulge r1 = R(f, 0, a.idx), r2 = R(f, a.idx, 11);
  if (r1.found && D(S[0], S[a.idx]) < 8 * r1.dist) ++H;
  if (r2.found && D(S[a.idx], S[11]) < 8 * r2.dist) ++H;
  const i32 dn = D(S[0], S[11]);
  if (3 * a.dist > 4 * dn) ++H;
  const i32 g = Ang(S[11], S[0]);
  // Smaller angles give up here, discarding the votes so far, which also keeps t from going
  // negative before the unsigned cast.
  if (g <= 89) return code;
  const i32 t = g - 90;
  i32 p1 = GetPtLineDist(static_cast<u32>(t), &S[0], &S[a.idx]);
  // Exactly one of the two distances has its sign turned: p1 for t up to 44, p2 above that.
  // Changing one limit without the other breaks the pairing.
  if (t <= 44) p1 = -p1;
  if (p1 < 0) ++H;
  if (dn > 4 * p1) ++H;
  i32 p2 = GetPtLineDist(static_cast<u32>(t), &S[11], &S[a.idx]);
  if (t > 44) p2 = -p2;
  if (p2 < 0) T = 1;
  if (dn > 5 * p2) ++T;
  if (t <= 49) ++T;
  if (t > 90) ++H;
  const Bulge l1b = L(f, 0, a.idx), l2b = L(f, a.idx, 11);
  i32 l1 = l1b.dist, l2 = l2b.dist;
  // An arm without an L bulge votes for へ, and its line distance stands in for the depth in the
  // sum below.
  if (!l1b.found) {
    ++H;
    l1 = p1;
  }
  if (!l2b.found) {
    ++H;
    l2 = p2;
  }
  // A sum of 12..20 votes for neither side.
  if (l1 + l2 > 20) ++T;
  if (l1 + l2 <= 11) ++H;
  if (T < H) return 0x3078;
  return T > H ? 0x3064 : code;
}

KANA_DISCRIMINATOR(pair_3055_from_3088) {
  (void)ink;
  const FetStroke& f = Low(cvt, fet);
  const Bulge c = R(f, 0, 11);
  if (!c.found || c.dist <= 4) return code;
  const BytePoint* S = f.xy;
  // Three points going steadily down mean さ without a look at the turn; otherwise only a positive
  // turn at the apex gives よ.
  if (S[c.idx - 1].y < S[c.idx].y && S[c.idx].y < S[c.idx + 1].y) return 0x3055;
  return Cw(S[c.idx - 1], S[c.idx], S[c.idx + 1]) > 0 ? 0x3088 : 0x3055;
}
