// Hooks, ogoneks and cedillas: whether the end of a bar or a bowl turns into
// a small hook, and to which side; and the cross stroke of ł and Ł.
#include "disambig/accent_rivals.h"
#include "disambig/latin1_letter_rules.h"
#include "disambig/mark_points.h"
#include "halcyon/int_math.h"

namespace {

// The hook rules find where an end hook starts, by a height crossing or a sharp turn, and hand the
// rest of the stroke to ChordOf. That wraps GetChordDepthInfo and tells how deep and to which side
// the stretch bulges, and each rule sets its own depth limit on it. Other rules compare extreme
// points, stroke heights or crossings. Where feature heights are compared, GetMinMaxValue is
// called first, and y grows downwards throughout.
constexpr i32 kLast = kFetPoints - 1;
constexpr i32 kOgonekI = 0x12E;
constexpr i32 kOgonekSmallI = 0x12F;
constexpr i32 kCedillaL = 0x13C;
constexpr i32 kOgonekA = 0x105;
constexpr i32 kOgonekU = 0x173;
constexpr i32 kCedillaT = 0x163;
constexpr i32 kCedillaCapT = 0x162;
constexpr i32 kStrokeL = 0x142;
constexpr i32 kStrokeCapL = 0x141;
constexpr i32 kAe = 0xE6;

// Where a bar falls through the middle line, then the first sharp turn from
// there: the start of its end hook.
i32 HookStart(const BytePoint* p) {
  // Point 6 serves twice: as the place to start when no step between points 3 and 8 crosses y 50,
  // and as the answer when no turn up to point 9 exceeds 20 degrees, even if the crossing was at
  // 4.
  i32 k = 6;
  for (i32 i = 3; i <= 7; ++i) {
    if (p[i].y < 50 && p[i + 1].y >= 50) {
      k = i;
      break;
    }
  }
  for (i32 j = k; j <= 9; ++j) {
    if (abs_i32(TurnOn(p, j)) > 20) return j;
  }
  return 6;
}

// The first of from..9 turning by more than 30 degrees; -1 when none.
i32 SharpTurnFrom(const BytePoint* p, i32 from) {
  for (i32 j = from; j <= 9; ++j) {
    if (abs_i32(TurnOn(p, j)) > 30) return j;
  }
  return -1;
}

// The hook at the end of a stroke bends to side 1 deep enough.
bool EndHookOnSide1(const BytePoint* p, i32 j, i32 depth) {
  const Chord c = ChordOf(p, j, kLast);
  return c.ok && c.depth >= depth && c.side == 1;
}

// Stroke of the larger feature height; `later` on a tie.
i32 TallerByFeature(FetStroke* f, i32 later) {
  GetMinMaxValue(f, 2);
  const i32 h0 = f[0].maxY - f[0].minY;
  const i32 h1 = f[1].maxY - f[1].minY;
  if (h0 == h1) return later;
  return h0 > h1 ? 0 : 1;
}

// The ogonek of a stem: a hook of at least 6 turning to side 0 after a
// sharp turn near the end.
bool StemEndsInOgonek(const BytePoint* p) {
  // Going backwards takes the sharp turn nearest the end, and only that one is judged: a shallow
  // hook at 9 answers false even if point 8 turns sharply too.
  for (i32 j = 9; j >= 7; --j) {
    if (abs_i32(TurnOn(p, j)) > 100) {
      const Chord c = ChordOf(p, j, kLast);
      return c.ok && c.depth >= 6 && c.side == 0;
    }
  }
  return false;
}

}  // namespace

i32 GetChordDepthInfo(const BytePoint* pts, i32 a, i32 b, u8* depth, u8* index, u16* side) {
  if (pts == nullptr || b - a < 2 || (depth == nullptr && index == nullptr && side == nullptr)) return 0;
  if (!OnStroke(a) || !OnStroke(b)) return 0;
  const i32 theta = Dir(pts, a, b);
  i32 deep = a + 1;
  // Distances are compared without sign, so of -4, 7 and -9 the last is deepest. Only a strictly
  // larger value replaces the best, so the earlier point wins a tie.
  i32 best = abs_i32(Off(pts, theta, a, deep));
  for (i32 k = a + 2; k <= b; ++k) {
    const i32 v = abs_i32(Off(pts, theta, a, k));
    if (v > best) {
      best = v;
      deep = k;
    }
  }
  // Three points in line have no side; the function then leaves before writing any output.
  const i32 o = Cw(pts, a, deep, b);
  if (o == 0) return 0;
  if (depth != nullptr) *depth = to_u8(best);
  if (index != nullptr) *index = to_u8(deep);
  if (side != nullptr) *side = o > 0 ? 1 : 0;
  return 1;
}

Chord ChordOf(const BytePoint* p, i32 a, i32 b) {
  u8 depth = 0;
  u8 index = 0;
  u16 side = 0;
  // A failed chord carries side 0, which is also a real side, so callers have to test ok before
  // they trust the side.
  if (!GetChordDepthInfo(p, a, b, &depth, &index, &side)) return {false, 0, 0, 0};
  return {true, depth, index, side};
}

i32 pair_13c_from_12e_1(FetStroke* f, i32 t) {
  const Chord c = ChordOf(f[0].xy, HookStart(f[0].xy), kLast);
  // Below 10 the side is not trusted. A depth of 12 gives kCedillaL on side 1 and kOgonekI on side
  // 0.
  if (!c.ok || c.depth < 10) return t;
  return c.side == 1 ? kCedillaL : kOgonekI;
}

i32 pair_s_from_13c_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  // This is the search of HookStart with other limits: the crossing lies at y 70, the turn must
  // exceed 30 degrees, and point 8 is the fallback.
  i32 k = 6;
  for (i32 i = 3; i <= 7; ++i) {
    if (p[i].y < 70 && p[i + 1].y >= 70) {
      k = i;
      break;
    }
  }
  i32 j = 8;
  for (i32 i = k; i <= 8; ++i) {
    if (abs_i32(TurnOn(p, i)) > 30) {
      j = i;
      break;
    }
  }
  // Unlike the hook rules, this chord covers the stroke before the hook, from point 0 to j, where
  // an s bows by 20 or more to side 0.
  const Chord c = ChordOf(p, 0, j);
  return c.ok && c.depth >= 20 && c.side == 0 ? 's' : kCedillaL;
}

i32 pair_l_from_13c_1(FetStroke* f) {
  const Chord c = ChordOf(f[0].xy, HookStart(f[0].xy), kLast);
  return c.ok && c.depth >= 7 ? kCedillaL : 'l';
}

i32 pair_l_from_12e_1(FetStroke* f) {
  const Chord c = ChordOf(f[0].xy, HookStart(f[0].xy), kLast);
  // The chord is that of pair_l_from_13c_1, but the limit is 11 instead of 7: a depth of 9 counts
  // as a hook there and is still an l here.
  return c.ok && c.depth >= 11 ? kOgonekI : 'l';
}

i32 pair_t_from_12e_2(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a = Far(p, 0, 6, 0, 45, 0).idx;
  const i32 b = Far(p, 0, 6, 0, 135, 1).idx;
  // The first seven points must spread more than 6 in x to keep the I: x values of 40 and 46 still
  // give t.
  return a == b || abs_i32(p[b].x - p[a].x) <= 6 ? 't' : kOgonekI;
}

i32 pair_13c_from_12e_2(FetStroke* f) {
  u16 theta = 0;
  u16 side = 0;
  u8 depth = 0;
  GetAccentShapeInfo(&f[GetBotStrokeIdx(f)], &theta, &side, &depth, nullptr);
  // A mark this flat has no clear side, so its direction decides; a deeper one goes by the side of
  // its bulge.
  if (depth <= 4) return In(theta, 90, 270) ? kCedillaL : kOgonekI;
  return side == 1 ? kCedillaL : kOgonekI;
}

i32 pair_I_from_12e_2(FetStroke* f) { return StemEndsInOgonek(f[1].xy) ? kOgonekI : 'I'; }

// The ogonek hangs from the stem, which is the bottom stroke whichever of
// the two strokes was written first.
i32 pair_i_from_12f_2(FetStroke* f) { return StemEndsInOgonek(f[GetBotStrokeIdx(f)].xy) ? kOgonekSmallI : 'i'; }

i32 pair_t_from_163_2(const CvtData* d, FetStroke* f) {
  // The stem is the stroke with the taller box, stroke 1 on a tie; both strokes must be present.
  const i32 s = d->strokes[0].box.h > d->strokes[1].box.h ? 0 : 1;
  const BytePoint* p = f[s].xy;
  const i32 j = SharpTurnFrom(p, 5);
  // Without a sharp turn the chord is still tried from point 5, so a smoothly curving tail can
  // count as a hook. pair_T_from_162_2 gives up in that case.
  return EndHookOnSide1(p, j < 0 ? 5 : j, 6) ? kCedillaT : 't';
}

i32 pair_T_from_162_2(FetStroke* f) {
  const BytePoint* p = f[GetBotStrokeIdx(f)].xy;
  const i32 j = SharpTurnFrom(p, 5);
  if (j < 0) return 'T';
  return EndHookOnSide1(p, j, 6) ? kCedillaCapT : 'T';
}

i32 pair_a_from_105_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  // The search runs forward in stages, with a1, b and c each limiting where the next point may
  // lie. If any later stage finds nothing, the letter is a plain a.
  const i32 a1 = Far(p, 2, 5, 2, 0, 0).idx;
  const Found b = FarOn(p, a1 + 1, 8, 8, 10, 1);
  if (!b.ok) return 'a';
  const Found c = FarOn(p, b.idx + 1, kLast, b.idx + 1, 0, 0);
  if (!c.ok) return 'a';
  // Keeping ci off the last point leaves d before kLast, so the final chord from d to the end has
  // some length.
  const i32 ci = c.idx == kLast ? kLast - 1 : c.idx;
  const Found d = PeakOn(p, b.idx + 1, ci, ci, Dir(p, b.idx, ci), 1);
  if (!d.ok) return 'a';
  const Found e = FarOn(p, d.idx, kLast, d.idx, Dir(p, d.idx, kLast), 0);
  // Only one sign counts as a hook: -6 does, while -5 and 20 do not.
  return e.ok && e.dist < -5 ? kOgonekA : 'a';
}

// Only the two answers are renamed here, so a threshold changed in pair_a_from_105_1 moves this
// rule as well.
i32 pair_u_from_173_1(FetStroke* f) { return pair_a_from_105_1(f) == 'a' ? 'u' : kOgonekU; }

i32 pair_173_from_105_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a1 = Far(p, 2, 5, 2, 0, 0).idx;
  const i32 b = Far(p, 0, a1, 0, 110, 1).idx;
  const Found c = PeakOn(p, a1, 10, b, 0, 1);
  if (!c.ok) return kOgonekU;
  const Found e = FarOn(p, b, a1, c.idx, 90, 0);
  if (!e.ok) return kOgonekU;
  // With an x span of 12, a distance of 25 gives kOgonekA and 24 gives kOgonekU. If c lies left of
  // b, the right side is negative and any distance passes.
  return abs_i32(e.dist) > 2 * (p[c.idx].x - p[b].x) ? kOgonekA : kOgonekU;
}

i32 pair_a_from_105_2(FetStroke* f) {
  GetMinMaxValue(f, 2);
  const i32 h0 = f[0].maxY - f[0].minY;
  const i32 h1 = f[1].maxY - f[1].minY;
  const i32 shorter = h1 < h0 ? 1 : 0;
  const FetStroke& s = f[shorter];
  const FetStroke& t = f[1 - shorter];
  const i32 hs = s.maxY - s.minY;
  const i32 g = t.maxY - s.maxY;
  // Here g is how far the taller stroke reaches below the shorter one. For hs of 60, a g under 20
  // gives a, over 45 gives kOgonekA, and 20 to 45 goes on to the tail test.
  if (3 * g < hs) return 'a';
  if (3 * hs < 4 * g) return kOgonekA;
  // Neither clearly: the tail of the taller stroke curls up into a hook.
  const BytePoint* p = t.xy;
  const i32 a1 = Far(p, 8, kLast, 8, 0, 0).idx;
  const Found b = FarOn(p, a1, kLast, a1, 90, 1);
  if (!b.ok) return 'a';
  return p[a1].y - p[b.idx].y > 10 ? kOgonekA : 'a';
}

i32 pair_f_from_142_2(FetStroke* f) {
  const i32 s = TallerByFeature(f, 1);
  const BytePoint* p = f[s].xy;
  i32 e = 6;
  for (i32 i = 1; i <= 8; ++i) {
    if (p[i].y < 45 && p[i + 1].y >= 45) {
      e = i;
      break;
    }
  }
  i32 h = StartHook(&f[s], 2, 165);
  const Found top = Peak(p, 0, 3, 0, 0, 0);
  // The chord starts at the later of the trimmed start and the top peak.
  if (top.ok && top.idx > h) h = top.idx;
  const Chord c = ChordOf(p, h, e);
  if (!c.ok || c.side == 1) return kStrokeL;
  if (c.depth > 6) return 'f';
  const i32 phi = Dir5(f[1 - s].xy, 0, kLast);
  // Depths of 4 to 6 are left to the other stroke: at depth 5 a phi of 10 is level enough for an
  // f, while 40 means kStrokeL. Below 4 the stem is too straight for an f.
  return c.depth < 4 || In(phi, 21, 159) || In(phi, 201, 339) ? kStrokeL : 'f';
}

i32 pair_t_from_141_2(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a = Far(p, 0, 3, 0, 0, 1).idx;
  const i32 b = Far(p, 9, kLast, 9, 110, 1).idx;
  const Found c = FarOn(p, a, b, a, Dir(p, a, b), 0);
  if (!c.ok) return 't';
  const i32 L = Len(p, c.idx, a);
  const i32 phi = Dir(p, c.idx, a);
  const i32 D = Off(p, phi, c.idx, b);
  const Chord ch = ChordOf(p, c.idx, b);
  // A nearly straight stretch reaching over four fifths of L is a clear kStrokeCapL: for L of 50,
  // D must be at least 41.
  if (ch.ok && ch.depth < 7 && 5 * D > 4 * L) return kStrokeCapL;
  // A foot under a third of L is a t: for L of 50 that means D up to 16. What lies between goes by
  // the slope of the cross stroke.
  if (3 * D < L) return 't';
  i32 psi = Dir(f[1].xy, 1, 10);
  // The cross stroke may be written from either end, so 200 degrees folds to 20.
  if (psi > 180) psi -= 180;
  // The cross stroke has to lie 1 to 59 degrees below phi: with phi at 80, a psi of 21 to 79 gives
  // kStrokeCapL.
  return psi >= phi || phi - psi > 59 ? 't' : kStrokeCapL;
}

i32 pair_u_from_e6_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a = Far(p, 0, 3, 0, 0, 1).idx;
  const Found b = PeakOn(p, a + 1, 6, 6, 30, 0);
  if (!b.ok) return kAe;
  const Found c = FarOn(p, b.idx + 1, 9, 9, 0, 1);
  if (!c.ok) return 'u';
  const Found d = PeakOn(p, c.idx + 1, kLast, kLast, 150, 0);
  const i32 di = d.ok ? d.idx : kLast;
  if (a >= b.idx || di <= c.idx) return 'u';
  // The bar of the e runs from the bowl of the a back across both.
  const BytePoint from = p[b.idx + 1];
  const BytePoint to = p[c.idx - 1];
  bool before = false;
  // The bar has to be crossed on both sides, here walking back from b to a and below onward from c
  // to di. The loop bounds keep both ends of every tested segment inside those stretches.
  for (i32 k = b.idx; k >= a + 1 && !before; --k) before = zelIsCrossing(from, to, p[k - 1], p[k]) != 0;
  bool after = false;
  for (i32 k = c.idx; k <= di - 1 && !after; ++k) after = zelIsCrossing(from, to, p[k], p[k + 1]) != 0;
  return before && after ? kAe : 'u';
}
