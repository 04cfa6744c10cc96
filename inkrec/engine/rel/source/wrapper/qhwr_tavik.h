// The stroke-model engine's wrapper: what the API calls to reach the engine.
// Codes carry the QHWR_TAG_TAVIK tag unless noted.
#pragma once
#include <array>

#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/user_sets.h"
#include "engine/rel/source/wrapper/qhwr_main.h"

// {language id, mask bits}.
struct EuroLangBit {
  u32 id;
  u32 bits;
};

// The engine's recognition context, set up from the API's language list.
extern RCCONTEXT _zelRC;
// The API ink converted for the engine, rebuilt before each recognition.
extern ZelInk _zelInk;
// The list of the last single-character recognition.
extern RCRESULT _zelRes;
// Mode word of the engine chosen by the last SetAttribute; both wrappers write it.
extern u32 _recomode;
extern u32 g_nUnistrokeStateM;
// Output codes of the internal symbol codes 0x80..0x9F.
extern const u16 _latin1Symbol[32];
// Language ids 1..30 on first-mask bits 0..29, id 31 every first-mask language.
extern const std::array<EuroLangBit, 31> _EuroLang1Tbl;
// Language ids 32..53 on second-mask bits 0..21, id 54 every second-mask language.
extern const std::array<EuroLangBit, 23> _EuroLang2Tbl;

u32 ConvertTavikMode(const QHWRMode* pMode, u32* out, i32 nMode);
void SetEuroLang(u32 id);
u32 ConvertInkToZelInk(const InkPoint* ink, ZelInk* z);  // untagged
// Writes string k of a sentence result from candidate k of each of the n
// positions, at most *count strings; *count becomes the number written.
void WriteSentenceStrings(const RCRESULT* pos, i32 n, u16* result, i32* count);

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
// PostSingleRecoByTavik (exported, inkrec/qhwr_api.h) reads a short ink as
// one character and may replace a type-0 result.
