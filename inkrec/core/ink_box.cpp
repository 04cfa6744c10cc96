/*
 * Finds the smallest box around the points of either ink form.
 */
#include "core/ink_box.h"

#include "core/geometry.h"
#include "core/int_math.h"

InkRect ZelInkBox(const ZelInk* ink, i32 first, i32 end) {
  // An empty range returns these start values; right and bottom begin at 0, so they never come out
  // negative.
  InkRect b{32767, 32767, 0, 0};
  for (i32 i = first; i < end && i < kZelMaxPoints; ++i) {
    const i16 x = to_i16(ink->points[i].x);
    const i16 y = to_i16(ink->points[i].y);
    if (y < b.top) b.top = y;
    if (x < b.left) b.left = x;
    if (x > b.right) b.right = x;
    if (y > b.bottom) b.bottom = y;
  }
  return b;
}

InkRect InkCBox(const InkC* ink) {
  InkRect b;
  PREP_GetBoundingRectangle(ink->points, 0, ink->nPoints, &b);
  return b;
}
