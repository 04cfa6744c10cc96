// Shape tests of an accent stroke and the i-versus-accented-i decision.
#include "core/cand_list.h"
#include "core/top20.h"
#include "disambig/accent.h"

namespace {

constexpr i32 kTop = 20;
constexpr u16 kLowerI = 0x69;
// Row of 'i' in _ucAccentTable, counting A as 0; it must follow any change in the row order.
constexpr i32 kRowLowerI = 9;
constexpr i32 kLast = kFetPoints - 1;

bool ValidStroke(const FetStroke* f, i32 s) { return f != nullptr && s >= 0 && s < kMaxCvtStrokes; }

i32 X(const FetStroke& f, i32 j) { return f.xy[j].x; }
i32 Y(const FetStroke& f, i32 j) { return f.xy[j].y; }

// End of the rising run from point 1 (y falls going up the screen): the
// first j from 2 with j = 10 or a step down after it.
i32 RisingRunEnd(const FetStroke& f) {
  // Level steps belong to the run. If point 3 is already lower on the page than point 2, the
  // answer is 2.
  i32 j = 2;
  while (j < kLast - 1 && Y(f, j + 1) <= Y(f, j)) ++j;
  return j;
}

struct InkBox {
  i32 minX = 32767;
  i32 minY = 32767;
  i32 maxX = -32768;
  i32 maxY = -32768;
  // The start values are crossed, so the box stays empty until a point is added.
  bool Empty() const { return maxX < minX; }
};

// Box of the second stroke of the current ink; empty when the ink has no
// second stroke or its stroke starts are out of order.
InkBox SecondStrokeBox(const InkC& ink) {
  InkBox b;
  if (ink.nStrokes < 2) return b;
  const i32 from = ink.strokeStart[1];
  // The start of the third stroke serves as the exclusive end of the second.
  const i32 to = ink.strokeStart[2];
  if (from > to || to > ink.nPoints || to > kInkCMaxPoints) return b;
  for (i32 p = from; p < to; ++p) {
    const InkPoint& pt = ink.points[p];
    if (pt.x < b.minX) b.minX = pt.x;
    if (pt.x > b.maxX) b.maxX = pt.x;
    if (pt.y < b.minY) b.minY = pt.y;
    if (pt.y > b.maxY) b.maxY = pt.y;
  }
  return b;
}

// The whole ink ends lower than its first stroke does: the mark was written
// below the body's end, as the dot of an i tends to be.
bool EndsBelowFirstStroke(const InkC* ink) {
  if (ink == nullptr || ink->nStrokes < 1 || ink->nPoints < 1 || ink->nPoints > kInkCMaxPoints) {
    return false;
  }
  // The first stroke ends just before this index. In an ink of one stroke both points compared can
  // be the same, which gives false.
  const i32 firstEnd = ink->strokeStart[1];
  if (firstEnd < 1 || firstEnd > ink->nPoints) return false;
  return ink->points[ink->nPoints - 1].y > ink->points[firstEnd - 1].y;
}

}  // namespace

i32 IsGraveShape(const FetStroke* f, i32 s) {
  if (!ValidStroke(f, s)) return 0;
  const FetStroke& r = f[s];
  // Compares points 2 to 10, leaving out both ends; x and y may stay level but must not fall, so
  // the stroke runs right and down.
  for (i32 j = 2; j < kLast - 1; ++j) {
    if (X(r, j + 1) < X(r, j) || Y(r, j + 1) < Y(r, j)) return 0;
  }
  return 1;
}

i32 IsAcuteShape(const FetStroke* f, i32 s) {
  if (!ValidStroke(f, s)) return 0;
  const FetStroke& r = f[s];
  // e is the end of the run going left and down from point 1. A run reaching point 10 is an acute.
  // One broken by point 4 can still pass if x does not grow from there on; one broken later fails.
  i32 e = 1;
  if (X(r, 2) <= X(r, 1) && Y(r, 2) >= Y(r, 1)) {
    while (e < kLast - 1 && X(r, e + 1) <= X(r, e) && Y(r, e + 1) >= Y(r, e)) ++e;
  }
  if (e == kLast - 1) return 1;
  if (e > 4) return 0;
  for (i32 j = e; j < kLast - 1; ++j) {
    if (X(r, j + 1) > X(r, j)) return 0;
  }
  return 1;
}

i32 IsCircumflexShape(const FetStroke* f, i32 s) {
  if (!ValidStroke(f, s)) return 0;
  const FetStroke& r = f[s];
  // A first step downwards gives 1, which the next test rejects, as it does a run that climbs up
  // to point 10.
  const i32 t = Y(r, 2) > Y(r, 1) ? 1 : RisingRunEnd(r);
  if (t < 3 || t > 9) return 0;
  for (i32 j = t + 1; j < kLast - 1; ++j) {
    if (Y(r, j + 1) < Y(r, j)) return 0;
  }
  return 1;
}

i32 IsTildeShape(const FetStroke* f, i32 s) {
  if (!ValidStroke(f, s)) return 0;
  const FetStroke& r = f[s];
  if (Y(r, 2) > Y(r, 1)) return 0;
  const i32 t = RisingRunEnd(r);
  // The limit on t also keeps the reads at t + 2 within the last point.
  if (!(X(r, 0) < X(r, t) && t <= 9)) return 0;
  i32 v = -1;
  // Finds the valley after the peak: directly behind it, or the first later point followed by a
  // higher one. Without a valley it is no tilde.
  if (Y(r, t + 2) < Y(r, t + 1)) {
    v = t + 1;
  } else {
    for (i32 j = t + 2; j <= kLast - 1; ++j) {
      if (Y(r, j) > Y(r, j + 1)) {
        v = j;
        break;
      }
    }
    if (v < 0) return 0;
  }
  return X(r, v) <= X(r, kLast) && Y(r, t) < Y(r, v) ? 1 : 0;
}

i32 IsRingShape(const FetStroke* f, i32 s) {
  if (!ValidStroke(f, s)) return 0;
  const FetStroke& r = f[s];
  // An end at or left of the start is accepted as a ring at once; otherwise the downward run from
  // point 3 must stop between points 4 and 7.
  if (X(r, 0) >= X(r, kLast)) return 1;
  if (Y(r, 2) > Y(r, 3)) return 0;
  i32 b = 3;
  while (b < kLast - 1 && Y(r, b) <= Y(r, b + 1)) ++b;
  return b > 3 && b <= 7 ? 1 : 0;
}

void CheckAccentShape(const FetStroke* f, i32 s) {
  const u16 top = _ucMinModels[0];
  if (IsDieresisChar(top)) return;
  i32 kind;
  // The first matching shape wins. The tests overlap, so their order matters: a level stroke drawn
  // rightwards already passes as grave.
  if (IsGraveShape(f, s))
    kind = kAccentGrave;
  else if (IsAcuteShape(f, s))
    kind = kAccentAcute;
  else if (IsCircumflexShape(f, s))
    kind = kAccentCircumflex;
  else if (IsTildeShape(f, s))
    kind = kAccentTilde;
  else if (IsRingShape(f, s))
    kind = kAccentRing;
  else
    return;
  if (GetAccentType(top) != kind) SwapResult(kind);
  if (kind > kAccentCircumflex) return;
  // Reads the top again because SwapResult may have changed it. Ring and tilde have already
  // returned.
  if (GetBaseCode(_ucMinModels[0]) == kRowLowerI && ConfirmEuropeanLower_i(f)) SwapResultByValue(kLowerI);
}

i32 ConfirmLower_i() {
  const u16 top = _ucMinModels[0];
  if (top != kLowerI && (GetBaseCode(top) != kRowLowerI || IsDieresisChar(top))) return 0;
  if (_pOrgInkData != nullptr) {
    const InkBox b = SecondStrokeBox(*_pOrgInkData);
    // A second stroke wider than 10 or taller than 6 is too large for a dot. An empty box rejects
    // nothing.
    if (!b.Empty() && (b.maxX - b.minX > 10 || b.maxY - b.minY > 6)) return 0;
  }
  if (top == kLowerI) return 1;
  // Exchanges the codes of the top and the listed 'i', so callers must expect a changed top. If no
  // 'i' is listed, the answer is still 1 and the list is untouched.
  for (i32 j = 1; j < kTop && _ucMinModels[j] != kEmptyCode; ++j) {
    if (_ucMinModels[j] == kLowerI) {
      _ucMinModels[j] = top;
      _ucMinModels[0] = kLowerI;
      break;
    }
  }
  return 1;
}

i32 ConfirmEuropeanLower_i(const FetStroke* f) {
  // Comes before ConfirmLower_i, so a yes here leaves the list unchanged.
  if (EndsBelowFirstStroke(_pOrgInkData)) return 1;
  if (ConfirmLower_i()) return 1;
  if (f == nullptr) return 0;
  const FetStroke& r = f[1];
  i32 minX = 255, maxX = 0, minY = 255, maxY = 0;
  for (const BytePoint& p : r.xy) {
    if (p.x < minX) minX = p.x;
    if (p.x > maxX) maxX = p.x;
    if (p.y < minY) minY = p.y;
    if (p.y > maxY) maxY = p.y;
  }
  const i32 w = maxX - minX;
  // A stroke without width is accepted at any height; otherwise both sides may be at most 13.
  if (w == 0) return 1;
  if (w > 13) return 0;
  return maxY - minY <= 13 ? 1 : 0;
}
