// The text-area finder: the text area of the edge map, the candidate boxes
// that the scan passes cut from it, and the text blocks recorded from them.
// All passes work on the text-finder state at the front of LayoutContext.
// Boxes bound their content from outside: the interior of a box is columns
// left + 1 .. right - 1 and rows top + 1 .. bottom - 1.
#pragma once

#include "frontend/frontend.h"

// FindTextArea (frontend.h): 1 when blocks were found, -1 for a null map, -6
// when no usable text area or block set was found or a pass ran out of room.
i32 FindTextBoundary(LayoutContext* state, LayoutContext* out);
i32 FindTextBlocks(LayoutContext* state, LayoutContext* out);
void RecordAccumulateNumber(const u8* edge, LayoutContext* ctx);
i32 RecordTextBlocks(const u8* edge, i32 width, i32 height, LayoutContext* ctx);
// Sorts boxes into reading order: bands of greater rows first, each band
// left to right (see text_area.cpp).
void SortBoxesInReadingOrder(BoundBox* boxes, i32 count);

// Scan passes: 1, or -6 at a limit.
i32 PreVerticalScan(LayoutContext* ctx);
i32 PreHorizontalScan(LayoutContext* ctx);
i32 FirstScan(LayoutContext* ctx);
i32 HorizontalScan(LayoutContext* ctx);
i32 FirstVerticalScan(LayoutContext* ctx);
i32 FurtherVerticalScan(LayoutContext* ctx);
i32 LargeBlockBreak(LayoutContext* ctx);

// Extent finders and strip combiners.
void PrevFindColTopBottom(LayoutContext* ctx);
void PrevFindRowLeftRight(LayoutContext* ctx);
void FindColTopBottom(LayoutContext* ctx);
void FindRowLeftRight(LayoutContext* ctx);
void CombineHorizontalBlock(LayoutContext* ctx);
void CombineVerticalBlock(LayoutContext* ctx);

// Strip breakers: nonzero when strip i was broken.
i32 BreakFromLeft(LayoutContext* ctx, i32 i);
i32 BreakFromRight(LayoutContext* ctx, i32 i);
i32 BreakFromBottom(LayoutContext* ctx, i32 i);

// Clean-up after the sort.
void ResizeBlock(LayoutContext* ctx);
i32 IsIsolateBlock(LayoutContext* ctx, i32 i);
void RemoveIsolatedTextBlock(BoundBox* boxes, i32* flags, i32 i, i32 n);
i32 BlockDis(BoundBox a, BoundBox b);

// Skew of the card (GetImageSkew) and of single blocks, in half-degrees.
i32 FindRoughBlocks(u8* edge, i32 width, i32 height, LayoutContext* ctx);
i32 GetBlockSkew(const u8* edge, const BoundBox* box, i32 width, i32 height);
i32 IsLegalSkewAngle(const u8* edge, BoundBox* box, i32 width, i32 height, i32 angle);
