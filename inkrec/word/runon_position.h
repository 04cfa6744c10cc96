// Where a segment sits within its word and the writing area, and how big it
// is, for the symbol rules of the run-on recogniser.
#pragma once
#include "core/ink.h"
#include "core/types.h"

// Vertical extents of the word's ink and of the n strokes ending at e.
struct RUNONRECTINFO {
  i32 wordTop;
  i32 wordBottom;
  i32 segTop;
  i32 segBottom;
};

RUNONRECTINFO GetRectInfo(i32 e, i32 n, const ZelInk* ink);
i32 IsExtremeHighPos(i32 e, i32 n, const ZelInk* ink);
i32 IsHighPos(i32 e, i32 n, const ZelInk* ink);
i32 IsMidPos(i32 e, i32 n, const ZelInk* ink);
i32 IsLowPos(i32 e, i32 n, const ZelInk* ink);
i32 IsUnderBarPos(i32 e, i32 n, const ZelInk* ink);
// 3 the whole ink; else 0 small, 1 middle, 2 large against word and area.
i32 GetSizeType(i32 e, i32 n, const ZelInk* ink, u16 topCode);
