// Chinese field labels: the two characters before a colon are repaired from
// the pairings labels allow, and give the line its field type.
#pragma once
#include "records/card_records.h"

// a is the colon's cell; the label is cells a - 2 and a - 1.
void FindChsKeyword(EnginePara* para, LayoutNode* line, i32 a);
void FindChsKeyWordType(EnginePara* para, LayoutNode* line, i32 a);
void RenewKeyWordConfidence(EnginePara* para, i32 a);
// The last code read, or 0 when nothing was read.
u16 ReRecogChsKeyWord(EnginePara* para, i32 a);
i32 IsChsKeyWord(u16 first, u16 second);
// 0 for a character of a Chinese label, else 1.
i32 NotChsKeyWordChar(u16 code);
