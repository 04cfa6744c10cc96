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

struct CharCell {
  u16 code[4];  // best first, 0 = none
  u16 conf;     // 0 to 100
  u16 nCand;
  BoundBox box;
};

// A cell is trusted when its confidence is 26 or more, or when it is a
// non-Latin code read with any confidence at all.
inline bool IsConfidentCell(const CharCell& cell) { return cell.conf >= 26 || (cell.conf != 0 && cell.code[0] >= 256); }
