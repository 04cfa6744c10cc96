// Edits of the card's line structure and cell array that several stages of
// the first pass share. Every edit checks the fixed capacities and refuses
// (returns false) rather than overrun them.
#pragma once
#include "records/card_records.h"

// Opens n empty cells at index at, moving the later cells up.
bool InsertCellsAt(LayoutContext* ctx, i32 at, i32 n);
// Closes the cell at index at, moving the later cells down.
bool RemoveCellAt(LayoutContext* ctx, i32 at);

// Where line number index sits: its block and its place in that block.
struct LinePlace {
  i32 block;
  i32 slot;
};
// False when no block holds that many lines.
bool FindLine(const LayoutContext* ctx, i32 index, LinePlace* place);
// The block and slot of a node, searched through all blocks.
bool FindNode(const LayoutContext* ctx, const LayoutNode* line, LinePlace* place);

// A free line node: the one after the highest-placed pool node in use.
LayoutNode* NewLineNode(LayoutContext* ctx);
bool InsertLineInBlock(TextBlock* block, i32 slot, LayoutNode* line);
void RemoveLineFromBlock(TextBlock* block, i32 slot);
void RemoveTextBlock(LayoutContext* ctx, i32 index);

// Opens per-line entry at (the later lines move up one, lineStart keeping
// the entry after the last line); false when the arrays are full.
bool InsertLineEntry(LayoutContext* ctx, i32 at);
// Removes per-line entry m; the ranges of lines m - 1 and m join.
void RemoveLineEntry(LayoutContext* ctx, i32 m);

// Appends from's words to into (at most 39 together) and unites the boxes.
bool AppendWords(LayoutNode* into, const LayoutNode* from);

// The same inside one line: the word that holds the cell shrinks or grows
// (at most 40 cells), later words' first cells move, and *end follows.
bool RemoveLineCell(LayoutContext* ctx, LayoutNode* line, i32 at, i32* end);
// The new cells join the word that holds cell at - 1 (at its end: at).
bool InsertLineCells(LayoutContext* ctx, LayoutNode* line, i32 at, i32 n, i32* end);
