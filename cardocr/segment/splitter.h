// The splitter's operations below the dispatcher: re-reading one piece, the
// shared cuts, and every cutting rule. Rules take the dispatched index (the
// last item in use) and answer a trace code; above 0 ends the dispatch.
#pragma once
#include "segment/split_context.h"

// Re-reads one item in place; its box is not changed. A piece that is empty,
// too large or reaching outside the patch keeps codes 0 and confidence 0.
void EngCharRecogSeg(SplitContext* ctx, CharCell* item);
void BreakInOnePos(SplitContext* ctx, i32 index, i32 x);
void BreakInTwoPos(SplitContext* ctx, i32 index, i32 x1, i32 x2);
i32 Segment_L(SplitContext* ctx);
i32 SegmentW(SplitContext* ctx);

i32 Segment_NoPoint(SplitContext* ctx, i32 index);
i32 SegChar_FirstRoundSmall(SplitContext* ctx, i32 index);
i32 SegChar_SmS(SplitContext* ctx, i32 index);
i32 SegChar_SmL(SplitContext* ctx, i32 index);
i32 SegChar_LmS(SplitContext* ctx, i32 index);
i32 SegChar_LmL(SplitContext* ctx, i32 index);
i32 SegChar_Sw(SplitContext* ctx, i32 index);
i32 SegChar_Lw(SplitContext* ctx, i32 index);
i32 SegChar_SbhkS(SplitContext* ctx, i32 index);
i32 SegChar_SbhkL(SplitContext* ctx, i32 index);
i32 SegChar_SnS(SplitContext* ctx, i32 index);
i32 SegChar_SnL(SplitContext* ctx, i32 index);
i32 SegChar_SdS(SplitContext* ctx, i32 index);
i32 SegChar_SdL(SplitContext* ctx, i32 index);
i32 SegChar_LUS(SplitContext* ctx, i32 index);
i32 SegChar_LUL(SplitContext* ctx, i32 index);
i32 SegChar_LNS(SplitContext* ctx, i32 index);
i32 SegChar_LNL(SplitContext* ctx, i32 index);
i32 SegChar_LHS(SplitContext* ctx, i32 index);
i32 SegChar_LHL(SplitContext* ctx, i32 index);
i32 SegChar_LRS(SplitContext* ctx, i32 index);
i32 SegChar_LRL(SplitContext* ctx, i32 index);
i32 SegChar_22S(SplitContext* ctx, i32 index);
i32 SegChar_22L(SplitContext* ctx, i32 index);
i32 SegChar_UpZero_S(SplitContext* ctx, i32 index);
i32 SegChar_DownZero_S(SplitContext* ctx, i32 index);
i32 SegChar_DownZero_L(SplitContext* ctx, i32 index);
i32 SegChar_Other_S(SplitContext* ctx, i32 index);
i32 SegChar_Other_L(SplitContext* ctx, i32 index);
