// Lines split at a colon label, and postcodes cut out of their word.
#pragma once
#include "records/card_records.h"

// Lines that line curLine now occupies (1 when unsplit), or -1 when the
// caller should drop it.
i32 SeparateLineByColon(EnginePara* para);
// Up to 6 label-end positions of the line, in the order found.
void FindColonInLine(LayoutContext* ctx, i32 line, i32* positions, i32* count);
void GetPostCode(EnginePara* para, LayoutNode* word);
