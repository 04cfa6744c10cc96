// Small box operations the layout steps share.
#pragma once
#include <algorithm>

#include "records/card_records.h"

// Gives the smallest box around two boxes and a box moved by an offset, both as new values,
// leaving the arguments unchanged.
inline BoundBox UnionBox(const BoundBox& a, const BoundBox& b) {
  return BoundBox{std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.top, b.top),
                  std::max(a.bottom, b.bottom)};
}

inline BoundBox Shifted(const BoundBox& b, i32 dx, i32 dy) {
  return MakeBox(b.left + dx, b.right + dx, b.top + dy, b.bottom + dy);
}
