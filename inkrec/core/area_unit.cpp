#include "core/area_unit.h"

#include "core/engine_state.h"

i32 WritingAreaHeight() {
  const i32 h = _rtWritingArea.bottom - _rtWritingArea.top;
  return h > 0 ? h : 100;
}

i64 ExtentWithEndColumn(i32 span) { return 100 * static_cast<i64>(span) + WritingAreaHeight(); }
