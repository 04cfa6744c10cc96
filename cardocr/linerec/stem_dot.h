// The dot of an "i" against the plain top of an "l", read from a stem
// cell's ink: in a binarised photograph the dot often touches the stem, so
// a narrowing under the top mark counts as well as a blank row.
#pragma once
#include "records/card_records.h"

enum class StemTop {
  kUnread,  // no ink of the cell's block, or no stem in it
  kPlain,   // the stroke keeps its width up to the top
  kFaint,   // narrows by one pixel under the top: either letter
  kDot,     // a blank row or a clear narrowing under a short top mark
};

struct StemShape {
  StemTop top = StemTop::kUnread;
  i32 height = 0;  // rows from the stem's foot to its top
  i32 gap = 0;     // 1 when a blank row parts the top mark from the stem
  // 1 when a row of the upper half reaches two past the stem's right
  // side, or one past each side: the bar of a "t" or "f"
  i32 bar = 0;
};

StemShape ReadStemTop(LayoutContext* ctx, const CharCell& cell);

// 'i' or 'l' for a stem cell between small letters whose usual height
// is small (0: not known); 0 when the shape does not say. A plain stem no
// taller than the small letters is an "i" that lost its dot.
u16 StemLetter(LayoutContext* ctx, const CharCell& cell, i32 small);
u16 StemLetter(const StemShape& shape, const BoundBox& box, i32 small);

// Whether the cell is a stem with a point at its foot, right of it and
// parted from it above the foot: "l." read as one letter.
bool PointAfterStem(LayoutContext* ctx, const CharCell& cell);

// The usual height of the small letters without ascenders among cells
// [from, to) ("u" left out: it is often two touching "l"s); 0 when fewer
// than three.
i32 SmallLetterRise(const LayoutContext* ctx, i32 from, i32 to);
