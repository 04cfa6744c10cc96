// Chinese lines after their first reading: label lines of contact data get
// their type, colon and digits; every Chinese line gets its boxes merged or
// cut, doubtful Latin readings re-read and address characters preferred.
#pragma once
#include "records/card_records.h"

// The line's cells are start .. *end - 1; *end grows when a cell is cut.
void GetChsLine(EnginePara* para, LayoutNode* line, i32 start, i32* end);
void ProcessChineseLine(EnginePara* para, LayoutNode* line, i32 lineIndex);
// The row at which a tall box is best cut in two.
i16 FindHoriBreakPoint(LayoutContext* ctx, const CharCell* cell);
void CorrectFrequentCharacter(EnginePara* para, i32 first, i32 end);
void ChangeCharacterToNumeric(EnginePara* para, i32 index);
// The code read among the classes of characters that follow numbers.
u16 RecogChsBehindNum(EnginePara* para, i32 index);
