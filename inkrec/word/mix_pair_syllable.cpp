// Syllables against the lone jamo they can be read as in a mixed line
// (능 or 긍 against ㅎ, 러 against ㄺ, 로 and 근 against ㄹ), measured on the
// syllable recogniser's sampled points split at its best vowel hypothesis.
#include "core/geometry.h"
#include "core/shape_measures.h"
#include "hangul/jung_cand_info.h"
#include "word/mix_pair.h"

namespace {

constexpr u16 kRieul = 0x3139;
constexpr u16 kRieulGiyeok = 0x313A;
constexpr u16 kHieut = 0x314E;
constexpr u16 kNeung = 0xB2A5;
// Precomposed syllables follow from the Unicode formula: 능 is 0xAC00 + (2 * 21 + 18) * 28 + 21 =
// 0xB2A5.
constexpr u16 kGeung = 0xAE0D;
constexpr u16 kReo = 0xB7EC;
constexpr u16 kRo = 0xB85C;
constexpr u16 kGeun = 0xADFC;

struct Bulge {
  bool found;
  i32 index;
  i32 dist;
};

// The sampled points with the initial, vowel and final ranges of the best
// hypothesis: [choFirst, choLast], [vFirst, vLast], [jongFirst, last].
struct Parts {
  // Borrowed from the recogniser's sampling, so a Parts must not outlive it.
  const BytePoint* p;
  const PREPDATA* rec;
  i32 choLast, vFirst, vLast, jongFirst, last;

  // The initial starts at point 0, so its count is its last index plus one.
  i32 Cho() const { return choLast + 1; }
  i32 V() const { return vLast - vFirst + 1; }

  i32 Ext(i32 a, i32 b, i32 angle, i32 largest) const {
    u16 dist = 0;
    u8 index = static_cast<u8>(a);
    GetMaxDistSlope(p, static_cast<u8>(a), static_cast<u8>(b), &p[a], static_cast<u16>(angle),
                    static_cast<i16>(largest), &dist, &index);
    return index;
  }
  Bulge BulgeOf(i32 a, i32 b, i32 side) const {
    u16 index = 0;
    u16 dist = 0;
    if (!zelGetMaxCurvePointB(p, a, b, side, &index, &dist)) return {false, 0, 0};
    return {true, index, dist};
  }
  // Side 1 counts positive, side 0 negative, neither 0.
  i32 Signed(i32 a, i32 b) const {
    const Bulge up = BulgeOf(a, b, 1);
    if (up.found) return up.dist;
    const Bulge down = BulgeOf(a, b, 0);
    return down.found ? -down.dist : 0;
  }
  i32 Dir(i32 a, i32 b) const { return newGetTwoPtAngleB(p[a], p[b]); }
  i32 Dist(i32 a, i32 b) const { return newGetPointDistB(p[a], p[b]); }
  i32 Cw(i32 a, i32 m, i32 b) const { return zelRecClockwiseB(p[a], p[m], p[b]); }
  InkRect Box(i32 a, i32 b) const {
    InkRect r;
    // Ranges here include b, while the helper is given the end one past it.
    PREP_GetBoundingRectangleB(p, a, b + 1, &r);
    return r;
  }
};

i32 LargerSide(const InkRect& r) {
  const i32 w = r.right + 1 - r.left;
  const i32 h = r.bottom + 1 - r.top;
  return w > h ? w : h;
}

// Writes out only on success. It checks the initial and vowel ranges but not the start of the
// final, which GeunOrRieul tests for itself.
bool Split(const JUNGCANDINFO* info, Parts* out) {
  if (info == nullptr || info->sampling == nullptr) return false;
  const PREPDATA* rec = info->sampling;
  const JUNGCAND& j = info->best;
  const i32 n = rec->nPoints;
  if (n < 1 || n > kPrepMaxPoints) return false;
  // A hypothesis that does not fit the points says nothing.
  if (j.choEnd >= n || j.firstPoint > j.lastPoint || j.lastPoint >= n) return false;
  *out = {reinterpret_cast<const BytePoint*>(rec->xy), rec, j.choEnd, j.firstPoint, j.lastPoint, j.jongStart, n - 1};
  return true;
}

// Looks for the corner of a ㄴ in the initial, between a point of its first half and one of its
// second. The bulge is taken in percent of the whole writing's larger side. With a side of 60, a
// bulge of 7 gives 11 and 능, 4 gives 6 and ㅎ, and 5 gives 8, which is left undecided.
u16 NeungOrHieut(const Parts& s) {
  const i32 c = s.Cho();
  if (c <= 2) return 0;
  const i32 a = s.Ext(0, c / 2, 30, 1);
  const i32 b = s.Ext(c / 2, c - 1, 70, 1);
  const Bulge m = s.BulgeOf(a, b, 0);
  if (!m.found || s.Dir(b, m.index) < 165) return kHieut;
  const i32 r = m.dist * 100 / LargerSide(s.Box(0, s.last));
  if (r > 10) return kNeung;
  return r < 8 ? kHieut : 0;
}

// The same idea for the corner of a ㄱ, which bends to the other side, hence side 1 and the
// opposite angle test.
u16 GeungOrHieut(const Parts& s) {
  const i32 c = s.Cho();
  if (c <= 2) return 0;
  const i32 a = s.Ext(0, c / 2, 70, 0);
  const i32 b = s.Ext(c / 2, c - 1, 30, 0);
  const Bulge m = s.BulgeOf(a, b, 1);
  if (!m.found || s.Dir(b, m.index) > 140) return kHieut;
  const i32 v = s.V();
  const i32 e = s.Ext(s.vFirst, s.vFirst + v / 2, 110, 0);
  const i32 g = s.Ext(s.vFirst + v / 2, s.vLast, 110, 1);
  const i32 z = LargerSide(s.Box(0, s.last));
  // e and g are the two ends of the vowel stroke; a corner standing too little off the line
  // between them, for the size of the writing, speaks for ㅎ.
  if (5 * s.Cw(e, m.index, g) < z * s.Dist(e, g)) return kHieut;
  // With z = 60 a bulge of 13 or more is 긍, 6 to 12 stays undecided and 5 or less is ㅎ.
  if (z < 5 * m.dist) return kGeung;
  return z <= 10 * m.dist ? 0 : kHieut;
}

u16 ReoOrRieulGiyeok(const Parts& s) {
  const i32 v = s.V();
  // The search for e leaves out both end points of the vowel, so it needs at least three. As e
  // then lies past vFirst, the range for g is never empty.
  if (v < 3) return 0;
  const i32 e = s.Ext(s.vFirst + 1, s.vLast - 1, 135, 1);
  const i32 g = s.Ext(s.vFirst, e - 1, 90, 0);
  const InkRect cho = s.Box(0, s.choLast);
  const i32 y = s.p[g].y;
  // Compares the height of the vowel's point g with the initial's box. With top 0 and bottom 100,
  // y above 55 is 러 and y below 25 is ㄺ; the band between is settled by the bulge from g to e.
  if (20 * y > 9 * cho.top + 11 * cho.bottom) return kReo;
  if (cho.bottom + 3 * cho.top > 4 * y) return kRieulGiyeok;
  const Bulge m = s.BulgeOf(g, e, 0);
  if (!m.found) return kRieulGiyeok;
  const InkRect vb = s.Box(s.vFirst, s.vLast);
  i32 half = ((vb.right - vb.left) + (vb.bottom - vb.top)) / 2;
  if (half < 1) half = 1;
  return 25 * m.dist > half ? kReo : 0;
}

// May put 로 first itself; always answers ㄹ.
u16 RoOrRieul(const RCCONTEXT* rc, const Parts& s, RCRESULT* list) {
  const Bulge m = s.BulgeOf(s.vFirst, s.vLast, 0);
  if (!m.found) return kRieul;
  const i32 w = LargerSide(s.Box(s.vFirst, s.vLast));
  // The bends of the vowel's two halves are added with their signs and must exceed a tenth of its
  // larger side: for w = 50 a sum of 6 puts 로 first, 5 does not.
  if (10 * (s.Signed(s.vFirst, m.index) + s.Signed(m.index, s.vLast)) > w) {
    MakeFirstCand(list, kRo, rc->nCand);
    // ㄹ was the top on entry, so the caller takes this as no further move and leaves 로 in front; 0
    // would send it on to the symbol rules.
    return kRieul;
  }
  const i32 e = s.Ext(0, s.Cho() / 2, 120, 1);
  const Bulge k = s.BulgeOf(e, s.choLast, 0);
  if (k.found) {
    const i32 d = s.Dist(m.index, k.index);
    if (50 * d >= 19 * w && 4 * d > 5 * w) MakeFirstCand(list, kRo, rc->nCand);
  }
  return kRieul;
}

u16 GeunOrRieul(const Parts& s) {
  // An absent or misplaced final gives no box to measure, so there is no answer.
  if (s.jongFirst > s.last || s.jongFirst < 0) return 0;
  const i32 z = LargerSide(s.Box(0, s.last));
  const InkRect cho = s.Box(0, s.choLast);
  const InkRect vb = s.Box(s.vFirst, s.vLast);
  const InkRect jong = s.Box(s.jongFirst, s.last);
  // The step from the initial to the final plus the vowel's width. With z = 50, 21 or more is 근
  // and a negative value is ㄹ; 0 to 20 goes on to the stroke tests.
  const i32 g = jong.left - cho.right + (vb.right - vb.left);
  if (5 * g > 2 * z) return kGeun;
  if (g < 0) return kRieul;
  const i32 v = s.V();
  const i32 e = s.Ext(s.vFirst, s.vFirst + v / 2, 90, 0);
  const i32 h = s.Ext(s.vFirst + v / 2, s.vLast, 90, 1);
  const i32 q = s.Dist(e, h) * z;
  const i32 strokes = s.rec->nStrokes;
  // Also guards the read of strokeStart[1] below.
  if (strokes < 2) return 0;
  // The final is tested only when it is exactly the last stroke, so that k is not taken from a
  // stroke shared with the vowel.
  if (s.jongFirst == s.rec->strokeStart[strokes - 1]) {
    const i32 k = s.Ext(s.jongFirst, s.jongFirst + (s.last - s.jongFirst + 1) / 2, 20, 1);
    if (5 * s.Cw(h, k, e) > q) return kGeun;
  }
  // Likewise the vowel must begin with the second stroke, which makes the initial the whole first
  // stroke.
  if (s.vFirst != s.rec->strokeStart[1]) return 0;
  const i32 c = s.Cho();
  const i32 i = s.Ext(c / 2, c - 1, 0, 0);
  // The vowel's ends swap places against the test above, because i comes from the initial and k
  // from the final.
  return 5 * s.Cw(e, i, h) > q ? kGeun : 0;
}

}  // namespace

u16 MIXPAIR_DecideSyllableLookalike(const RCCONTEXT* rc, const InkC* inkc, RCRESULT* list, const u16* firsts,
                                    const void* jungInfo) {
  Parts s;
  // Without a usable split the answer is 0, and the caller goes on to the symbol rules.
  if (!Split(static_cast<const JUNGCANDINFO*>(jungInfo), &s)) return 0;
  const u16 t = list->cand[0].code;
  const u16 jamo = firsts[kMixJamo];
  const u16 syllable = firsts[kMixSyllable];
  const i32 n = inkc->nStrokes;
  if (n <= 3 && ((t == kHieut && syllable == kNeung) || (t == kNeung && jamo == kHieut))) return NeungOrHieut(s);
  if (n <= 3 && ((t == kHieut && syllable == kGeung) || (t == kGeung && jamo == kHieut))) return GeungOrHieut(s);
  if (n <= 4 && ((t == kRieulGiyeok && syllable == kReo) || (t == kReo && jamo == kRieulGiyeok))) {
    return ReoOrRieulGiyeok(s);
  }
  // Unlike the other pairs this one works in one direction only: a list already led by 로 is left
  // alone.
  if (n <= 2 && t == kRieul && syllable == kRo) return RoOrRieul(rc, s, list);
  if (n <= 3 && ((t == kRieul && syllable == kGeun) || (t == kGeun && jamo == kRieul))) return GeunOrRieul(s);
  return 0;
}
