// Line height and character width, the spaced-name test and the two tests
// of the Chinese-line decisions.
#pragma once
#include "records/card_records.h"

// From the line's layout boxes, into the current line's slot.
void GetLineInfo(LayoutContext* ctx, LayoutNode* line);
// The same from the recognised cells [start, end).
void GetLineInfoPos(LayoutContext* ctx, i32 start, i32 end);
// 1 for a tall line holding a spaced personal name.
i32 IsPossibleName(const LayoutNode* line, i32 height);
// 0 when cells [start, end) read as Chinese text, else 1; *chinese gets the
// range's Chinese cells.
i32 NotLegalChineseLine(EnginePara* para, i32 start, i32 end, i32* chinese);
// 1 when the Chinese reading of cell index is to be read again as English.
i32 ShouldChangeToEng(EnginePara* para, const LayoutNode* line, i32 index);
