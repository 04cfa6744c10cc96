// Editing gestures of one stroke: tab, space and return are two straight
// legs joined at a corner, backspace a line drawn from right to left.
// Everything is measured on the raw coordinates.
#include "halcyon/int_math.h"
#include "template/hw_ink.h"
#include "template/hw_special.h"

namespace {

// Classifies a lone stroke as one of four editing gestures and answers its character code, or 0
// for none. HWX_DetectGesture refuses tiny or multi-stroke ink, takes corner candidates from
// HWX_StrokeExtremes and tries the rules in a fixed order, the first match winning. The three
// corner rules check place and proportion inside the stroke's box, then Legs trims hooks and has
// HWX_IsStraightRun follow both legs. The backspace rule walks its own window, and both walks
// judge direction with HWX_InCone.
constexpr i32 kTab = 9;
constexpr i32 kSpace = 32;
constexpr i32 kReturn = 13;
constexpr i32 kBackspace = 8;
constexpr i32 kTooSmall = 19;
constexpr i32 kMinLeg = 7;
constexpr i32 kHypotRounds = 64;

// Points are interleaved x, y pairs; the cast to i16 makes a raw 0xFFFF read as -1.
i32 X(const u16* p, i32 i) { return static_cast<i16>(p[2 * i]); }
i32 Y(const u16* p, i32 i) { return static_cast<i16>(p[2 * i + 1]); }

i32 Chebyshev(const u16* p, i32 i, i32 j) { return Max(Abs(X(p, j) - X(p, i)), Abs(Y(p, j) - Y(p, i))); }
i32 CityBlock(const u16* p, i32 i, i32 j) { return Abs(X(p, j) - X(p, i)) + Abs(Y(p, j) - Y(p, i)); }

struct Box {
  i32 minX, minY, maxX, maxY, w, h, last;
};

// Box edges are inclusive, hence the + 1 in w and h, while end is one past the last point.
Box Measure(const HWStrokeBox* b) {
  return {b->left, b->top, b->right, b->bottom, b->right + 1 - b->left, b->bottom + 1 - b->top, b->end - 1};
}

// The two legs of a corner rule, each allowed a short hook at its outer
// end: the start hook runs until y reaches startEdgeY, the end hook back
// until x reaches endEdgeX.
bool Legs(const u16* p, const Box& b, i32 k, i32 v1, i32 h2, i32 startEdgeY, i32 endEdgeX) {
  // A leg limits its hook: with v1 = 30 the start hook's steps may add up to 15, with h2 = 30 the
  // end hook's to 10. An edge not met before the corner, or a corner at point 0, leaves d1 >= k
  // and fails.
  i32 d1 = 0;
  i32 s1 = 0;
  if (Y(p, 0) != startEdgeY && k != 0) {
    while (d1 < k && Y(p, d1) != startEdgeY) {
      s1 += Chebyshev(p, d1, d1 + 1);
      ++d1;
    }
  }
  if (d1 >= k || v1 < 2 * s1) return false;
  if (!HWX_IsStraightRun(p + 2 * d1, k - d1 + 1)) return false;
  i32 d2 = b.last;
  i32 s2 = 0;
  if (X(p, b.last) != endEdgeX && b.last > k) {
    while (d2 > k && X(p, d2) != endEdgeX) {
      s2 += Chebyshev(p, d2 - 1, d2);
      --d2;
    }
  }
  if (h2 < 3 * s2 || d2 <= k) return false;
  return HWX_IsStraightRun(p + 2 * k, d2 - k + 1);
}

}  // namespace

void HWX_StrokeExtremes(const u16* ink, i32 n, i32* minSum, i32* maxSum, i32* maxDiff, i32* minY) {
  i32 first = 0;
  while (first < n && ink[2 * first] == HW_PEN_UP) ++first;
  // Strict comparisons keep the earliest point on a tie. As y grows downwards, the smallest x + y
  // marks the upper left corner, the largest the lower right, and the largest y - x the lower
  // left.
  i32 k[4] = {first, first, first, first};
  for (i32 i = first + 1; i < n && ink[2 * i] != HW_PEN_UP; ++i) {
    const i32 sum = X(ink, i) + Y(ink, i);
    const i32 diff = Y(ink, i) - X(ink, i);
    if (sum < X(ink, k[0]) + Y(ink, k[0])) k[0] = i;
    if (sum > X(ink, k[1]) + Y(ink, k[1])) k[1] = i;
    if (diff > Y(ink, k[2]) - X(ink, k[2])) k[2] = i;
    if (Y(ink, i) < Y(ink, k[3])) k[3] = i;
  }
  *minSum = k[0];
  *maxSum = k[1];
  *maxDiff = k[2];
  *minY = k[3];
}

i32 HWX_Hypot(i64 dx, i64 dy) {
  const i64 a = dx < 0 ? -dx : dx;
  const i64 b = dy < 0 ? -dy : dy;
  const i64 s = a * a + b * b;
  if (s == 0) return 0;
  // Newton's method from a start no smaller than the root, then g or g + 1 by the nearer square:
  // for (2, 2), s = 8 and g goes from 3 to 2, but 9 is nearer to 8 than 4 is, so the answer is 3.
  i64 g = (a > b ? a : b) + (a > b ? b : a) / 2;
  for (i32 round = 0; round < kHypotRounds; ++round) {
    const i64 q = s / g;
    g = (q + g) / 2;
    if (q == g || q - g == 1) break;
  }
  const i64 below = s - g * g;
  const i64 above = s - (g + 1) * (g + 1);
  return static_cast<i32>((below < 0 ? -below : below) < (above < 0 ? -above : above) ? g : g + 1);
}

// True when the vector from point j to point i lies within atan(3/5), about 31 degrees, of (dx,
// dy): together the tests say 5 * |cross| < 3 * dot. Against (10, 0), (5, 2) passes as 100 < 150
// and (5, 3) fails at 150. A zero vector fails.
bool HWX_InCone(const u16* points, i32 i, i32 j, i64 dx, i64 dy) {
  const i64 cx = X(points, i) - X(points, j);
  const i64 cy = Y(points, i) - Y(points, j);
  return cx * (3 * dx + 5 * dy) > cy * (5 * dx - 3 * dy) && cy * (5 * dx + 3 * dy) > cx * (5 * dy - 3 * dx);
}

// Slides a window s..e along the run; whenever its path reaches a quarter of the chord (10 for a
// chord of 40), the line between its ends must point the way of the whole. A run ending where it
// began has no direction and fails.
bool HWX_IsStraightRun(const u16* p, i32 n) {
  if (n <= 1) return true;
  const i64 dx = X(p, 0) - X(p, n - 1);
  const i64 dy = Y(p, 0) - Y(p, n - 1);
  const i32 chord = HWX_Hypot(dx, dy);
  if (chord == 0) return false;
  i32 s = 0;
  i32 e = 0;
  i64 path = 0;
  while (e < n - 1) {
    if (4 * path >= chord) {
      if (!HWX_InCone(p, s, e, dx, dy)) return false;
      path -= CityBlock(p, s, s + 1);
      ++s;
    } else {
      ++e;
      path += CityBlock(p, e - 1, e);
    }
  }
  // With e at the last point the window only shrinks; a rest no longer than a quarter of the chord
  // passes untested.
  while (s < e) {
    if (4 * path <= chord) return true;
    if (!HWX_InCone(p, s, e, dx, dy)) return false;
    ++s;
    if (s == e) return true;
    path -= CityBlock(p, s - 1, s);
  }
  return true;
}

// Up, then right: k is the upper left corner. The upright leg must exceed twice its drift from the
// left edge, the level leg three times its drift from the top edge.
bool HWX_IsTabStroke(const u16* p, const HWStrokeBox* box, i32 k) {
  const Box b = Measure(box);
  const i32 last = b.last;
  if (b.w < b.h || X(p, 0) > b.minX + (b.w >> 2) || 3 * Y(p, 0) < 3 * b.maxY - b.h) return false;
  if (X(p, last) < b.maxX - (b.w >> 2) || Y(p, last) > b.minY + (b.h >> 1) || Y(p, k) > Y(p, 0)) return false;
  const i32 v1 = b.maxY - Y(p, k);
  if (v1 <= 2 * (Max(X(p, 0), X(p, k)) - b.minX) || v1 <= kMinLeg || X(p, k) > X(p, last)) return false;
  const i32 h2 = b.maxX - X(p, k);
  if (h2 <= 3 * (Max(Y(p, k), Y(p, last)) - b.minY) || h2 <= kMinLeg) return false;
  return Legs(p, b, k, v1, h2, b.maxY, b.maxX);
}

// The tab rule mirrored top to bottom: down, then right, with k the lower left corner.
bool HWX_IsSpaceStroke(const u16* p, const HWStrokeBox* box, i32 k) {
  const Box b = Measure(box);
  const i32 last = b.last;
  if (b.w < b.h || X(p, 0) > b.minX + (b.w >> 2) || 3 * Y(p, 0) >= 3 * b.minY + b.h) return false;
  if (X(p, last) < b.maxX - (b.w >> 2) || Y(p, last) < b.minY + (b.h >> 1) || Y(p, k) < Y(p, 0)) return false;
  const i32 v1 = Y(p, k) - b.minY;
  if (v1 <= 2 * (Max(X(p, 0), X(p, k)) - b.minX) || v1 <= kMinLeg || X(p, k) > X(p, last)) return false;
  const i32 h2 = b.maxX - X(p, k);
  if (h2 <= 3 * (b.maxY - Min(Y(p, k), Y(p, last))) || h2 <= kMinLeg) return false;
  return Legs(p, b, k, v1, h2, b.minY, b.maxX);
}

// Down, then left, with k the lower right corner, so the level leg and its end hook are measured
// to the left edge.
bool HWX_IsReturnStroke(const u16* p, const HWStrokeBox* box, i32 k) {
  const Box b = Measure(box);
  const i32 last = b.last;
  if (b.w < b.h || X(p, 0) < b.maxX - (b.w >> 2) || 3 * Y(p, 0) >= 3 * b.minY + b.h) return false;
  if (X(p, last) > b.minX + (b.w >> 2) || Y(p, last) < b.minY + (b.h >> 1) || Y(p, k) < Y(p, 0)) return false;
  const i32 v1 = Y(p, k) - b.minY;
  if (X(p, k) < X(p, last)) return false;
  const i32 h2 = X(p, k) - b.minX;
  if (h2 <= 3 * (b.maxY - Min(Y(p, k), Y(p, last))) || h2 <= kMinLeg) return false;
  return Legs(p, b, k, v1, h2, b.minY, b.minX);
}

bool HWX_IsBackspaceStroke(const u16* p, const HWStrokeBox* box, i32 first, i32 last, i32 w, i32 h) {
  const Box b = Measure(box);
  if (w < 2 * h || X(p, first) < b.maxX - (w >> 3) || X(p, last) > b.minX + (w >> 3)) return false;
  i32 r = first;
  while (r <= last && X(p, r) != b.maxX) ++r;
  if (r > last) return false;
  // A hook before the rightmost point may be 8 high, or up to an eighth of the width: at w = 100,
  // 12 passes (96) and 13 fails (104).
  if (r != first && Abs(Y(p, r) - Y(p, first)) > 8 && w < 8 * Abs(Y(p, r) - Y(p, first))) return false;
  i32 l = last;
  while (l > r && X(p, l) != b.minX) --l;
  if (l <= r) return false;
  if (l != last && Abs(Y(p, l) - Y(p, last)) > 8 && w < 8 * Abs(Y(p, l) - Y(p, last))) return false;
  const i64 dx = X(p, first) - X(p, last);
  const i64 dy = Y(p, first) - Y(p, last);
  i32 s = r;
  i32 e = r;
  i64 left = 0;
  i64 vertical = 0;
  // Phase one: the window grows to the left end, each stretch long
  // compared with the width pointing the way of the whole.
  for (;;) {
    if (3 * (left + vertical) >= w) {
      // x may stand still but not turn back to the right.
      if (!HWX_InCone(p, s, e, dx, dy) || X(p, s) < X(p, s + 1)) return false;
      left -= X(p, s) - X(p, s + 1);
      vertical -= Abs(Y(p, s) - Y(p, s + 1));
      ++s;
    } else {
      ++e;
      if (e >= l) break;
      if (X(p, e - 1) < X(p, e)) return false;
      left += X(p, e - 1) - X(p, e);
      vertical += Abs(Y(p, e - 1) - Y(p, e));
    }
  }
  while (s < e) {
    if (3 * (left + vertical) <= w) return true;
    if (!HWX_InCone(p, s, e, dx, dy) || X(p, s) < X(p, s + 1)) return false;
    left -= X(p, s) - X(p, s + 1);
    ++s;
    if (s == e) return true;
    vertical -= Abs(Y(p, s - 1) - Y(p, s));
  }
  return true;
}

i32 HWX_DetectGesture(const u16* ink, i32, const HWStrokeBox* box, i32 strokeCount) {
  if (ink == nullptr || box == nullptr || strokeCount != 1 || box->end < 1) return 0;
  // Inclusive edges make this a box of at most 20 by 20.
  if (box->right - box->left <= kTooSmall && box->bottom - box->top <= kTooSmall) return 0;
  i32 minSum = 0;
  i32 maxSum = 0;
  i32 maxDiff = 0;
  i32 minY = 0;
  HWX_StrokeExtremes(ink, box->end, &minSum, &maxSum, &maxDiff, &minY);
  if (HWX_IsTabStroke(ink, box, minSum)) return kTab;
  if (HWX_IsSpaceStroke(ink, box, maxDiff)) return kSpace;
  if (HWX_IsReturnStroke(ink, box, maxSum)) return kReturn;
  const Box b = Measure(box);
  if (HWX_IsBackspaceStroke(ink, box, 0, b.last, b.w, b.h)) return kBackspace;
  return 0;
}
