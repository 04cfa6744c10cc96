// Case, punctuation and digit-against-letter repairs of recognised cells.
#pragma once
#include "records/card_records.h"

i32 IsNumeric(u16 code);
void ChangePunc(EnginePara* para, i32 k, i32 isLast);
void CombineChar(EnginePara* para, i32 k);
void ChangeToNumeric(EnginePara* para, CharCell* cells, i32 k);
void ChangeToCharacter(EnginePara* para, i32 k0, i32 lineStart, i32 n, i32 numeric);
void AdjustInsideWord(EnginePara* para, i32 lineStart, i32 k0, i32 n);
// Stems between small letters of the word take "i" or "l" as the tops of
// their ink show; a "t" or "f" without its bar as well.
void ReadWordStems(EnginePara* para, i32 lineStart, i32 k0, i32 n);
// E-mail and web addresses are written in small letters, so an "I" among
// them is an "l", or an "i" when its dot shows on a second reading.
void ReadAddressCapitalI(EnginePara* para, i32 start, i32 end);
// 1 when the line [start, end) is noise; its cells are then erased.
i32 IsInvalidLine(LayoutContext* ctx, i32 start, i32 end);
