// Which engine serves a request, and the ink tests the wrappers share.
#pragma once
#include "engine/rel/source/wrapper/qhwr_main.h"

// 8 when any mode names a template-engine language, else 1; plus 4 for a
// string request with option 0x80.
u32 GetEngineType(const i32* ptype, const QHWRMode* pMode, i32 nMode);
// Whether the API ink is tall for the writing area.
i32 IsLargeInk();
