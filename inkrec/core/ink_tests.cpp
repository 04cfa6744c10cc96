/*
 * Judges by point count, then by extent in x and y, whether a single stroke is small enough for a
 * dot or too small for a gesture.
 */
#include "core/ink_tests.h"

namespace {

struct Extent {
  i32 x;
  i32 y;
};

// Largest minus smallest coordinate over all points.
Extent InkExtent(const InkC* ink) {
  // With no points each extent comes out as -32768 - 32767 = -65535, which is below any positive
  // limit, so callers that must treat empty ink apart test nPoints first.
  i32 minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
  for (i32 i = 0; i < ink->nPoints && i < kInkCMaxPoints; ++i) {
    const InkPoint p = ink->points[i];
    if (p.x < minX) minX = p.x;
    if (p.x > maxX) maxX = p.x;
    if (p.y < minY) minY = p.y;
    if (p.y > maxY) maxY = p.y;
  }
  return {maxX - minX, maxY - minY};
}

}  // namespace

i32 IsDotSize(const InkC* ink, i32 span) {
  if (ink == nullptr || ink->nStrokes != 1 || ink->nPoints > kMaxCharPoints) return 0;
  if (ink->nPoints <= 1) return 1;
  const Extent e = InkExtent(ink);
  return (e.x < span && e.y < span) ? 1 : 0;
}

i32 IsDotPostConfirm(const InkC* ink, i16 distance) {
  if (ink == nullptr || ink->nStrokes != 1 || ink->nPoints > kMaxCharPoints) return 0;
  if (ink->nPoints == 1) return 1;
  const Extent e = InkExtent(ink);
  // A stroke 12 by 19 is a dot at distance 101 but not at 100.
  return (e.x <= 19 && e.y < 20 && distance >= 101) ? 1 : 0;
}

i32 IsTooShort(const InkC* ink, const RCCONTEXT*) {
  if (ink == nullptr || ink->nStrokes != 1) return 0;
  if (ink->nPoints <= 1) return 1;
  const Extent e = InkExtent(ink);
  return (e.x <= 14 && e.y <= 14) ? 1 : 0;
}

u16 zelGetDotSizeCode(const RCCONTEXT*) { return kDotCode; }
