// Finding the block that holds a box, and shrinking boxes onto their ink.
#pragma once
#include "records/card_records.h"

// 1 when a block holds the box; that block becomes the current one. Else 0
// and blockPixels is cleared. Later blocks win over earlier ones.
i32 GetData(LayoutContext* ctx, const BoundBox* box);
i32 GetDataChar(LayoutContext* ctx, const CharCell* cell);

// Whether the current block has ink in the text-area rectangle
// [left, right) x [top, bottom); what lies outside the block is paper.
bool BlockInkIn(const LayoutContext* ctx, i32 left, i32 right, i32 top, i32 bottom);

// Tighten a box given in the block's frame (stride bytes a row). The box's
// rows must lie inside the buffer; a row or column before 0, or a column at
// or past stride, reads as paper.
void BoundBoxTopBottom(const u8* pixels, BoundBox* box, int stride);
void BoundBoxLeftRight(const u8* pixels, BoundBox* box, int stride);

// Tighten a box in the text area's frame against the current block.
void BoundCharBoxChar(LayoutContext* ctx, CharCell* cell);
void BoundCharBox(LayoutContext* ctx, BoundBox* box);
