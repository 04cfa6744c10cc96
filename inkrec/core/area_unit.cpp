#include "core/area_unit.h"

#include "core/engine_state.h"
#include "core/ink_box.h"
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
  const InkRect box = ZelInkBox(ink, 0, ink->nPoints);
  const i32 size = line ? SpanHeight(box) : Max(SpanHeight(box), SpanWidth(box));
  _nWritingSize = Max(size, 1);
  set_ = true;
}

WritingSizeScope::~WritingSizeScope() {
  if (set_) _nWritingSize = 0;
}
