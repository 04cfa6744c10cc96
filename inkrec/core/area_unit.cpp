#include "core/area_unit.h"

#include "core/engine_state.h"
#include "core/ink_box.h"
#include "halcyon/int_math.h"

namespace {

// The writing area's height per unit of the writing's measured size, in
// hundredths: writing fills about two thirds of the area it is written in.
constexpr i64 kAreaShare = 150;

// a / b (b > 0) to the nearest integer, halves up.
i64 RoundedDiv(i64 a, i64 b) {
  const i64 n = 2 * a + b, d = 2 * b;
  return n >= 0 ? n / d : -((d - 1 - n) / d);
}

}  // namespace

i64 WritingAreaHeight() { return _nWritingArea > 0 ? _nWritingArea : kReferenceAreaParts; }

i64 ExtentWithEndColumn(i32 span) { return kReferenceAreaParts * static_cast<i64>(span) + WritingAreaHeight(); }

i32 AreaLength(i32 units) { return static_cast<i32>(RoundedDiv(units * WritingAreaHeight(), kReferenceAreaParts)); }

i64 InAreaUnits(i32 length) { return RoundedDiv(kReferenceAreaParts * static_cast<i64>(length), WritingAreaHeight()); }

i32 AreaQuotient(i32 n, i32 d) {
  const i64 a = WritingAreaHeight();
  const i64 units = kReferenceAreaParts * static_cast<i64>(n) / (d * a);
  return static_cast<i32>(RoundedDiv(units * a, kReferenceAreaParts));
}

i32 AreaRounded(i32 n, i32 d) {
  const i64 a = WritingAreaHeight();
  const i64 units = RoundedDiv(kReferenceAreaParts * static_cast<i64>(n), d * a);
  return static_cast<i32>(RoundedDiv(units * a, kReferenceAreaParts));
}

WritingSizeScope::WritingSizeScope(const ZelInk* ink, bool line) {
  if (_nWritingArea > 0 || ink == nullptr || ink->nPoints == 0) return;
  const InkRect box = ZelInkBox(ink, 0, ink->nPoints);
  const i32 size = line ? SpanHeight(box) : Max(SpanHeight(box), SpanWidth(box));
  _nWritingArea = Max(size, 1) * kAreaShare * kAreaParts / 100;
  set_ = true;
}

WritingSizeScope::~WritingSizeScope() {
  if (set_) _nWritingArea = 0;
}
