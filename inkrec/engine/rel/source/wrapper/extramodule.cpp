/*
 * Picks the engine for a mode list and measures the ink's height against the writing area.
 */
#include "engine/rel/source/wrapper/extramodule.h"

#include "core/engine_state.h"

namespace {

const char kSource[] = "wrapper/extramodule.cpp";

bool is_template_lang(i32 lang) {
  return (lang >= 102 && lang <= 114) || (lang >= 123 && lang <= 125) || lang == 152 || lang == 153;
}

}  // namespace

u32 GetEngineType(const i32* ptype, const QHWRMode* pMode, i32 nMode) {
  if (nMode < 1) return ENGINE_TAVIK;
  if (pMode == nullptr) return QLOG_CODE(kSource, QHWR_OUT_OF_MEMORY);
  bool templ = false;
  bool several = false;
  const bool string = ptype != nullptr && *ptype == 1;
  for (i32 i = 0; i < nMode; ++i) {
    templ = templ || is_template_lang(pMode[i].lang);
    several = several || (string && (pMode[i].type & 0x80) != 0);
  }
  // A template language and a string request's 0x80 option may come from different modes; together
  // they give 8 | 4 = 12.
  return (templ ? ENGINE_HW : ENGINE_TAVIK) | (several ? ENGINE_SEVERAL : 0u);
}

i32 IsLargeInk() {
  const i32 height = _rtWritingArea.bottom - _rtWritingArea.top;
  i32 minY = height, maxY = 0;
  for (i32 i = 0; _pInkBuff != nullptr && i < s_nPoints && i < INK_BUFF_POINTS; ++i) {
    const InkPoint p = _pInkBuff[i];
    // End markers are not ink, and their y of 0 or -1 would stretch the span.
    if (p.x == INK_END_X && (p.y == 0 || p.y == -1)) continue;
    if (p.y < minY) minY = p.y;
    if (p.y > maxY) maxY = p.y;
  }
  // With a height of 200 and _sizeRate 50, a span of 100 or more counts as large.
  return maxY - minY >= _sizeRate * height / 100;
}
