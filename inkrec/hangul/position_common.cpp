/*
 * Supplies the measurements both consonant sides share: a shape lookup that decides which
 * candidates escape an overlap charge, and point boxes whose edges give the size of that overlap.
 * It keeps no state and changes no score.
 */
#include "core/geometry.h"
#include "core/ink_rect.h"
#include "hangul/position.h"

namespace position {

namespace {
// Indexed by consonant value (code >> 10).
constexpr u8 _cConShapeFlags[32] = {0, 2, 2, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, 3, 3, 0, 3, 3, 3, 2, 1, 1, 1, 0};
}  // namespace

u8 ShapeFlags(u16 code) { return _cConShapeFlags[(code >> 10) & 31]; }

i16 Filled(const HANGULCAND list[2]) { return static_cast<i16>((list[0].code != 0) + (list[1].code != 0)); }

void Box(const PREPDATA& r, i32 first, i32 end, u16 out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  // The end is exclusive, so an empty range also leaves the zero box set above.
  if (first < 0 || end > r.nPoints || end > kPrepMaxPoints || first >= end) return;
  InkRect box{};
  PREP_GetBoundingRectangleB(reinterpret_cast<const BytePoint*>(r.xy), first, end, &box);
  out[0] = static_cast<u16>(box.top);
  out[1] = static_cast<u16>(box.left);
  out[2] = static_cast<u16>(box.right);
  out[3] = static_cast<u16>(box.bottom);
}

bool IsOneOf(u16 v, std::initializer_list<u16> set) {
  for (u16 s : set) {
    if (s == v) return true;
  }
  return false;
}

}  // namespace position
