// The QDF word dictionary: a read-only block of words bucketed by length,
// each bucket sorted by the accent-folded form, so that a lookup is one
// binary search. The block belongs to the application; a view only points
// into it.
#pragma once
#include "core/types.h"

constexpr i32 kQdfMaxWordLen = 10;

struct QDFDICT {
  i32 nTotal;                       // end of the last bucket
  i32 nSize;                        // bytes of the data area we may read
  i32 nOffset[kQdfMaxWordLen + 1];  // bucket L is [nOffset[L-1], nOffset[L])
  const u8* pData;                  // first byte of the data area; null: no dictionary
  u8 ucCharBytes;
  u8 ucExtraBytes;
  i16 bReady;
};

extern const u8 _qdfheader[4];

// Parsing answers 0 for success and 1 for failure.
i32 QDF_SetMemory(QDFDICT* view, const u8* data, i32 size, i32 charBytes, i32 extraBytes);
// size is the block's length, or -1 when it is not known.
i32 QDF_ReadDict(QDFDICT* view, const u8* block, i32 size);

// Tests answer 1 for yes.
i32 QDF_IsValidDict(const QDFDICT* view);
i32 QDF_GetCurMaxWordLen(const QDFDICT* view);
i32 QDF_GetWordCount(const QDFDICT* view, i32 len);
u16 QDF_FoldAccent(u16 code);
// Expands len characters of an entry into out and appends a 0.
void QDF_DictStrCopy(u16* out, const u8* entry, i32 charBytes, i32 len);
i32 QDF_SearchData(const QDFDICT* view, const u16* word);
// Accent-insensitive; on a hit out receives the dictionary's spelling.
i32 QDF_SearchDataApprox(const QDFDICT* view, const u16* word, u16* out, i32 outUnits);
