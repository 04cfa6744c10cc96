// Lines that need their own reading: vertical lines, doubtful Chinese
// characters and Chinese name lines.
#pragma once
#include "records/card_records.h"

// Re-cuts the vertical line after its label colon by rows of the block
// image and reads the pieces turned by 90 degrees; *end and cellCount grow
// when more characters are cut than were there.
void RecogVertLine(EnginePara* para, LayoutNode* line, i32 start, i32* end);
// Re-reads weak Chinese cells of [start, end) among the partners of a sure
// neighbour.
void ChsCorrect(EnginePara* para, i32 start, i32 end);
// 1 when line lineIndex reads as a Chinese name; *weak is 1 for a weak
// surname or a name found behind a one-character prefix.
i32 PossibleChineseName(EnginePara* para, i32 lineIndex, i32* weak);
