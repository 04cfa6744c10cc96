// ш, т and ж written as one zigzag stroke: the turning points are found on
// the feature points, refined on the ink as written, and the letters told
// apart by how the arms between them bow and how far they reach.
#include "disambig/cyrillic_pair.h"
#include "disambig/ink_points.h"

namespace {

constexpr i32 kNoMin = 32767;

// The smallest orientation value over k = a..b, kNoMin when the run is empty.
template <class Cw>
i32 MinOver(i32 a, i32 b, Cw cw) {
  i32 m = kNoMin;
  for (i32 k = a; k <= b; ++k) {
    const i32 v = cw(k);
    if (v < m) m = v;
  }
  return m;
}

// How far the ink between a and b bows on side 0, negative when it bows on
// side 1 instead.
i32 Lean(const InkPoint* p, i32 a, i32 b) {
  const Found f = Bow16(p, a, b, 0);
  if (f.ok) return f.dist;
  const Found g = Bow16(p, a, b, 1);
  return g.ok ? -g.dist : 0;
}

// The turning points on the ink, and what the ж tests measure from them:
// r, the rightmost ink point between the fourth and fifth turns, and the
// orientation of r against the middle arm (o[2] -> o[3]); the farthest
// reach of the first arm l and its orientation against the same arm.
struct Arms {
  const InkPoint* p;
  i32 o[6];
  i32 r, rcw;
  i32 l, lcw;
};

bool LoadArms(const InkC* ink, const CvtData* d, FetStroke* f, Arms* a) {
  if (!GetZigzagTurns(ink, d, f, a->o)) return false;
  const InkPoint* p = LoadFirstInk(ink, d).p;
  const i32* o = a->o;
  a->p = p;
  a->r = Ext16(p, o[3] + 1, o[4], 90, 1, o[4]);
  a->rcw = Cw16(p, o[2], a->r, o[3]);
  a->l = Ext16(p, o[1], o[2] - 1, 90, 0, o[1]);
  a->lcw = Cw16(p, o[2], o[3], a->l);
  return true;
}

// Both outer arms bow the way a ж's do.
bool OuterArmsBow(const Arms& a) { return Bow16(a.p, a.o[0], a.o[1], 1).ok && Bow16(a.p, a.o[4], a.o[5], 0).ok; }

// 100 x the least orientation against the middle arm over a..b, relative to
// div: how far the last arm (flip false) or the first (flip true) reaches.
i32 Reach(const Arms& a, i32 from, i32 to, i32 div, bool flip) {
  const InkPoint* p = a.p;
  const i32* o = a.o;
  return 100 * MinOver(from, to, [&](i32 k) { return flip ? Cw16(p, o[2], o[3], k) : Cw16(p, o[2], k, o[3]); }) / div;
}

}  // namespace

i32 GetZigzagTurns(const InkC* ink, const CvtData* d, FetStroke* f, i32 out[6]) {
  const FirstInk I = LoadFirstInk(ink, d);
  if (!I.ok) return 0;
  const BytePoint* p = f[0].xy;
  const i32 a = Ext(p, 0, 2, 170, 1);
  const i32 b = Ext(p, a + 1, a + 3, 150, 0);
  const i32 c = Ext(p, b + 1, b + 3, 150, 1);
  const i32 e4 = Ext(p, c + 1, c + 3, 150, 0);
  if (e4 == 11) return 0;
  const i32 e = FirstHighest(p, 9, 11);
  const i32 g = Ext(p, e - 3, e - 1, 150, 1);
  if (g <= e4) return 0;
  const i32* s = I.src;
  const InkPoint* q = I.p;
  out[0] = Ext16(q, 0, s[a + 1], 30, 1, 0);
  out[1] = Ext16(q, s[b - 1], s[b + 1], 150, 0, s[b - 1]);
  out[2] = Ext16(q, s[c - 1], s[c + 1], 150, 1, s[c - 1]);
  out[3] = Ext16(q, s[e4 - 1], s[e4 + 1], 150, 0, s[e4 - 1]);
  out[4] = Ext16(q, s[g - 1], s[g + 1], 150, 1, s[g - 1]);
  out[5] = Ext16(q, s[e - 1], s[11], 0, 1, s[e - 1]);
  return 1;
}

i32 pair_0448_from_0442(const InkC* ink, const CvtData* d, FetStroke* f, i32 def) {
  i32 o[6];
  if (!GetZigzagTurns(ink, d, f, o)) return def;
  const InkPoint* p = LoadFirstInk(ink, d).p;
  i32 s0 = 0;
  i32 s1 = 0;
  for (i32 k = 0; k < 5; ++k) {
    s0 += Depth(Bow16(p, o[k], o[k + 1], 0));
    s1 += Depth(Bow16(p, o[k], o[k + 1], 1));
  }
  return s1 < s0 ? 0x0448 : 0x0442;
}

i32 pair_0448_from_0436(const InkC* ink, const CvtData* d, FetStroke* f, i32 def) {
  Arms a;
  if (!LoadArms(ink, d, f, &a)) return def;
  if (!OuterArmsBow(a)) return 0x0448;
  if (a.rcw < 1 || a.lcw == 0) return 0x0436;
  const i32* o = a.o;
  const i32 r1 = Reach(a, a.r + 1, o[5], a.rcw, false);
  const i32 r2 = Reach(a, o[0], a.l - 1, a.lcw, true);
  if (r1 + r2 > 169) return 0x0448;
  if (r1 + r2 < 120) return 0x0436;
  const Found fm = Bow16(a.p, (o[1] + o[2]) / 2, o[2], 0);
  const Found fn = Bow16(a.p, o[0], (o[0] + o[1]) / 2, 1);
  const i32 m = fm.ok ? fm.idx : o[2];
  const i32 n = fn.ok ? fn.idx : o[0];
  const i32 size = d->box.size;
  if (size == 0) return def;
  const i32 v = 100 * (Lean(a.p, n, o[1]) + Lean(a.p, o[1], m)) / size;
  return v < 1 || (v < 4 && r1 <= 57) ? 0x0436 : 0x0448;
}

i32 pair_0442_from_0436(const InkC* ink, const CvtData* d, FetStroke* f, i32 def) {
  Arms a;
  if (!LoadArms(ink, d, f, &a)) return def;
  if (!OuterArmsBow(a)) return 0x0442;
  if (a.rcw == 0) return 0x0436;
  const i32* o = a.o;
  const i32 reach = Reach(a, o[4] + 1, o[5], a.rcw, false);
  if (reach < 70) return 0x0436;
  if (reach > 100) return 0x0442;
  if (a.lcw == 0 || Reach(a, o[0], o[1] - 1, a.lcw, true) <= 39) return 0x0436;
  const Found fm = Bow16(a.p, o[3], (o[3] + o[4]) / 2, 1);
  const Found tail = Bow16(a.p, fm.ok ? fm.idx : o[3], o[4], 1);
  if (!tail.ok) return def;
  return 25 * tail.dist >= d->box.size ? 0x0442 : def;
}
