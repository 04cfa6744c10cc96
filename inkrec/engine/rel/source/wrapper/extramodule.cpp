#include "engine/rel/source/wrapper/extramodule.h"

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
  return (templ ? ENGINE_HW : ENGINE_TAVIK) | (several ? ENGINE_SEVERAL : 0u);
}
