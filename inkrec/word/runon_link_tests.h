// Whether the strokes of a segment overlap or touch as the strokes of one
// character would; each confirms the segment's reading when they do.
#pragma once
#include "core/ink.h"
#include "core/types.h"

void RUNON_OverlapedCharRegulation(i32 n);
void RUNON_EndLinkedCharRegulation(const InkC* inkc, i32 n);
void RUNON_SideLinkedCharRegulation(const InkC* inkc, i32 n);
i32 RUNON_Confirm2Stk_k();
i32 RUNON_Confirm_3stk_k();
i32 RUNON_Confirm_2_3Stk_G();
