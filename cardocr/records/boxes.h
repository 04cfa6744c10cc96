// The character cell and the box, shared by every stage of the card engine.
#pragma once
#include "records/krd_types.h"

// Edges are exclusive: the content lies strictly inside, so a width is
// right - left - 1. top is the card's lower edge (pictures are upside down).
struct BoundBox {
  i16 left;
  i16 right;
  i16 top;
  i16 bottom;
};

// The span between two edges (right - left) and the content between them
// (right - left - 1).
inline i32 SpanW(const BoundBox& b) { return b.right - b.left; }
inline i32 SpanH(const BoundBox& b) { return b.bottom - b.top; }
inline i32 InnerW(const BoundBox& b) { return b.right - b.left - 1; }
inline i32 InnerH(const BoundBox& b) { return b.bottom - b.top - 1; }
inline i32 MidRow(const BoundBox& b) { return (b.top + b.bottom) / 2; }
inline i32 MidCol(const BoundBox& b) { return (b.left + b.right) / 2; }
// Two boxes share a row (a column) when their row (column) ranges overlap.
inline bool RowsOverlap(const BoundBox& a, const BoundBox& b) { return a.top < b.bottom && b.top < a.bottom; }
inline bool ColsOverlap(const BoundBox& a, const BoundBox& b) { return a.left < b.right && b.left < a.right; }
inline BoundBox MakeBox(i32 left, i32 right, i32 top, i32 bottom) {
  return BoundBox{static_cast<i16>(left), static_cast<i16>(right), static_cast<i16>(top), static_cast<i16>(bottom)};
}

struct CharCell {
  u16 code[4];  // best first, 0 = none
  u16 conf;     // 0 to 100
  u16 nCand;
  BoundBox box;
};

// A cell is trusted when its confidence is 26 or more, or when it is a
// non-Latin code read with any confidence at all.
inline bool IsConfidentCell(const CharCell& cell) { return cell.conf >= 26 || (cell.conf != 0 && cell.code[0] >= 256); }
