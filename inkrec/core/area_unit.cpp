#include "core/area_unit.h"

#include "core/engine_state.h"
#include "halcyon/int_math.h"

i32 WritingAreaHeight() {
  if (_nWritingSize <= 0) return kReferenceAreaHeight;
  i32 h = kReferenceAreaHeight;
  while (h < _nWritingSize) h *= 2;
  while (h > 1 && h / 2 >= _nWritingSize) h /= 2;
  return h;
}

i64 ExtentWithEndColumn(i32 span) { return kReferenceAreaHeight * static_cast<i64>(span) + WritingAreaHeight(); }

WritingSizeScope::WritingSizeScope(const ZelInk* ink, bool line) {
  if (_nWritingSize > 0 || ink == nullptr || ink->nPoints == 0) return;
  i32 top = 0xFFFF, bottom = 0, left = 0xFFFF, right = 0;
  for (i32 i = 0; i < ink->nPoints && i < kZelMaxPoints; ++i) {
    const ZelPoint& p = ink->points[i];
    top = Min(top, i32{p.y});
    bottom = Max(bottom, i32{p.y});
    left = Min(left, i32{p.x});
    right = Max(right, i32{p.x});
  }
  const i32 size = line ? bottom - top : Max(bottom - top, right - left);
  _nWritingSize = Max(size, 1);
  set_ = true;
}

WritingSizeScope::~WritingSizeScope() {
  if (set_) _nWritingSize = 0;
}
