// Reading the character boxes of one word into the card's cells during the
// first pass: which classifier reads a box, and whether a doubtful Chinese
// reading is really two or three Latin characters.
#pragma once
#include "records/card_records.h"

void RecogWordOfMultiCha(EnginePara* para, LayoutNode* word);
// May drop the word (its count becomes 0).
void RecogWordOfSingleCha(EnginePara* para, LayoutNode* line, LayoutNode* word, i32 wordIndex);
void RecogChaInVerticalLine(EnginePara* para, LayoutNode* word, i32 wordIndex);
// Reads cell (whose box is *box); may store cut-off pieces at the card's
// next free cells and grow the word's count.
void RecognizeCharacter(EnginePara* para, LayoutNode* word, const BoundBox* box, CharCell* cell);
i32 IsPossibleChinese(EnginePara* para, i32 w, i32 h);
// 1 with *x the card column at which the cell can be cut, else 0.
i32 IsBoxSeparable(LayoutContext* ctx, const CharCell* cell, i32* x);
