// The word structure of the lines: re-split, merge and bounds.
#pragma once
#include "records/card_records.h"

inline constexpr i32 kMaxWordCells = 39;

void SplitWord(LayoutContext* ctx);
// Word j + 1 of the line into word j; 1 when merged, 0 when refused.
i32 CombineWord(LayoutNode* line, i32 j);
// The smallest box holding the word's cells.
void BoundWord(LayoutContext* ctx, LayoutNode* word);
// Moves the word structure by delta cells at cell pos: the word reaching
// pos grows, every later word's first cell moves.
void AdjustWordPos(LayoutContext* ctx, i32 pos, i32 delta);
