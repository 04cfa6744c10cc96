// A kana whose template is marked as a look-alike of the other script must
// show the feature that tells it apart (a bulge, a straight stroke, a
// crossing on the proper side); without it the whole list pays, so that the
// other script's reading can win the merge.
#include "core/kana_tables.h"
#include "kana/kana_ink_measure.h"
#include "kana/kana_measure.h"
#include "kana/kana_pairwise.h"
#include "kana/kana_recog.h"

using namespace kana;

namespace {

// Flag bit of a template that owes proof of its shape; a top candidate without it is never
// charged.
constexpr u16 kPenaltyFlag = 0x40;

// The strokes under test, bundled for the rules. Straight answers false for a stroke past the
// last, while S and Box do no range check, so a rule must test n before it names a fixed stroke
// beyond the first. ink may be null: only the bulge turn reads it, and that then yields 0.
struct Shape {
  const InkCInd* ink;
  const CvtData* cvt;
  const FetStroke* fet;
  i32 n;

  bool Straight(i32 k, i32 t) const { return k < n && zelIsStraightLine(&fet[k], t) != 0; }
  const FetStroke& S(i32 k) const { return fet[k]; }
  const CvtBox& Box(i32 k) const { return cvt->strokes[k].box; }
  i32 Low() const { return static_cast<i32>(KANAPAIR_GetMaxYStroke(cvt)); }
  i32 Right() const { return static_cast<i32>(KANAPAIR_GetMaxXStroke(cvt)); }
};

// The cost falls as the right bulge deepens: depth 3 costs 1600, 9 costs 800, 13 costs 400 and 14
// nothing. No bulge at all costs 800, less than a barely visible one.
i32 Shi(const Shape& s) {
  const Bulge b = R(s.S(0), 0, 11);
  if (!b.found) return 800;
  if (b.dist < 4) return 1600;
  if (b.dist <= 9) return 800;
  return b.dist < 14 ? 400 : 0;
}

// A left bulge of 5 costs 800, 9 costs 400, 19 costs 200, 25 costs 100 and 26 nothing. The chord
// starts at point 1, leaving the stroke's first point out.
i32 Tsu(const Shape& s) {
  const Bulge b = L(s.S(0), 1, 11);
  if (!b.found || b.dist < 6) return 800;
  if (b.dist < 10) return 400;
  if (b.dist < 20) return 200;
  return b.dist < 26 ? 100 : 0;
}

i32 Na(const Shape& s) {
  if (s.n != 4) return 0;
  if (Depth(L(s.S(1), 0, 11)) > 20) return 1600;
  if (Depth(L(s.S(3), 0, 11)) > 20) return 800;
  const FetStroke& a = s.S(0);
  const FetStroke& b = s.S(1);
  // The top of the second stroke, sought in points 0 to 2, and its bottom, in points 8 to 11, may
  // not lie on the wrong sides of the line through the first stroke's ends; a point on the line
  // passes.
  if (Cw(a.xy[0], b.xy[MinY(b, 0, 3)], a.xy[11]) < 0) return 800;
  if (Cw(a.xy[0], b.xy[MaxY(b, 8, 12)], a.xy[11]) > 0) return 800;
  return 0;
}

i32 Ni(const Shape& s) {
  if (s.n != 2) return 0;
  const FetStroke& f = s.S(1);
  const Bulge p = L(f, 0, 8);
  const Bulge q = p.found ? R(f, p.idx, 11) : Bulge{false, 0, 0};
  // The left bend is measured again up to the right bend's peak; each needs 6 and both together
  // 36. The charge is 1600, as n is 2 here.
  const Bulge r = q.found ? L(f, 0, q.idx) : Bulge{false, 0, 0};
  if (!r.found || r.dist < 6 || q.dist < 6 || r.dist + q.dist < 36) return 800 * s.n;
  return 0;
}

i32 Ha(const Shape& s) {
  // Only a clear 2 is charged, whatever the stroke count; an undecided 0 is let through.
  if (KANAPAIR_GetBulgeTurn(s.ink, s.fet, s.cvt, s.n - 1) == 2) return 1600;
  if (s.n != 3) return 0;
  const FetStroke& f1 = s.S(1);
  const FetStroke& f2 = s.S(2);
  const i32 a = E(f1, 0, 11, 90, false);
  const i32 b = E(f2, 0, 2, 30, true);
  const Bulge c = R(f2, b, 11);
  if (!c.found || c.idx < b + 1) return 0;
  const i32 d = E(f2, b + 1, c.idx, 30, false);
  return Cw(f2.xy[d], f1.xy[a], f2.xy[b]) < 1 ? 800 : 0;
}

i32 Ke(const Shape& s) {
  if (s.n != 3) return 0;
  if (Depth(R(s.S(2), 0, 11)) > 15) return 800 * s.n;
  if (!s.Straight(1, 20)) return 1600;
  // A straight second stroke still pays when its direction is within 19 degrees of 270.
  const i32 g = Ang(s.S(1).xy[0], s.S(1).xy[11]);
  return g >= 251 && g <= 289 ? 800 : 0;
}

i32 Fu(const Shape& s) {
  if (s.n == 2) return Depth(L(s.S(1), 0, 11)) > 15 ? 800 : 0;
  if (s.n != 4) return 0;
  const i32 h = s.cvt->box.h;
  // Strokes farther apart than three quarters of the whole height are charged: at height 100 a gap
  // of 76 pays and 75 does not.
  if (4 * (s.Box(3).minX - s.Box(1).maxX) > 3 * h || 4 * (s.Box(1).minX - s.Box(2).maxX) > 3 * h) return 3200;
  return 0;
}

i32 IterationMark(const Shape& s) {
  const FetStroke& f = s.S(0);
  const Bulge b = L(f, 1, 11);
  if (!b.found || b.dist < 6) return 800;
  if (b.dist < 10) return 400;
  if (b.dist < 15) return 266;
  if (b.dist < 20) return 200;
  // From 20 on depth alone no longer decides; the run from point 1 to the apex and the bend there
  // must fit too.
  if (Ang(f.xy[1], f.xy[b.idx]) < 275) return 800;
  const i32 turn = newGetThreePtAngleB(f.xy[b.idx - 1], f.xy[b.idx], f.xy[b.idx + 1]);
  return (turn < 0 ? -turn : turn) <= 19 ? 200 : 0;
}

i32 I(const Shape& s) {
  if (s.n == 1) return s.Straight(0, 20) ? 800 : 0;
  if (s.n != 2) return 0;
  const i32 k = s.Right();
  if (Depth(R(s.S(k), 0, 11)) > 20 || !IsStraightLineY(&s.fet[k], 10) || Depth(L(s.S(1 - k), 0, 11)) > 11) {
    return 800 * s.n;
  }
  return 0;
}

i32 Tsu3(const Shape& s) {
  if (s.n != 3) return 0;
  const i32 k = s.Right();
  for (i32 st = 0; st < 3; ++st) {
    if (st == k) {
      const Bulge b = R(s.S(k), 0, 11);
      if (b.found && b.dist > 20) return 800 * s.n;
      // The rightmost stroke may bend as long as no right bulge is found; with one it must be
      // straight and at most 20 deep.
      if (b.found && !s.Straight(k, 20)) return 800 * s.n;
    } else if (!s.Straight(st, 20)) {
      return 800 * s.n;
    }
  }
  return 0;
}

// Returns the amount to charge, 0 for codes without a rule or stroke counts a rule does not cover.
// 800 * n makes a two-stroke kana pay 1600 and a three-stroke one 2400.
i32 Penalty(const Shape& s, u16 code) {
  const i32 n = s.n;
  switch (code) {
    case 0x3044: return I(s);
    case 0x3046: return n == 2 && Depth(L(s.S(s.Low()), 0, 11)) < 10 ? 800 * n : 0;
    case 0x304B: return !s.Straight(s.Right(), 19) ? 800 * n : 0;
    case 0x3051: return Ke(s);
    case 0x3055: return n == 2 && s.Straight(s.Low(), 20) ? 800 * n : 0;
    case 0x3057: return Shi(s);
    case 0x305D: return s.Straight(s.Low(), 15) ? 800 * n : 0;
    case 0x305F: return n == 4 && (!s.Straight(0, 20) || !s.Straight(1, 20)) ? 800 * n : 0;
    case 0x3061: return s.Straight(s.Low(), 19) ? 800 * n : 0;
    case 0x3064: return Tsu(s);
    case 0x3066: return s.Straight(0, 32) ? 800 : 0;
    case 0x3068: return n == 2 && !s.Straight(0, 20) ? 800 * n : 0;
    case 0x306A: return Na(s);
    case 0x306B: return Ni(s);
    case 0x306D:
    case 0x308C:
    case 0x308F: return n == 2 && s.Straight(s.Right(), 20) ? 1600 * n : 0;
    case 0x306F: return Ha(s);
    case 0x3072: return s.Straight(0, 32) ? 1600 : 0;
    case 0x3075: return Fu(s);
    case 0x3078:
    case 0x30D8: return s.Straight(0, 16) ? 800 : 0;
    case 0x307B: return KANAPAIR_GetBulgeTurn(s.ink, s.fet, s.cvt, n - 1) == 2 ? 1600 : 0;
    case 0x3082: return n == 3 && (!s.Straight(0, 18) || !s.Straight(1, 18)) ? 800 * n : 0;
    case 0x3088: return s.Straight(s.Low(), 15) ? 800 * n : 0;
    case 0x3089: return s.Straight(s.Low(), 20) ? 800 * n : 0;
    case 0x308A:
      if (n != 2) return 0;
      if (Depth(L(s.S(0), 0, 11)) > 25) return 800;
      return Depth(R(s.S(1), 0, 11)) > 20 ? 1600 : 0;
    case 0x3092:
      if (n <= 2) return s.Straight(s.Low(), 15) ? 800 * n : 0;
      return n == 3 && Depth(L(s.S(2), 0, 11)) > 15 ? 800 * n : 0;
    case 0x309D: return IterationMark(s);
    case 0x30A4: return n == 1 && s.Straight(0, 20) ? 800 : 0;
    case 0x30B1: return n == 3 && !s.Straight(2, 20) ? 800 * n : 0;
    case 0x30B7: {
      if (n != 3) return 0;
      const CvtBox& g = s.cvt->box;
      // In a box from 0 to 90 the first stroke pays when it reaches lower than 60.
      if (3 * s.Box(0).maxY > g.minY + 2 * g.maxY) return 2400;
      return 3 * (s.Box(2).minX - s.Box(0).maxX) > g.h ? 2400 : 0;
    }
    case 0x30BF: return n == 3 && s.Box(2).minX > s.Box(1).maxX ? 2400 : 0;
    case 0x30C4: return Tsu3(s);
    case 0x30C8: return n == 2 && !s.Straight(1, 13) ? 800 * n : 0;
    case 0x30CD:
      if (n != 2) return 0;
      return s.Straight(0, 20) || s.Straight(1, 20) ? 800 : 0;
    case 0x30CF: return n == 2 && !s.Straight(s.Right(), 25) ? 800 * n : 0;
    case 0x30E0: {
      if (n != 2) return 0;
      const Bulge b = R(s.S(KANAPAIR_GetMinXStroke(s.cvt)), 0, 11);
      return !b.found || b.dist < 20 ? 800 * n : 0;
    }
    case 0x30EC: {
      const Bulge b = R(s.S(0), 0, 11);
      return !b.found || b.dist < 18 ? 800 : 0;
    }
    default: return 0;
  }
}

}  // namespace

void KanaCrossPairwise(RCRESULT* list, const InkCInd* ink, CvtData* cvt, FetStroke* fet, RCCONTEXT*) {
  if (list == nullptr || cvt == nullptr || fet == nullptr || list->nCand < 1) return;
  const CandEntry& top = list->cand[0];
  if (top.code == kEmptyCode || !(top.flags & kPenaltyFlag) || top.code < 0x3044 || top.code > 0x30EC) return;
  if (cvt->nStrokes < 1 || cvt->nStrokes > kMaxCvtStrokes) return;
  const Shape s{ink, cvt, fet, cvt->nStrokes};
  const i32 p = Penalty(s, top.code);
  if (p > 0) zelAddResScore(list, p);
}
