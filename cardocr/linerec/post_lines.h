// Line moves of the post-recognition pass: merging a line with its right
// neighbour or its predecessor, and dropping a line of noise, with the
// per-line arrays kept in step.
#pragma once
#include "records/card_records.h"

// Line j + 1 of the block joins line j (line number k) at its end: words
// appended, boxes united; *end grows by its cells. The per-line values of
// the appended line take k's place.
void MergeWithNext(LayoutContext* ctx, TextBlock* block, i32 j, i32 k, i32* end);
// Line j of the block (number k) joins line j - 1, whose box stays.
void AppendToPrevious(LayoutContext* ctx, TextBlock* block, i32 j, i32 k);
// Erases line j (number k, cells [start, end)) from the card: its cells
// leave the array and the line its block; an emptied block leaves the card.
// True when the block went.
bool DropLine(LayoutContext* ctx, i32 b, i32 j, i32 k, i32 start, i32 end);

// 1 when the label line k ending in ":" was merged with the value line to
// its right.
bool ColonMerge(LayoutContext* ctx, TextBlock* block, i32 j, i32 k, i32* end);
bool LabelMerge(LayoutContext* ctx, const KeywordTable* table, TextBlock* block, i32 j, i32 k, i32 start, i32* end);
