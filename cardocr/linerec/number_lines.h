// Telephone, fax, mobile and postcode lines: labels, extensions, brackets
// and digits.
#pragma once
#include "records/card_records.h"

void ProcessNumLine(EnginePara* para, const KeywordTable* table, LayoutNode* line, i32 start, i32 end);
// Marks extension words after the label end sep with "p".
void GetWordInNumLine(EnginePara* para, LayoutNode* line, i32 start, i32 sep);
// Settles the bracket of cells open .. close.
void ProcessBracket(EnginePara* para, LayoutNode* line, i32 sep, i32 open, i32 close);
// 1 when cells [start, end) read as Chinese numerals.
i32 IsChsNumLine(const CharCell* cells, i32 start, i32 end);
