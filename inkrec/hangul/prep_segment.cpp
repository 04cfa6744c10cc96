// Turn points of a stroke and the segmentation points kept from them: the
// places where a stroke really changes direction, with at most one middle
// point of a curve before each corner.
#include "core/int_math.h"
#include "hangul/prep.h"

// Finds where a stroke reverses in x or y, then reduces those turns to the points that describe
// its shape. PREP_CheckXYTurn leaves its list in _nTurn and _nTurnCount, and
// PREP_GetSegmentationResult reads it from there, so the two must run as a pair on the same points
// before the next stroke is begun. Strokes go in ascending order, since each result starts at the
// bound the previous one wrote. The shared arrays allow one stroke at a time.
i16 _nTurn[kPrepMaxPoints];
i16 _nTurnCount = 0;
u8 _udTurnWork[kPrepMaxPoints];

namespace {

constexpr u8 kTurnStart = 0;
constexpr u8 kTurnX = 1;
constexpr u8 kTurnY = 2;

bool Append(i32* n, i32 point, u8 kind) {
  if (*n >= kPrepMaxPoints) return false;
  _nTurn[*n] = to_i16(point);
  _udTurnWork[*n] = kind;
  ++*n;
  return true;
}

// One axis of the turn test at point k; kind is the axis's own turn kind.
bool AxisTurn(const InkPoint* p, i32 k, bool isX, bool* rising, i32* r, i32* n) {
  const i32 a = isX ? p[k].x : p[k].y;
  const i32 b = isX ? p[k + 1].x : p[k + 1].y;
  if (!((*rising && a > b) || (!*rising && a < b))) return true;
  const u8 kind = isX ? kTurnX : kTurnY;
  const u8 other = isX ? kTurnY : kTurnX;
  // Slot 0 holds kTurnStart, which matches neither axis, so cancelling below cannot remove it and
  // n stays at least 1.
  const u8 last = _udTurnWork[*n - 1];
  const i32 ref = isX ? p[*r].x : p[*r].y;
  if (last == other || abs_i32(ref - a) >= 5) {
    if (!Append(n, k, kind)) return false;
  } else if (last == kind) {
    // With a turn at x = 30, a dip to 27 and a new rise, the distance is 3, so the turn at 30 is
    // dropped and the stroke counts as still rising.
    --*n;  // a small back-and-forth cancels
  }
  *rising = !*rising;
  *r = _nTurn[*n - 1];
  return true;
}

bool Near(const InkPoint& a, const InkPoint& b) {
  return abs_i32(a.x - b.x) <= _cMinWLength && abs_i32(a.y - b.y) <= _cMinHLength;
}

bool Emit(PREPDATA* rec, i32* j, const InkPoint* p, i32 index) {
  if (*j >= kPrepMaxPoints) return false;
  rec->sourceIndex[*j] = to_u16(index);
  rec->xy[*j][0] = to_u8(p[index].x);
  rec->xy[*j][1] = to_u8(p[index].y);
  ++*j;
  return true;
}

// T[i] is no corner when the stroke goes on past it with small moves.
bool Merged(InkPoint din, InkPoint dout) {
  const i32 W = _cMinWLength, H = _cMinHLength;
  const bool xOn = din.x * dout.x >= 0, yOn = din.y * dout.y >= 0;
  // A product of 0 counts as going on, so a purely level or upright move does not block merging.
  if (xOn && yOn && ((abs_i32(din.x) <= W && abs_i32(dout.x) <= W) || (abs_i32(din.y) <= H && abs_i32(dout.y) <= H)))
    return true;
  // A reversal on one axis alone is jitter when both moves are at most 4: (3, 20) followed by (-2,
  // 15) merges.
  if (!xOn && yOn && abs_i32(din.x) <= 4 && abs_i32(dout.x) <= 4) return true;
  return xOn && !yOn && abs_i32(din.y) <= 4 && abs_i32(dout.y) <= 4;
}

InkPoint Move(const InkPoint& from, const InkPoint& to) { return {to_i16(to.x - from.x), to_i16(to.y - from.y)}; }

}  // namespace

i16 PREP_CheckXYTurn(const InkPoint* p, i32 s, i32 e) {
  _nTurnCount = 0;
  if (!p || s < 0 || e < s || e >= kInkCMaxPoints) return 0;
  i32 n = 0;
  Append(&n, s, kTurnStart);
  // One or two points still give two entries, the least PREP_GetSegmentationResult accepts.
  if (e <= s + 1) {
    Append(&n, e, kTurnStart);
    _nTurnCount = to_i16(n);
    return 1;
  }
  bool xRising = p[s].x < p[s + 1].x, yRising = p[s].y < p[s + 1].y;
  i32 r = s;
  for (i32 k = s + 1; k < e; ++k) {
    if (p[k].x == p[k + 1].x && p[k].y == p[k + 1].y) continue;
    // A full list fails here because the end point still needs a slot. A point that turns on both
    // axes takes two slots.
    if (!AxisTurn(p, k, true, &xRising, &r, &n) || !AxisTurn(p, k, false, &yRising, &r, &n) || n > kPrepMaxPoints - 1) {
      _nTurnCount = to_i16(n);
      return 0;
    }
  }
  // A turn close to the end gives way to the end point; n > 1 protects the start.
  if (n > 1 && Near(p[_nTurn[n - 1]], p[e])) --n;
  const bool ok = Append(&n, e, kTurnStart);
  _nTurnCount = to_i16(n);
  return ok ? 1 : 0;
}

// Returns the point farthest from the chord a-b, or 0 for none, which is unambiguous because a
// middle index is above 0.
i16 PREP_GetMiddlePoint(const i16 points[][2], i16 a, i16 b) {
  if (!points || a < 0 || b <= a + 1 || b >= kInkCMaxPoints) return 0;
  // 64 bits: the sentence preprocessing hands raw ink, whose products and
  // squared chord do not fit 32 bits when it spans the 16-bit range.
  const i64 xa = points[a][0], ya = points[a][1], xb = points[b][0], yb = points[b][1];
  i64 bestC = 0;
  i32 best = 0;
  for (i32 k = a + 1; k < b; ++k) {
    i64 c = (xb * ya - xa * yb) + points[k][0] * (yb - ya) + points[k][1] * (xa - xb);
    if (c < 0) c = -c;
    if (c > bestC) {
      bestC = c;
      best = k;
    }
  }
  if (bestC == 0) return 0;
  const i64 chord = (xa - xb) * (xa - xb) + (ya - yb) * (ya - yb);
  // bestC is chord length times distance, so this asks for a distance of at least 17% of the
  // chord. For a chord of 100, a point 20 away gives 200000 >= 170000 and passes; one 16 away does
  // not.
  return 100 * bestC >= 17 * chord ? to_i16(best) : 0;
}

i16 PREP_GetSegmentationResult(const InkPoint* p, i32 stroke, PREPDATA* rec) {
  const i32 n = _nTurnCount;
  if (!p || !rec || stroke < 0 || stroke >= kPrepMaxStrokes || n < 2 || n > kPrepMaxPoints) return 0;
  const i32 start = rec->strokeStart[stroke];
  i32 j = start;
  if (j >= kPrepMaxPoints) return 0;
  const i16* T = _nTurn;
  if (!Emit(rec, &j, p, T[0])) return 0;
  i32 L = T[0];
  bool again = false;
  // L is the ink index of the last point written, and moves are measured from it rather than from
  // the previous turn.
  for (i32 i = 1; i < n;) {
    const InkPoint din = Move(p[L], p[T[i]]);
    if (i < n - 1 && Merged(din, Move(p[T[i]], p[T[i + 1]]))) {
      ++i;
      again = false;
      continue;
    }
    if (Near(p[T[i]], p[L])) {
      ++i;
      again = false;
      continue;
    }
    if (!again && T[i] - L > 2) {
      // The cast needs InkPoint to be laid out as two i16, x then y.
      const i16 m = PREP_GetMiddlePoint(reinterpret_cast<const i16(*)[2]>(p), to_i16(L), T[i]);
      if (m != 0 && !Near(p[m], p[L])) {
        if (!Emit(rec, &j, p, m)) return 0;
        L = m;
        again = true;
        // i is not advanced: the same turn is tried again from the middle point, and the flag
        // stops a second middle point before it.
        continue;
      }
    }
    if (!Emit(rec, &j, p, T[i])) return 0;
    L = T[i];
    again = false;
    ++i;
  }
  const i32 last = T[n - 1];
  // The end may have been skipped as near. A stroke with only its start gets the end added,
  // otherwise the last point is replaced by it, so each stroke has at least two points and
  // finishes at its true end.
  if (j == start + 1) {
    if (!Emit(rec, &j, p, last)) return 0;
  } else if (rec->xy[j - 1][0] != to_u8(p[last].x) || rec->xy[j - 1][1] != to_u8(p[last].y)) {
    --j;
    Emit(rec, &j, p, last);
  }
  rec->strokeStart[stroke + 1] = to_u8(j);
  return 1;
}
