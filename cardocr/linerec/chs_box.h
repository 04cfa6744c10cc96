// Chinese box merge and split: boxes of one character cut apart by layout
// are merged, and boxes holding several characters are cut.
#pragma once
#include "records/card_records.h"

// Over the line's cells start .. *end - 1; *end follows the cell count.
void CombineChsChar(EnginePara* para, LayoutNode* line, i32 start, i32* end);
void BreakAdheredChsChar(EnginePara* para, LayoutNode* line, i32 start, i32* end);
// The characters whose halves always arrive as separate boxes.
i32 IsLeftRightSeparateChs(u16 code);
