// A trial reading of a box as one Chinese character, for the merge and
// split rules.
#pragma once
#include "classify/char_recog.h"
#include "linerec/line_cells.h"

inline CharCell ReadChinese(EnginePara* para, const CharCell& like, const BoundBox& box) {
  CharCell copy = like;
  copy.box = box;
  ChsCharRecog(para, &copy, 0);
  return copy;
}

// The line's expected character width W and the widest single character H.
struct ChsSizes {
  i32 W;
  i32 H;
};

inline ChsSizes LineSizes(const LayoutContext* ctx) {
  const i32 W = CurLineCharWidth(ctx);
  return ChsSizes{W, W + CurLineHeight(ctx) / 4};
}

inline BoundBox Spanning(const BoundBox& a, const BoundBox& b) {
  BoundBox u = a;
  u.right = b.right;
  u.top = a.top < b.top ? a.top : b.top;
  u.bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
  return u;
}

inline bool IsBracket(u16 c) { return c == '(' || c == ')'; }

// The line being merged or cut, and the cells it spans up to *end.
struct ChsBoxLine {
  EnginePara* para;
  LayoutContext* ctx;
  LayoutNode* line;
  i32* end;
  ChsSizes size;

  CharCell& Cell(i32 i) { return ctx->cells[i]; }
  i32 SpanOf(i32 from, i32 to) { return Cell(to).box.right - Cell(from).box.left; }
};
