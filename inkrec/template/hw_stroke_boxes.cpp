// Stroke boxes and the small measures of stroke runs that the pre-detector
// and the post rules share.
#include "template/hw_ink.h"
#include "template/hw_special.h"

namespace {

constexpr i32 kLastIndex = 32767;  // box records keep the closing index in 16 bits
constexpr i32 kSlack = 3;

i16 Coord(u16 v) { return static_cast<i16>(v); }
// The marker in x alone is a pen-up; a pair with it in both x and y is not, so the loops that skip
// pen-ups stop there.
bool IsPenUp(const u16* ink, i32 i) { return HWInkX(ink, i) == HW_PEN_UP && HWInkY(ink, i) != HW_PEN_UP; }

}  // namespace

i32 HWX_CountStrokes(const u16* ink) {
  if (ink == nullptr) return 0;
  i32 strokes = 0;
  i32 i = 0;
  for (; !HWInkIsEnd(ink, i); ++i) {
    if (IsPenUp(ink, i)) ++strokes;
  }
  if (i > 0 && !IsPenUp(ink, i - 1)) ++strokes;
  return strokes;
}

// Runs of pen-ups are skipped, so a box has at least one point behind it. The result can be lower
// than that of HWX_CountStrokes, which counts each pen-up.
i32 HWX_GetStrokeBoxes(const u16* ink, HWStrokeBox* boxes, i32 max) {
  if (ink == nullptr || boxes == nullptr) return 0;
  i32 n = 0;
  i32 i = 0;
  while (n < max) {
    while (IsPenUp(ink, i)) ++i;
    if (HWInkIsEnd(ink, i) || i >= kLastIndex) break;
    HWStrokeBox& b = boxes[n];
    b.left = b.right = Coord(HWInkX(ink, i));
    b.top = b.bottom = Coord(HWInkY(ink, i));
    for (; HWInkX(ink, i) != HW_PEN_UP && i < kLastIndex; ++i) {
      const i16 x = Coord(HWInkX(ink, i));
      const i16 y = Coord(HWInkY(ink, i));
      if (x < b.left) b.left = x;
      if (x > b.right) b.right = x;
      if (y < b.top) b.top = y;
      if (y > b.bottom) b.bottom = y;
    }
    // Index of the pair that closed the stroke, one past its last point, or 32767 when the stroke
    // is cut there.
    b.end = static_cast<i16>(i);
    ++n;
    if (HWInkIsEnd(ink, i) || i >= kLastIndex) break;
  }
  return n;
}

// The sides grow to cover boxes first to last, both included; end stays that of the first box.
void HWX_UnionBoxes(const HWStrokeBox* boxes, i32 first, i32 last, HWStrokeBox* out) {
  *out = boxes[first];
  for (i32 k = first + 1; k <= last; ++k) {
    const HWStrokeBox& b = boxes[k];
    if (b.left < out->left) out->left = b.left;
    if (b.top < out->top) out->top = b.top;
    if (b.right > out->right) out->right = b.right;
    if (b.bottom > out->bottom) out->bottom = b.bottom;
  }
}

i32 HWX_BoxSide(i32 left, i32 top, i32 right, i32 bottom) {
  const i32 w = right - left;
  const i32 h = bottom - top;
  return (w > h ? w : h) + 1;
}

// Both edge units count. With limit 100 a box 6 wide (16 * 6 = 96) and 12 high (8 * 12 = 96) is
// small, while 7 wide (112) is not.
i32 HWX_IsSmallPart(const HWStrokeBox* box, i32 limit) {
  if (box == nullptr) return 0;
  const i32 w = box->right + 1 - box->left;
  const i32 h = box->bottom + 1 - box->top;
  const bool narrow = w <= 5 || (w <= 15 && 16 * w < limit);
  const bool low = h <= 5 || (h <= 15 && 8 * h < limit);
  return narrow && low ? 1 : 0;
}

// Each point is held against the extreme so far, so small steps back add up: for x 10, 8, 6 in
// mode 1 the last fails, as 6 < 10 - 3. Mode 1 wants x to grow but y to shrink, mode 2 the
// reverse.
i32 HWX_IsMonotonic(const u16* points, i32 n, i32 xMode, i32 yMode) {
  if (points == nullptr || n < 2) return 1;
  i32 loX = Coord(points[0]);
  i32 hiX = loX;
  i32 loY = Coord(points[1]);
  i32 hiY = loY;
  for (i32 i = 1; i < n; ++i) {
    const i32 x = Coord(points[2 * i]);
    const i32 y = Coord(points[2 * i + 1]);
    if ((xMode == 1 && x < hiX - kSlack) || (xMode == 2 && x > loX + kSlack)) return 0;
    if ((yMode == 1 && y > loY + kSlack) || (yMode == 2 && y < hiY - kSlack)) return 0;
    if (x < loX) loX = x;
    if (x > hiX) hiX = x;
    if (y < loY) loY = y;
    if (y > hiY) hiY = y;
  }
  return 1;
}

// With n = 0 the result is 0, which is no valid index, so an empty list has to be ruled out
// beforehand.
i32 HWX_ClampIndex(i32 value, i32 n) {
  if (value >= n) value = n - 1;
  return value < 0 ? 0 : value;
}
