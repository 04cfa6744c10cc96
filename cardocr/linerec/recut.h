// The low-confidence re-cut of Latin lines and its repair steps.
#pragma once
#include "records/card_records.h"

// Cuts low, tall boxes of the line whose first cell is firstCell at columns
// found from their own ink; raises cellCount and the words' counts.
void SegCharInLine(EnginePara* para, LayoutNode* line, i32 firstCell);
// Reads neighbouring pieces of a broken wide letter as one cell; the pieces
// no longer needed are emptied (code 0, conf 0, zero width).
void CombineCharacter(EnginePara* para, LayoutNode* line, i32 firstCell);

// 1 after copying the cell's interior to the second half of the character
// image buffer, else 0.
i32 GetDataSeg(EnginePara* para, const CharCell* cell);
// Puts the splitter's count pieces in the place of cell at, moving the
// cells after it up; the number of cells the box now fills (1 when the
// pieces do not fit the array).
i32 PutPieces(LayoutContext* ctx, i32 at, const CharCell* items, i32 count);
i32 IsUsAddressLine(const LayoutNode* line, const CharCell* cells, i32 firstCell);
i32 IsUSStateAcronym(u16 first, u16 second);
