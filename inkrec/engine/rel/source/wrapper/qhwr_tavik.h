// The stroke-model engine's wrapper: what the API calls to reach the engine.
// Codes carry the QHWR_TAG_TAVIK tag unless noted.
#pragma once
#include "engine/rel/source/wrapper/qhwr_main.h"

constexpr i32 MAX_USER_CHARSET = 50;

// Mode word of the engine chosen by the last SetAttribute; both wrappers write it.
extern u32 _recomode;
// Output codes of the internal symbol codes 0x80..0x9F.
extern const u16 _latin1Symbol[32];

u32 MCreateHWR();
u32 MCloseHWR();
u32 MSetRecogMode(const QHWRMode* pMode, i32 nMode);
u32 MRecognize(u16* result, i32* ptype, i32* count);
u32 MInkClear();
u32 MAddPoint();
u32 MEndStroke();
u32 MLoadLangModel(u16 slot, const u8* body, u32 size);
u32 MGetParam();
u32 MSetParam(void* buffer, i32 size);
InkPoint* MGetInkBuff();
i32 MGetInkPoints();
u32 MCheckWordInDict(const u16* word);
u32 MSetUserCharSet(const u16* codes, i32 n);  // untagged
u32 MFreeUserCharSet();
u32 MSetUserVowelCharSet(const u16* codes, i32 n);  // untagged
u32 MFreeUserVowelCharSet();
u32 MSetUnistrokeState(const u32* state);
u32 MGetUnistrokeState(u32* state);
