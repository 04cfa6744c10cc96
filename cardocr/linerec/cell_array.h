// Moves inside the card's cell array that the line repairs share. Every
// move keeps within the array's kMaxCells slots.
#pragma once
#include "records/card_records.h"
#include "records/char_classes.h"

inline i32 CellWidth(const CharCell& c) { return c.box.right - c.box.left; }
inline i32 CellHeight(const CharCell& c) { return c.box.bottom - c.box.top; }

// Opens n slots at index at (cells from at on move up by n) and raises
// cellCount; false, nothing moved, when the array cannot hold them.
bool InsertCells(LayoutContext* ctx, i32 at, i32 n);
// Closes the slot at index at; cells after it move down by one.
void RemoveCell(LayoutContext* ctx, i32 at);
// The cell's first code, or 0 outside the cells in use.
u16 CodeAt(const LayoutContext* ctx, i32 i);

// Line k starts at cell f: its words' tags and its entries of lineStart are
// set from the word counts; the cell after the line.
i32 PlaceLine(LayoutContext* ctx, LayoutNode* line, i32 k, i32 f);
