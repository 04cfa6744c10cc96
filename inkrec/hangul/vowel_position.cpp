// Where a vowel hypothesis sits against its consonants, and whether its
// runs have the vowel's shape, all in the 72 x 72 frame.
#include "hangul/vowel_codes.h"
#include "hangul/vowel_record.h"

namespace {

using namespace vowel;

bool StartsStroke(const HVSEGMENT& c) { return c.first == Start(c.stroke); }
i32 MidX(const InkRect& r) { return (r.left + r.right) / 2; }

// A vertical stem of ㅏ ㅑ ㅣ right of the initial's middle; `stem` is the
// chain's vertical run and `runs` the chain length that asks for the
// stroke-start tests.
bool VerticalStemBeside(const InkRect& C, const HVSEGMENT* chain, i16 n, const HVSEGMENT& stem, i16 runs) {
  const HVSEGMENT &c0 = Node(chain, n, 0), &c1 = Node(chain, n, 1);
  if (!(Y(c0.first) < C.bottom && MinX(stem) >= MidX(C))) return false;
  if (n != runs) return true;
  return StartsStroke(c0) && c0.last - c0.first >= 2 && c1.first == c0.last && Y(c0.first) <= C.top;
}

bool IsHorizontalVowelOfO(u16 v) { return v >= kJungO && v <= kJungYo; }

// A short bar of ㅓ drawn from inside a tall initial.
bool EoBarTooLow(const HVSEGMENT* chain, i16 n, const InkRect& C) {
  const HVSEGMENT &c0 = Node(chain, n, 0), &c1 = Node(chain, n, 1);
  if (c0.stroke != c1.stroke) return false;
  const i32 d = c0.last - c0.first;
  if (d < 3 && X(c0.first) - X(c0.last) <= 4 * (Y(c0.first) - Y(c0.last)) && C.top > Y(c0.first) + 5) return true;
  return d == 1 && C.top > Y(c0.first) + 10;
}

// A "stem" that the pen draws on from the bar's right end, running left more
// than down: the way into a final joined to ㅡ, not the stem of ㅜ.
bool RunsOnFromBarEnd(const HVSEGMENT& bar, const HVSEGMENT& stem) {
  return stem.stroke == bar.stroke && stem.first == bar.last &&
         X(stem.first) - X(stem.last) > Y(stem.last) - Y(stem.first);
}

// The box of a final written on in the vowel's stroke, without the run by
// which the pen goes down and left from the vowel's end to where the final
// begins: that run is the vowel's, and would lift the final's top up to the
// vowel's last bar.
InkRect JoinedFinalBox(const InkRect& J, const HVSEGMENT& cL) {
  const i32 last = End(cL.stroke) - 1;
  if (cL.last + 1 >= last) return J;
  i32 p = cL.last;
  while (p < last && Y(p + 1) > Y(p) && X(p + 1) <= X(p)) ++p;
  return p == cL.last ? J : Box(p, Points());
}

// ㅏ's bar runs right from its stem, past the stem's middle; one that stops
// short of it is the bar of ㅓ written after its stem.
bool BarReachesRight(const HVSEGMENT& bar, const HVSEGMENT& stem) {
  constexpr i32 kReach = 4;
  return MaxX(bar) >= (X(stem.first) + X(stem.last)) / 2 + kReach;
}

}  // namespace

bool SRCH_CheckIIStart(i32 p) { return X(p) > 18 && Y(p) <= 35; }
bool SRCH_CheckLongVertEnd(i32 p) { return X(p) >= 18 && Y(p) > 9; }
bool SRCH_CheckLongHorizStart(i32 p) { return X(p) <= 35 && Y(p) > 12; }
bool SRCH_CheckLongHorizEnd(i32 p) { return X(p) >= 25 && Y(p) > 12; }

bool SRCH_VerifyChoJungPosition(const InkRect& C, const InkRect& V, const HVSEGMENT* chain, i16 n) {
  const HVSEGMENT &c0 = Node(chain, n, 0), &c1 = Node(chain, n, 1), &c2 = Node(chain, n, 2);
  const HVSEGMENT &cL = Node(chain, n, n - 1), &cL1 = Node(chain, n, n - 2), &cL2 = Node(chain, n, n - 3);
  const u16 v = static_cast<u16>(cL.state);

  // A two-point first stroke before the vowel must run down to the right.
  const PREPDATA& prep = _udPrepData;
  if (StartsStroke(c0) && c0.stroke == 1 && prep.nStrokes >= 1 && prep.nPoints >= 2 && prep.strokeStart[0] == 0 &&
      prep.strokeStart[1] == 2) {
    if (!(prep.xy[1][0] > prep.xy[0][0] && prep.xy[1][1] > prep.xy[0][1])) return false;
  }
  if (IsHorizontalVowelOfO(v)) {
    if (C.right < V.left) return false;
    if (v != kJungYo && c0.last - c0.first > 1 && X(c0.first) < X(c1.first) &&
        2 * Y(c1.first) < Y(c0.first) + Y(c0.last))
      return false;
    if (c0.first - Start(c0.stroke) > 2 && c0.last - c0.first < 3 && Y(c0.last) < C.bottom &&
        Y(c0.first) < (C.top + C.bottom) / 2)
      return false;
  }
  switch (v) {
    case kJungA: return VerticalStemBeside(C, chain, n, cL1, 3);
    case kJungYa: return VerticalStemBeside(C, chain, n, cL2, 4);
    case kJungI: return VerticalStemBeside(C, chain, n, cL, 2);
    case kJungAe:
    case kJungYae: return Y(c0.first) < C.bottom && MinX(c0) >= MidX(C);
    case kJungEo:
    case kJungE:
      if (Y(c0.first) > C.bottom && 2 * X(c0.first) < C.left + C.right) return false;
      return X(c1.first) >= MidX(C) && 4 * Y(c1.first) <= 3 * C.bottom + C.top;
    case kJungYeo:
    case kJungYe: return Y(c0.first) <= C.bottom || 2 * X(c0.first) >= C.left + C.right;
    case kJungO:
      if (!StartsStroke(c0) && c0.last - c0.first == 1 && Y(c0.last) <= C.bottom) return false;
      return Y(c0.first) >= C.top && MinX(c0) <= C.right + 2;
    case kJungYo: return X(c0.first) <= C.right || X(c0.last) <= C.right;
    case kJungU:
    case kJungYu: return C.top + C.bottom <= 2 * Y(c0.first);
    case kJungWi:
      return C.top + 3 * ((Y(c0.first) + Y(c0.last)) / 2) >= 4 * Y(c2.first) &&
             (c1.first == c0.last || C.top + C.bottom <= 2 * Y(c1.first));
    case kJungEu: return Max(Y(c0.first), Y(c0.last)) + 5 >= C.bottom && C.top + C.bottom <= 2 * V.top;
    case kJungUi: return C.right >= V.left && Y(c0.first) + 1 >= C.bottom && Y(c1.first) <= C.bottom;
    default: return true;
  }
}

bool SRCH_VerifyJungJongPosition(const InkRect& V, const InkRect& finalBox, const HVSEGMENT* chain, i16 n) {
  const HVSEGMENT& cL = Node(chain, n, n - 1);
  const u16 v = static_cast<u16>(cL.state);
  const InkRect J = JoinedFinalBox(finalBox, cL);
  // Two points left for the final must run down to the right.
  const i32 m = cL.last < End(cL.stroke) - 2 ? cL.last : End(cL.stroke);
  if (Points() - m == 2 && !(X(m + 1) > X(m) && Y(m + 1) > Y(m))) return false;
  if (J.left >= V.right && J.top + 2 < V.bottom) return false;
  if (v == kJungEu) return V.top <= J.top + 3;
  if (5 * J.top < 3 * V.bottom) return false;
  switch (v) {
    case kJungO:
    case kJungYo: return J.top >= V.top + 2 && J.bottom > V.bottom;
    case kJungOe:
    case kJungU:
    case kJungWo:
    case kJungWe:
    case kJungWi:
    case kJungYu: return J.top >= V.top + 2;
    default: return true;
  }
}

bool SRCH_VerifyPosition(const HVSEGMENT* chain, i16 n, const InkRect& C) {
  const HVSEGMENT &c0 = Node(chain, n, 0), &c1 = Node(chain, n, 1), &c2 = Node(chain, n, 2);
  const HVSEGMENT &c3 = Node(chain, n, 3), &c4 = Node(chain, n, 4);
  const HVSEGMENT &cL = Node(chain, n, n - 1), &cL1 = Node(chain, n, n - 2), &cL2 = Node(chain, n, n - 3);
  const i32 f0 = c0.first, l0 = c0.last, f1 = c1.first, l1 = c1.last, f2 = c2.first, l2 = c2.last;
  if (!SRCH_PlacedAsWritten(chain, n)) return false;
  switch (static_cast<u16>(cL.state)) {
    case kJungA:
      return BarReachesRight(cL, cL1) && SRCH_CheckIIStart(cL1.first) && X(cL.last) >= 37 && X(cL.first) >= 25 &&
             MinX(cL1) < X(cL.last);
    case kJungAe:
      return SRCH_CheckIIStart(f0) && SRCH_CheckLongVertEnd(cL.last) && MinX(c0) <= X(f2) && Y(f2) <= 35 && X(f1) > 24;
    case kJungYa:
      return SRCH_CheckIIStart(cL2.first) && X(cL.last) >= 37 && X(cL.first) >= 19 && Y(cL1.first) <= Y(cL2.last) &&
             Y(cL1.last) <= Y(cL.first) && X(cL2.last) < X(cL.last);
    case kJungYae:
      return SRCH_CheckIIStart(f0) && SRCH_CheckLongVertEnd(cL.last) && X(f1) >= 18 && X(f2) >= 18 &&
             StemXAtBar(c0, c1) <= StemXAtBar(c3, c1) && Y(f1) <= Y(l0) && Y(f2) <= Y(l0) + 2 && Y(l1) <= Y(f2);
    case kJungEo:
      if (EoBarTooLow(chain, n, C)) return false;
      return X(f0) <= 64 && SRCH_CheckLongVertEnd(cL.last) && X(f0) <= StemXAtBar(c1, c0) && Y(f1) <= Y(l0) + 2 &&
             Y(f1) < 36;
    case kJungE:
      return X(f0) <= 64 && SRCH_CheckLongVertEnd(cL.last) && Y(f1) <= Y(l0) && X(l0) <= MaxX(c2) + 2 &&
             StemXAtBar(c1, c0) <= StemXAtBar(c2, c0);
    case kJungYeo:
      return X(f0) <= 64 && SRCH_CheckLongVertEnd(cL.last) && Y(f2) <= Y(l1) && Y(l0) < Y(f1) && Y(f2) < 36;
    case kJungYe:
      return X(f0) <= 64 && SRCH_CheckLongVertEnd(cL.last) && SRCH_CheckLongVertEnd(cL1.last) && Y(c3.first) <= 36 &&
             Y(l0) < Y(f1) && Y(f2) <= Y(l1) && X(f2) <= X(c3.first);
    case kJungO: return SRCH_CheckLongHorizEnd(l1) && X(f1) <= X(l0) + 2 && X(f1) < 49;
    case kJungWa: return X(cL.last) >= 37 && Y(f2) <= Y(l1) + 2 && X(f1) <= 35 && X(c3.first) >= 25 && Y(f1) > 18;
    case kJungWae:
      return SRCH_CheckLongVertEnd(cL.last) && X(c3.first) >= 25 && MinX(c2) <= X(c3.first) + 8 && Y(f2) <= Y(l1) &&
             X(f1) <= X(l0);
    case kJungOe:
      return SRCH_CheckLongVertEnd(cL.last) && Y(f2) <= Y(l1) && X(l0) <= X(l1) && X(f1) <= 35 && l1 - f1 >= 2 &&
             Y(f2) < Y(l0) && Y(f1) > 18;
    case kJungYo: return SRCH_CheckLongHorizEnd(cL.last) && MinX(c0) < Max(X(f1), X(l1)) && X(f2) < 54;
    case kJungU:
      return SRCH_CheckLongHorizStart(f0) && Y(l1) >= 25 && X(f1) <= X(l0) + 2 && 2 * MinY(c0) <= Y(f1) + Y(l1) &&
             Y(f1) > 12 && !RunsOnFromBarEnd(c0, c1);
    case kJungWo:
      return SRCH_CheckLongHorizStart(f0) && SRCH_CheckLongVertEnd(cL.last) && Y(c3.first) <= Y(l2) &&
             MinY(c0) <= (Y(f1) + Y(l1)) / 2 && MinX(c1) <= (X(f2) + X(l2)) / 2;
    case kJungWe:
      return SRCH_CheckLongHorizStart(f0) && SRCH_CheckLongVertEnd(cL.last) && Y(c3.first) < Y(l1) &&
             Y(c4.first) < Y(l1) && X(c3.first) <= X(c4.first) && MinX(c1) < (X(f2) + X(l2)) / 2;
    case kJungWi:
      return SRCH_CheckLongHorizStart(f0) && SRCH_CheckLongVertEnd(cL.last) && Y(l0) > Y(f2) + 2 && Y(l1) > Y(l0) &&
             Y(f1) > 12;
    case kJungYu:
      return SRCH_CheckLongHorizStart(f0) && Y(l2) >= 25 && Y(f1) >= 13 && Y(f2) >= 13 && Y(l0) < Y(l1) &&
             MinX(c1) < X(f2);
    case kJungEu: return SRCH_CheckLongHorizStart(f0) && X(l0) >= 25 && X(l0) - X(f0) >= 25 && Y(l0) > 9;
    case kJungUi: return SRCH_CheckLongHorizStart(f0) && SRCH_CheckLongVertEnd(l1) && Y(f1) <= 36 && Y(l0) >= Y(f1);
    case kJungI: return SRCH_CheckIIStart(cL.first) && SRCH_CheckLongVertEnd(cL.last);
    default: return false;
  }
}
