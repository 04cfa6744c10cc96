// Shape rules between lone jamo and the symbols that look like them, read
// on the first stroke resampled to 24 points.
#include "core/geometry.h"
#include "core/resample.h"
#include "core/shape_measures.h"
#include "word/mix_pair.h"

namespace {

constexpr i32 kPoints = 24;
// Compatibility jamo, in order ㄴ ㅅ ㄱ ㄷ ㅣ ㅗ ㅡ ㅓ.
constexpr u16 kNieun = 0x3134;
constexpr u16 kSiot = 0x3145;
constexpr u16 kGiyeok = 0x3131;
constexpr u16 kDigeut = 0x3137;
constexpr u16 kI = 0x3163;
constexpr u16 kO = 0x3157;
constexpr u16 kEu = 0x3161;
constexpr u16 kEo = 0x3153;

struct Stroke24 {
  InkPoint q[kPoints];
};

// The point of q[first..last] farthest along the direction angle.
i32 Ext(const Stroke24& s, i32 first, i32 last, i32 angle, i32 largest) {
  u16 dist = 0;
  u16 index = static_cast<u16>(first);
  GetMaxDistSlope16(s.q, static_cast<u16>(first), static_cast<u16>(last), &s.q[first], static_cast<u16>(angle),
                    static_cast<i16>(largest), &dist, &index);
  return index;
}

// The point where a stretch bends farthest to one side; index and dist mean something only when
// found is true.
struct Bulge {
  bool found;
  i32 index;
  i32 dist;
};

Bulge BulgeOf(const Stroke24& s, i32 a, i32 b, i32 side) {
  u16 index = 0;
  u16 dist = 0;
  if (!zelGetMaxCurvePoint(s.q, a, b, side, &index, &dist)) return {false, 0, 0};
  return {true, index, dist};
}

// Side 1 counts positive, side 0 negative (or the other way when flip).
bool SignedBulge(const Stroke24& s, i32 a, i32 b, bool flip, i32* out) {
  // The positive side is tried first and wins when it has a bulge; the other side is then not
  // measured. With neither, out is 0 and the result false.
  const Bulge first = BulgeOf(s, a, b, flip ? 0 : 1);
  if (first.found) {
    *out = first.dist;
    return true;
  }
  const Bulge second = BulgeOf(s, a, b, flip ? 1 : 0);
  *out = -second.dist;
  return second.found;
}

i32 Dir(const Stroke24& s, i32 a, i32 b) { return newGetTwoPtAngle(s.q[a], s.q[b]); }

// The second half is measured with the sides flipped, so halves bowing to opposite sides get equal
// signs. Their sizes must then sum to more than 12: 7 and 6 make a tilde, 6 and 6 stay ㅡ.
u16 TildeOrEu(const Stroke24& s) {
  const i32 a = Ext(s, 0, 2, 90, 0);
  const i32 b = Ext(s, 21, 23, 90, 1);
  const i32 m = (a + b) / 2;
  i32 b1 = 0;
  i32 b2 = 0;
  if (!SignedBulge(s, a, m, false, &b1) || !SignedBulge(s, m, b, true, &b2)) return kEu;
  // A tilde's halves bow to opposite sides.
  if ((b1 > 0) != (b2 > 0)) return kEu;
  return (b1 < 0 ? -b1 : b1) + (b2 < 0 ? -b2 : b2) > 12 ? '~' : kEu;
}

// Adds the directions from the end to the corner and from the corner to the start: 170 + 150 = 320
// reads as ㄱ, 200 + 150 = 350 as a caret. Without a corner the passed code comes back, which
// changes nothing when it is the list's top.
u16 GiyeokOrCaret(const Stroke24& s, u16 passed) {
  const i32 a = Ext(s, 0, 8, 115, 0);
  const i32 b = Ext(s, 18, 23, 20, 0);
  const Bulge m = BulgeOf(s, a, b, 1);
  if (!m.found) return passed;
  return Dir(s, b, m.index) + Dir(s, m.index, a) < 330 ? kGiyeok : '^';
}

u16 Nieun(const Stroke24& s, u16 symbol) {
  const i32 a = Ext(s, 0, 2, 15, 1);
  const i32 b = Ext(s, 21, 23, 75, 1);
  const i32 angle = Dir(s, a, b);
  const Bulge m = BulgeOf(s, a, b, 0);
  // Against '<' the direction from start to end settles both extremes: from 305 up it is ㄴ, below
  // 206 it is '<' given a corner. Between them the first arm decides, '<' when its direction is
  // below 236.
  if (symbol == '<') {
    if (!m.found || angle >= 305) return kNieun;
    if (angle >= 206) return Dir(s, a, m.index) < 236 ? '<' : kNieun;
    return '<';
  }
  if (angle > 304) return kNieun;
  if (angle <= 289) return '(';
  if (!m.found) return kNieun;
  const Bulge left = BulgeOf(s, a, m.index, 0);
  const Bulge right = BulgeOf(s, m.index, b, 0);
  // Reached only for directions 290 to 304. It sums how far the two arms themselves bow, a
  // straight arm counting 0, since a round stroke bows there and a cornered one does not. Arms of
  // 8 and 7 make 15, in the middle band, where the direction from end to corner decides.
  const i32 depth = (left.found ? left.dist : 0) + (right.found ? right.dist : 0);
  if (depth < 13) return kNieun;
  if (depth < 21) return Dir(s, b, m.index) < 170 ? '(' : kNieun;
  return '(';
}

bool OneOf(u16 c, u16 a, u16 b) { return c == a || c == b; }

}  // namespace

// The rule is chosen by the list's top code, and the rival is the best code of the other kind. An
// answer of 0 leaves the list as it is.
u16 MIXPAIR_DecideLookalike(const RCCONTEXT* rc, const InkC* inkc, CvtData* cvt, const RCRESULT* list,
                            const u16* firsts, void*) {
  const u16 t = list->cand[0].code;
  const u16 f = list->cand[0].flags;
  const u16 symbol = firsts[kMixSymbol];
  const u16 jamo = firsts[kMixJamo];
  if (symbol == 0 || jamo == 0 || inkc->nStrokes != 1 || cvt == nullptr) return 0;
  // cvt is overwritten here and holds the 24-point form afterwards.
  if (!ResampleInk(rc, inkc, cvt, kPoints)) return 0;
  Stroke24 s;
  for (i32 k = 0; k < kPoints; ++k) {
    s.q[k] = {static_cast<i16>(cvt->strokes[0].points[k].x), static_cast<i16>(cvt->strokes[0].points[k].y)};
  }
  switch (t) {
    case kNieun: return OneOf(symbol, '<', '(') ? Nieun(s, symbol) : 0;
    case kSiot: {
      if (!OneOf(symbol, '<', '(') || !(f & 0x1)) return 0;
      const Bulge m = BulgeOf(s, Ext(s, 0, 2, 15, 1), Ext(s, 21, 23, 75, 1), 0);
      if (!m.found) return 0;
      const Bulge back = BulgeOf(s, m.index, Ext(s, 21, 23, 75, 1), 1);
      // A second bend to the other side of more than 4 keeps ㅅ; 4 or less gives the symbol.
      return back.found && back.dist > 4 ? 0 : symbol;
    }
    case '~': return jamo == kEu ? TildeOrEu(s) : 0;
    case kGiyeok:
      if (symbol == '^' && (f & 0x1)) return GiyeokOrCaret(s, t);
      if (OneOf(symbol, ')', '>') && (f & 0x2)) {
        const Bulge m = BulgeOf(s, 0, kPoints - 1, 1);
        if (!m.found || Dir(s, m.index, 0) > 180 || Dir(s, 0, kPoints - 1) > 280) return 0;
        return symbol;
      }
      return 0;
    case '<': {
      if (jamo != kDigeut) return 0;
      const i32 a = Ext(s, 0, 2, 0, 1);
      const i32 b = Ext(s, 20, 23, 0, 0);
      const Bulge m = BulgeOf(s, a, b, 0);
      if (!m.found) return kDigeut;
      i32 b1 = 0;
      i32 b2 = 0;
      // The results can be ignored because a missing bulge leaves 0. Opposite bends cancel out: 3
      // + 2 = 5 gives ㄷ, 6 - 3 = 3 stays '<'.
      SignedBulge(s, a, m.index, true, &b1);
      SignedBulge(s, m.index, b, true, &b2);
      return b1 + b2 > 4 ? kDigeut : '<';
    }
    case kI: {
      if (!OneOf(symbol, '(', '<')) return 0;
      const i32 a = Ext(s, 0, 2, 0, 1);
      const i32 b = Ext(s, 20, 23, 0, 0);
      const i32 length = newGetPointDist(s.q[a], s.q[b]);
      const Bulge m = BulgeOf(s, a, b, 0);
      // The bulge must reach two fifths of the end-to-end distance, 20 for a length of 50. Length
      // 0 is refused first, as any bulge would pass against it.
      if (!m.found || length == 0 || m.dist * 5 < 2 * length) return 0;
      return symbol;
    }
    case kO: {
      if (!OneOf(symbol, '(', '<')) return 0;
      const i32 a = Ext(s, 0, 2, 15, 1);
      const i32 b = Ext(s, 21, 23, 75, 1);
      const Bulge m = BulgeOf(s, a, b, 0);
      if (!m.found) return 0;
      const i32 angle = Dir(s, b, m.index);
      if (angle > 194) return 0;
      // A bend back before the corner matters only for directions 161 to 194, where more than 6
      // keeps ㅗ; at 160 or less the symbol wins regardless.
      const Bulge inner = BulgeOf(s, a, m.index, 1);
      if (angle > 160 && inner.found && inner.dist > 6) return 0;
      return symbol;
    }
    case kEu: {
      if (symbol == '~') return TildeOrEu(s);
      if (symbol != '^' || !(f & 0x1)) return 0;
      const i32 a = Ext(s, 0, 5, 115, 0);
      const i32 b = Ext(s, 20, 23, 75, 1);
      const i32 length = newGetPointDist(s.q[a], s.q[b]);
      const Bulge m = BulgeOf(s, a, b, 1);
      // A bulge under a third of the length is too flat for a caret: length 60 needs at least 20.
      if (length == 0 || !m.found || m.dist * 3 < length) return 0;
      return GiyeokOrCaret(s, t);
    }
    case kEo:
      if (symbol != '^' || !(f & 0x1)) return 0;
      return GiyeokOrCaret(s, t) == kGiyeok ? kEo : '^';
    default: return 0;
  }
}
