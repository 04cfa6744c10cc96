// Small box operations the layout steps share.
#pragma once
#include <algorithm>

#include "records/card_records.h"

inline BoundBox UnionBox(const BoundBox& a, const BoundBox& b) {
  return BoundBox{std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.top, b.top),
                  std::max(a.bottom, b.bottom)};
}

inline BoundBox Shifted(const BoundBox& b, i32 dx, i32 dy) {
  return MakeBox(b.left + dx, b.right + dx, b.top + dy, b.bottom + dy);
}

// A word's children are its character boxes in charList, kept in the
// node's pointer slots.
inline BoundBox* CharOf(const LayoutNode* word, i32 k) { return reinterpret_cast<BoundBox*>(word->child[k]); }
inline void SetCharOf(LayoutNode* word, i32 k, BoundBox* box) { word->child[k] = reinterpret_cast<LayoutNode*>(box); }
