#include "core/area_unit.h"

#include "core/engine_state.h"

i32 WritingAreaHeight() {
  const i32 h = _rtWritingArea.bottom - _rtWritingArea.top;
  return h > 0 ? h : kReferenceAreaHeight;
}

i64 ExtentWithEndColumn(i32 span) { return kReferenceAreaHeight * static_cast<i64>(span) + WritingAreaHeight(); }
