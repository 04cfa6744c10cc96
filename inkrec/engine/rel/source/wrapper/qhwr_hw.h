// The template engine's wrapper: what the API calls to reach the engine.
// Codes carry the QHWR_TAG_HW tag unless noted.
#pragma once
#include "engine/rel/source/wrapper/qhwr_main.h"

constexpr u32 HW_RAM_SIZE = 53248;

extern void* _pRamBuff;
extern u32 _nRamSize;

u32 HCreateHWR();  // untagged 3 when the work memory cannot be had
void HCloseHWR();
u32 HSetRecogMode(const QHWRMode* pMode, i32 nMode);
u32 HRecognize(u16* result, i32* ptype, i32* count);
u32 HSetUserCharSet(const u16* codes, i32 n);  // untagged
u32 HFreeUserCharSet();
