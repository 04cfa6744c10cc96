// How the blocks of a kana line lie against one another: overlaps, gaps and
// neighbours, read by the block segmenter and the segment rules.
#pragma once
#include "core/ink.h"
#include "core/types.h"
#include "core/word_lattice.h"

i32 KANA_IsOverapXY(const InkRect* rect, const InkRect* box, i32 gap);
i32 KANA_IsContain(InkRect a, InkRect b);
i32 KANA_GetOverlapRate(i32 left1, i32 right1, i32 left2, i32 right2);
i32 KANA_IsOverlapBlks(const InkC* inkC, const CFORM* cform, i32 size, i32 first, i32 last);
i32 KANA_GetBlkSearchRange(const CFORM* cform, i32 first, i32 last, i32 span, u16* lo, u16* hi);
i32 KANA_GetIntraSearchBlkRange(const CFORM* cform, i32 first, i32 last, u16* lo, u16* hi);
i32 KANA_IsGappedBlk(const CFORM* cform, i32 first, i32 last, i32 g);
i32 KANA_Confirm_MultiGapChar(const CFORM* cform, i32 first, i32 last, i32 size, i32 side);
i32 KANA_IsOverMergedBlk(const CFORM* cform, i32 first, i32 last, i32 r);
i32 KANA_IsConnectedBlk(const CFORM* cform, i32 first, i32 last, i32 g, i32 side);
i32 KANA_IsSideLinkedBlks(const InkC* inkC, const CFORM* cform, i32 t, i32 first, i32 last);
i32 KANA_IsSimpleStrokeCode(u16 code);
i32 KANA_IsNormalSizeCode(u16 code);
// Free columns between the horizontal extents of two boxes; negative when
// they overlap.
i32 KANA_Gap(const InkRect& a, const InkRect& b);
