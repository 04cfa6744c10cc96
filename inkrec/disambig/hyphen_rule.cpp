#include "disambig/hyphen_rule.h"

#include "core/geometry.h"
#include "core/shape_measures.h"
#include "disambig/top_access.h"

namespace {

constexpr u16 kAcross = 90;  // the angle whose extremes are the left and right ends

// Index of the leftmost (side 0) or rightmost (side 1) point, first on ties.
i32 EndIndex(const BytePoint* p, i16 side) {
  u8 index = 0;
  GetMaxDistSlope(p, 0, kFetPoints - 1, p, kAcross, side, nullptr, &index);
  return index;
}

// Height of the deepest point strictly between from and to on the side, 0
// when there is none; index receives that point.
i32 Bow(const BytePoint* p, i32 from, i32 to, i32 side, u16* index) {
  u16 height = 0;
  if (!zelGetMaxCurvePointB(p, from, to, side, index, &height)) return 0;
  return height;
}

// A swing to one side that starts before point 8, then a swing to the other.
bool IsTilde(const BytePoint* p, i32 a, i32 b, i32 first) {
  u16 q = 0;
  u16 depth = 0;
  if (!zelGetMaxCurvePointB(p, a, 8, first, &q, &depth)) return false;
  u16 peak = 0;
  const i32 h1 = Bow(p, q, b, 1 - first, &peak);
  if (h1 == 0) return false;
  u16 back = 0;
  const i32 h0 = Bow(p, a, peak, first, &back);
  return h0 > 3 && h1 > 3 && h0 + h1 > 15;
}

}  // namespace

void HyphenRule(const FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 left = EndIndex(p, 0);
  const i32 right = EndIndex(p, 1);
  const i32 a = left <= right ? left : right;
  const i32 b = left <= right ? right : left;
  if (IsTilde(p, a, b, 0) || IsTilde(p, a, b, 1)) {
    SetTop('~');
    return;
  }
  SetTop('-');
  // The side above the line joining the two ends, whichever way it was drawn.
  u16 peak = 0;
  const i32 rise = left <= right ? Bow(p, left, right, 1, &peak) : Bow(p, right, left, 0, &peak);
  if (rise > 20) SetTop('^');
}
