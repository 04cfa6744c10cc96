// Moves the boundaries of a vowel hypothesis off the connecting stroke where
// a consonant and the vowel are written in one stroke. Reads the sampled
// record; every point read outside it counts as an untyped point at 0,0.
#include "hangul/ligature.h"
#include "hangul/jaso_stages.h"

#include <cstdlib>

#include "hangul/prep.h"

namespace {

const PREPDATA& S() { return _udSampling; }
bool In(i32 i) { return i >= 0 && i < S().nPoints && i < kPrepMaxPoints; }
i32 T(i32 i) { return In(i) ? S().pointType[i] : 0; }
i32 X(i32 i) { return In(i) ? S().xy[i][0] : 0; }
i32 Y(i32 i) { return In(i) ? S().xy[i][1] : 0; }
i32 Ss(i32 s) { return s >= 0 && s <= kPrepMaxStrokes ? S().strokeStart[s] : 0; }
// The piece from i to i + 1, with y growing downward.
i32 Dx(i32 i) { return X(i) - X(i + 1); }
i32 Dy(i32 i) { return Y(i) - Y(i + 1); }
bool Descends(i32 i) { return Y(i + 1) > Y(i); }
bool Rises(i32 i) { return Y(i + 1) < Y(i); }
bool Steep(i32 i) { return std::abs(Dy(i)) >= 2 * std::abs(Dx(i)); }
u8 B(i32 v) { return static_cast<u8>(v); }
bool LastStrokeOfInk(const JUNGCAND* j) { return j->lastStroke + 1 == S().nStrokes; }

// The y the final-side search aims at: the ink's last point, or the higher of
// the last two when the vowel's end lies below the second-last.
i32 TargetY(i32 q) {
  const i32 last = S().nPoints - 1;
  const i32 t = Y(last);
  if (Y(q) > Y(last - 1)) return Y(last - 1) < t ? Y(last - 1) : t;
  return t;
}

// Going back from `from` to `stop`: the first point above t when it is about
// as near as the nearest seen so far, else the nearest.
i32 NearestY(i32 from, i32 stop, i32 t) {
  i32 b = -1;
  for (i32 k = from; k >= stop; --k) {
    const i32 d = std::abs(Y(k) - t);
    if (Y(k) < t) return (b < 0 || d <= std::abs(Y(b) - t) + 3) ? k : b;
    if (b < 0 || d < std::abs(Y(b) - t)) b = k;
  }
  return b;
}

// A final written on from the vowel starts no lower than the top of the rest
// of its ink: a walk from the vowel's end q that ended at js in the lowest
// quarter of the final went on down the final's first side (the left of ㅇ,
// the first stroke of ㅅ) and gives those points back. Only a final that
// lies below the vowel's end is read so.
constexpr i32 kTopSlack = 2;

i32 BackToFinalTop(i32 q, i32 js) {
  i32 top = Y(js), bottom = Y(js);
  for (i32 k = js + 1; k < S().nPoints && k < kPrepMaxPoints; ++k) {
    top = Y(k) < top ? Y(k) : top;
    bottom = Y(k) > bottom ? Y(k) : bottom;
  }
  if (top <= Y(q) || 4 * (Y(js) - top) <= 3 * (bottom - top)) return js;
  for (i32 k = q + 1; k < js; ++k) {
    if (Y(k) + kTopSlack >= top) return k;
  }
  return js;
}

}  // namespace

void LIGAT_CheckLigartureCJTypeOO(JUNGCAND* j) {
  const i32 p = j->firstPoint;
  const i32 e0 = Ss(j->firstStroke + 1);
  if (T(p) != kPieceVertical) return;
  i32 q = p + 1;
  while (q < e0 && T(q) == kPieceVertical) ++q;
  if (q - p > 3) j->firstPoint = B(q - 3);
}

void LIGAT_CheckLigartureCJTypeII(JUNGCAND* j) {
  const i32 p = j->firstPoint;
  const i32 s0 = Ss(j->firstStroke);
  for (i32 i = p - 1; i > s0; --i) {
    if (T(i) == kPieceVertical) {
      if (i + 3 <= p) j->choEnd = B(i + 3);
      return;
    }
    if (T(i) != kPieceNone && (!Rises(i) || std::abs(Dy(i)) < std::abs(Dx(i)))) {
      j->choEnd = B(i + 1);
      return;
    }
  }
}

void LIGAT_CheckLigartureCJTypeEO(JUNGCAND* j) {
  const i32 p = j->firstPoint;
  const i32 s0 = Ss(j->firstStroke);
  const i32 e0 = Ss(j->firstStroke + 1);
  j->choEnd = B(p);
  i32 run = 0;
  if (T(p) == kPieceHorizontal && p < e0) {
    while (p + run < e0 && T(p + run) == kPieceHorizontal) ++run;
  }
  if (T(p - 1) == kPieceHorizontal) return;
  if (run > 3 && std::abs(Dx(p)) < 2 * std::abs(Dy(p))) j->firstPoint = B(p + run - 3);
  if (T(p - 1) != kPieceNone || !Rises(p - 1) || !Steep(p - 1)) return;
  i32 r = p - 2;
  if (T(r) == kPieceNone) {
    r = p - 3;
    while (r >= s0 && T(r) == kPieceNone) --r;
    if (r < s0) return;
  }
  if (r > s0 && T(r) == kPieceVertical && Rises(r + 1) && Steep(r + 1) && X(r) <= X(j->firstPoint))
    j->choEnd = B(r + 1);
}

void LIGAT_CheckLigartureCJTypeUU(JUNGCAND* j) {
  const i32 p = j->firstPoint;
  const i32 s0 = Ss(j->firstStroke);
  i32 i = p - 1;
  if (Descends(p - 1) && X(p - 1) - X(p) <= Y(p) - Y(p - 1) && T(p - 1) != kPieceHorizontal && p - 1 > s0) {
    i32 steps = 0;
    for (i32 k = p - 2; k >= s0 && T(k) != kPieceHorizontal; --k) ++steps;
    if (steps > 3) i = p - 3;
  }
  for (; i >= s0; --i) {
    if (T(i) == kPieceHorizontal) {
      const i32 capped = i + 3 < p - 1 ? i + 3 : p - 1;
      j->choEnd = B(T(i + 1) != kPieceNone ? i + 2 : capped);
      return;
    }
    if (T(i) == kPieceNone) continue;
    if (!Descends(i) || X(i) - X(i + 1) <= Y(i + 1) - Y(i)) {
      j->choEnd = B(i + 1);
      return;
    }
  }
}

void LIGAT_CheckLigartureJJTypeEU(JUNGCAND* j) {
  const i32 q = j->lastPoint;
  const i32 e = Ss(j->lastStroke + 1) - 1;
  if (!(q < e && T(q) != kPieceHorizontal && Descends(q))) {
    j->jongStart = B(q);
    return;
  }
  i32 i = q;
  while (i < e && T(i) != kPieceHorizontal && Descends(i) && std::abs(Dy(i) + 1) < std::abs(Dx(i) + 1)) ++i;
  j->jongStart = B(BackToFinalTop(q, i));
}

void LIGAT_CheckLigartureJJTypeAA(JUNGCAND* j) {
  const i32 q = j->lastPoint;
  const i32 e = Ss(j->lastStroke + 1) - 1;
  if (q < e && T(q) != kPieceHorizontal && Descends(q)) {
    i32 i = q;
    while (i < e && T(i) != kPieceHorizontal && Descends(i) && std::abs(Dy(i) + 1) < 3 * std::abs(Dx(i) + 1)) ++i;
    if (i == q && T(q) != kPieceHorizontal) return;  // a steep first piece
    if (i < e)
      j->jongStart = B(i);
    else if (e - q > 2)
      j->jongStart = B(e - 2);
  }
  if (!LastStrokeOfInk(j)) return;
  const i32 js = j->jongStart;
  const i32 last = S().nPoints - 1;
  bool flat = true;
  for (i32 k = js; k < last; ++k) flat = flat && T(k) == kPieceHorizontal;
  if (flat) {
    j->jongStart = B(js - 1 > q ? js - 1 : q);
    return;
  }
  const i32 t = TargetY(q);
  if (Y(js) <= t) return;
  const i32 r = NearestY(js - 1, Ss(j->lastStroke), t);
  if (r > q) j->jongStart = B(r);
}

void LIGAT_CheckLigartureJJTypeII(JUNGCAND* j) {
  const i32 q = j->lastPoint;
  const i32 s = Ss(j->lastStroke);
  const i32 end = Ss(j->lastStroke + 1);
  const i32 last = S().nPoints - 1;
  if (LastStrokeOfInk(j) && Y(last) < Y(q) && !(5 * Y(q) < 288 && Rises(q))) {
    if (q - 1 <= s) return;
    const i32 r = NearestY(q - 1, s, TargetY(q));
    if (r < 0) return;
    j->lastPoint = B(r);
    j->jongStart = B(r);
    return;
  }
  // The way on to the final: flat pieces going down; level ones going left
  // too when the final turns sharply where the way ends (back right along
  // its bar, or down its stem), not round as ㅇ's top does.
  const auto flatDown = [](i32 i, bool level) {
    return T(i) != kPieceHorizontal && (Descends(i) || (level && !Rises(i) && X(i + 1) < X(i))) &&
           std::abs(Dx(i)) > std::abs(Dy(i));
  };
  const auto walk = [&](bool level) {
    i32 k = q;
    if (q < end - 3 && flatDown(q, level)) {
      k = q + 1;
      while (k < end - 3 && flatDown(k, level)) ++k;
    }
    return k;
  };
  const auto turnsSharply = [](i32 i) {
    return (X(i + 1) > X(i) && std::abs(Dx(i)) > std::abs(Dy(i))) ||
           (Descends(i) && std::abs(Dy(i)) >= 2 * std::abs(Dx(i)));
  };
  i32 js = walk(true);
  if (!turnsSharply(js)) js = walk(false);
  j->jongStart = B(BackToFinalTop(q, js));
  if (q - 1 <= s) return;
  i32 r = q - 1;
  while (r > s && Descends(r) && std::abs(Dx(r)) > std::abs(Dy(r))) --r;
  if (T(r) == kPieceVertical) j->lastPoint = B(r + 1);
}

void LIGAT_RemoveLigarture(JUNGCAND* j) {
  if (!j) return;
  const u16 old = j->jung;
  const u16 v = static_cast<u16>(old & ~0xFu);
  j->jung = v;
  if (j->firstPoint == j->choEnd) {
    if (v >= 0x260 && v <= 0x360)
      LIGAT_CheckLigartureCJTypeUU(j);
    else if (v >= 0x180 && v <= 0x240)
      LIGAT_CheckLigartureCJTypeOO(j);
    else if (v >= 0xC0 && v <= 0x160)
      LIGAT_CheckLigartureCJTypeEO(j);
    else if ((v >= 0x40 && v <= 0xA0) || v == 0x380)
      LIGAT_CheckLigartureCJTypeII(j);
  }
  if (j->lastPoint == j->jongStart) {
    if (v == 0x40 || v == 0x80 || v == 0x1A0)
      LIGAT_CheckLigartureJJTypeAA(j);
    else if (v == 0x180 || v == 0x340 || v == 0x240)
      LIGAT_CheckLigartureJJTypeEU(j);
    else
      LIGAT_CheckLigartureJJTypeII(j);
  }
  j->jung = old;
}
