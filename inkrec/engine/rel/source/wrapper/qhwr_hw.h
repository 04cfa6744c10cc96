// The template engine's wrapper: what the API calls to reach the engine.
// Codes carry the QHWR_TAG_HW tag unless noted.
#pragma once
#include "engine/rel/source/wrapper/qhwr_main.h"
#include "template/hw_recognize.h"

constexpr u32 HW_RAM_SIZE = 81920;

extern void* _pRamBuff;
extern u32 _nRamSize;
// The engine entry the wrapper calls; HWRecognize unless a test swaps it.
using HWRecognizeFn = i32 (*)(const u16* ink, attrib* request, void* result);
extern HWRecognizeFn _pfnHWRecognize;

u32 HCreateHWR();  // untagged 3 when the work memory cannot be had
void HCloseHWR();
u32 HSetRecogMode(const QHWRMode* pMode, i32 nMode);
// result holds *count slots of {code, 0} for one character, or *count strings
// of up to 20 codes and their terminator for a row (*ptype 1).
u32 HRecognize(u16* result, i32* ptype, i32* count);
u32 HSetUserCharSet(const u16* codes, i32 n);  // untagged
u32 HFreeUserCharSet();
// HIsUserSetSymbol (exported, inkrec/qhwr_api.h): 1 for a code that is no
// symbol, or a symbol the user set holds.
i32 IsHSymbol(u16 code);
// Small-and-large kana rule on the first ten codes of a one-character answer.
void ChangeKanaCase(u16* codes);
// Hooks that leave everything as it is.
u32 HWTransCands(u16* result, u32 mode, u32 transMode);
u32 HLoadLangModel();
