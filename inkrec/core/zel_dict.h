// The stroke-model engine's main word dictionary: the application's QDF
// block in _pMainDict, parsed afresh before every lookup so that a block
// replaced through the API takes effect at once.
#pragma once
#include "core/qdf_dictionary.h"
#include "core/rc_context.h"
#include "core/types.h"

struct BSEGMENT;

extern QDFDICT _udMainDict;

// 1 when block (size bytes) is a valid dictionary, now in _udMainDict; a
// refused block leaves _udMainDict as it was.
i32 zelLoadMainDict(const u8* block, u32 size);
i32 zelCloseAllDict();
// 1 when the word is in the main dictionary.
i32 zelCheckWordInDict(const RCCONTEXT* ctx, const u16* word);
i32 GetDictMaxWordLen(const RCCONTEXT* ctx);
// On a hit the first length units of word become the dictionary's spelling.
i32 zelCheckWordInDictApprox(const RCCONTEXT* ctx, u16* word, i32 length);
// Restores the dictionary's accents on the top codes of length nodes of a path.
i32 WORD_CheckWordApproxInDict(const RCCONTEXT* ctx, BSEGMENT* path, i32 length, i32 maxLength);
