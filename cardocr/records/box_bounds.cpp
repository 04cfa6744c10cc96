// Boxes come out of projections and cuts with loose edges and with a
// neighbour's stroke leaking in; these shrink them onto their own ink.
#include "records/box_bounds.h"

namespace {

// A zero byte is ink. The column test keeps x from slipping into a neighbouring row; the height is
// unknown here, so callers must keep y inside the buffer.
bool Ink(const u8* p, int stride, i32 x, i32 y) {
  if (x < 0 || x >= stride || y < 0) return false;
  return p[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] == 0;
}

// Both ends are included, and a reversed range holds no ink.
bool RowInk(const u8* p, int stride, i32 y, i32 x0, i32 x1) {
  for (i32 x = x0; x <= x1; x++)
    if (Ink(p, stride, x, y)) return true;
  return false;
}

bool ColInk(const u8* p, int stride, i32 x, i32 y0, i32 y1) {
  for (i32 y = y0; y <= y1; y++)
    if (Ink(p, stride, x, y)) return true;
  return false;
}

bool SetBlock(LayoutContext* ctx, i32 i) {
  const BlockRect* b = ctx->blocks[i];
  if (b == nullptr) return false;
  ctx->blockX = b->box.left;
  ctx->blockY = b->box.top;
  // Box edges are exclusive, so left 100 and right 205 give a width of 104, which is also the row
  // length of the block's pixels.
  ctx->blockWidth = b->box.right - b->box.left - 1;
  ctx->blockHeight = b->box.bottom - b->box.top - 1;
  ctx->blockPixels = b->pixels;
  return true;
}

i32 Lookup(LayoutContext* ctx, const BoundBox& box) {
  const i32 n = ctx->blockCount < kMaxBlocks ? ctx->blockCount : kMaxBlocks;
  for (i32 i = n - 1; i >= 0; i--) {
    // SetBlock changes the context before the fit is tested. After a miss the position and size
    // fields still describe the last block tried, and only the null blockPixels tells that none is
    // current.
    if (!SetBlock(ctx, i)) continue;
    const BoundBox& b = ctx->blocks[i]->box;
    if (box.left >= b.left && box.right <= b.right - 1 && box.top >= b.top && box.bottom <= b.bottom - 1) return 1;
  }
  ctx->blockPixels = nullptr;
  return 0;
}

// The run of blank rows around row r, inside (top, bottom).
template <typename Row>
void GapRun(Row row, i32 r, i32 top, i32 bottom, i32* first, i32* last) {
  *first = r;
  while (*first - 1 > top && !row(*first - 1)) (*first)--;
  *last = r;
  while (*last + 1 < bottom && !row(*last + 1)) (*last)++;
}

}  // namespace

i32 GetData(LayoutContext* ctx, const BoundBox* box) { return Lookup(ctx, *box); }

i32 GetDataChar(LayoutContext* ctx, const CharCell* cell) { return Lookup(ctx, cell->box); }

void BoundBoxTopBottom(const u8* p, BoundBox* box, int stride) {
  const i32 left = box->left;
  const i32 right = box->right;
  i32 top = box->top;
  i32 bottom = box->bottom;
  // Only the columns strictly between the edges count, as the edges are exclusive.
  auto row = [&](i32 y) { return RowInk(p, stride, y, left + 1, right - 1); };

  if (row(top)) {
    // The top cuts through ink: grow by at most a quarter of the height.
    const i32 stop = top - (bottom - top) / 4 > 0 ? top - (bottom - top) / 4 : 0;
    // With top 100 and bottom 140 the search stops at row 90. If every row up to there has ink,
    // top stays where it was.
    for (i32 y = top - 1; y >= stop; y--) {
      if (!row(y)) {
        top = y;
        break;
      }
    }
  } else {
    // The top lands on the blank row just before the first ink. Without any ink it ends at bottom
    // - 1, and the box collapses below.
    i32 y = top + 1;
    while (y < bottom && !row(y)) y++;
    top = y < bottom ? y - 1 : bottom - 1;
  }
  i32 y = bottom - 1;
  while (y > top && !row(y)) y--;
  bottom = y > top ? y + 1 : top + 1;

  const i32 g = bottom - top - 1;
  box->top = static_cast<i16>(top);
  box->bottom = static_cast<i16>(bottom);
  // One content row or none becomes a box of zero height, which callers can tell by bottom equal
  // to top.
  if (g <= 1) {
    box->bottom = box->top;
    return;
  }
  // Neighbour cuts are tried only for 25 to 191 content rows; above 96 rows the height must also
  // be at most three times the width.
  if (!((g <= 96 || g <= 3 * (right - 1 - left)) && g >= 25 && g <= 191)) return;
  const i32 window = g > 71 ? 18 : g / 4;

  // A thin stroke above a gap near the top belongs to a neighbour.
  for (i32 r = top + window; r > top; r--) {
    // The scan runs from inside towards the edge and judges only the first blank row it meets,
    // together with the whole gap around it.
    if (row(r)) continue;
    i32 gapFirst = 0;
    i32 gapLast = 0;
    GapRun(row, r, top, bottom, &gapFirst, &gapLast);
    i32 u0 = -1;
    i32 u1 = -1;
    for (i32 x = left + 1; x <= right - 1; x++) {
      if (!ColInk(p, stride, x, top + 1, gapFirst - 1)) continue;
      if (u0 < 0) u0 = x;
      u1 = x;
    }
    // With left 0 and right 41 the limit is 20. Ink over columns 5 to 20 measures 17, so top moves
    // to the gap's last row and the stroke is left out.
    if (u0 >= 0 && u1 - u0 + 2 <= (right - 1 - left) / 2) top = gapLast;
    break;
  }
  // A tail hanging below a gap near the bottom.
  for (i32 r = bottom - window; r < bottom; r++) {
    // The top may have moved down in the loop above, so rows at or before it are skipped.
    if (r <= top || row(r)) continue;
    i32 gapFirst = 0;
    i32 gapLast = 0;
    GapRun(row, r, top, bottom, &gapFirst, &gapLast);
    const i32 b = gapFirst - 1;
    const i32 t0 = gapLast + 1;
    if (t0 >= bottom || b <= top) break;
    // G measures the gap and B the body before it. With top 0, a gap over rows 50 to 60 and bottom
    // 65, G is 10, B is 50 and the tail measures 5; 2 * 5 <= 10 and 10 < 50, so bottom becomes 60.
    const i32 G = t0 - 1 - (b + 1);
    const i32 B = b + 1 - top;
    if (4 * B < G || (2 * (bottom - (t0 - 1)) <= G && G < B)) bottom = t0 - 1;
    break;
  }
  box->top = static_cast<i16>(top);
  box->bottom = static_cast<i16>(bottom);
}

void BoundBoxLeftRight(const u8* p, BoundBox* box, int stride) {
  const i32 top = box->top;
  const i32 bottom = box->bottom;
  i32 left = box->left;
  i32 right = box->right;
  auto col = [&](i32 x) { return ColInk(p, stride, x, top + 1, bottom - 1); };

  i32 first = left + 1;
  while (first < right && !col(first)) first++;
  // Without ink the box is left unchanged, whereas BoundBoxTopBottom collapses it.
  if (first >= right) return;
  // This search needs no bound, because column first is known to hold ink.
  i32 last = right - 1;
  while (!col(last)) last--;
  left = first - 1;
  right = last + 1;

  const i32 w = right - left - 1;
  const i32 h = bottom - 1 - top;
  // Rows spanned by the ink of columns [x0, x1], or false without ink.
  auto span = [&](i32 x0, i32 x1, i32* r0, i32* r1) {
    *r0 = -1;
    for (i32 y = top + 1; y <= bottom - 1; y++) {
      if (!RowInk(p, stride, y, x0, x1)) continue;
      if (*r0 < 0) *r0 = y;
      *r1 = y;
    }
    return *r0 >= 0;
  };
  if ((w <= 96 || w <= 3 * h) && w <= 192 && h <= 192) {
    const i32 window = w / 8;
    for (i32 c = left + window; c > left; c--) {
      if (col(c)) continue;
      i32 gap = c;
      // Only a gap met on the very first probe can reach further inwards; for a later probe the
      // column before it was already seen to hold ink.
      if (gap == left + window)
        while (gap + 1 < right && !col(gap + 1)) gap++;
      i32 r0 = 0;
      i32 r1 = 0;
      // The piece left of the gap goes if its ink spans at most half the height, or if the gap's
      // end lies at least a quarter of the width in. For h = 40, ink on rows 10 to 28 measures 20
      // and is cut.
      if (span(left + 1, gap - 1, &r0, &r1) && (r1 + 2 - r0 <= h / 2 || gap - left >= w / 4)) left = gap;
      break;
    }
    for (i32 c = right - window; c < right; c++) {
      if (col(c)) continue;
      i32 r0 = 0;
      i32 r1 = 0;
      if (!span(c + 1, right - 1, &r0, &r1)) break;
      if (r1 + 2 - r0 <= h / 2) {
        right = c;
      } else if (c == right - window) {
        // A tall piece is cut only when it and the gap together take up a quarter of the width.
        // The gap is measured on the piece's own rows, so ink above or below them does not end it.
        i32 x = c - 1;
        while (x > left && !ColInk(p, stride, x, r0, r1)) x--;
        if (x > left && right - (x + 1) >= w / 4) right = x + 1;
      }
      break;
    }
  }
  box->left = static_cast<i16>(left);
  box->right = static_cast<i16>(right);
}

void BoundCharBoxChar(LayoutContext* ctx, CharCell* cell) {
  const u8* p = ctx->blockPixels;
  if (p == nullptr) return;
  const i32 bw = ctx->blockWidth;
  const i32 bh = ctx->blockHeight;
  // The pixel helpers work in the block's frame, so the block's origin is subtracted here and
  // added back at the end.
  BoundBox b{static_cast<i16>(cell->box.left - ctx->blockX), static_cast<i16>(cell->box.right - ctx->blockX),
             static_cast<i16>(cell->box.top - ctx->blockY), static_cast<i16>(cell->box.bottom - ctx->blockY)};
  auto inCols = [bw](i32 x) { return x >= -1 && x <= bw; };
  auto inRows = [bh](i32 y) { return y >= -1 && y <= bh; };
  // Exclusive edges may lie one step outside the pixels, hence -1 and the size itself are allowed.
  // A box further out is left unchanged.
  if (!inCols(b.left) || !inCols(b.right) || !inRows(b.top) || !inRows(b.bottom)) return;
  // No inside: nothing to bound, and a box on the last row would read past it.
  if (b.right - b.left < 2 || b.bottom - b.top < 2) return;
  const BoundBox old = b;
  BoundBoxTopBottom(p, &b, bw);
  // The sides are tightened second, so that they see only the rows that survived the vertical cut.
  BoundBoxLeftRight(p, &b, bw);

  // A vertical edge has to move in by more than a quarter of the new height before the sides are
  // looked at again.
  const i32 m = (b.bottom - b.top) / 4;
  if (b.top - old.top > m || old.bottom - b.bottom > m) {
    // A tail was cut off; the sides may have been held out by it.
    if (b.left == old.left && m > 0 && b.left > 0) {
      // An edge that tightening left in place is moved outwards to the nearest blank column, at
      // most m steps; if none is found it stays.
      for (i32 x = b.left, k = 0; k < m && x > 0; x--, k++) {
        if (!ColInk(p, bw, x, b.top + 1, b.bottom - 1)) {
          b.left = static_cast<i16>(x);
          break;
        }
      }
    }
    if (b.right == old.right && m > 0) {
      for (i32 x = b.right, k = 0; k < m && x < bw; x++, k++) {
        if (!ColInk(p, bw, x, b.top + 1, b.bottom - 1)) {
          b.right = static_cast<i16>(x);
          break;
        }
      }
    }
  }
  cell->box = BoundBox{static_cast<i16>(b.left + ctx->blockX), static_cast<i16>(b.right + ctx->blockX),
                       static_cast<i16>(b.top + ctx->blockY), static_cast<i16>(b.bottom + ctx->blockY)};
}

void BoundCharBox(LayoutContext* ctx, BoundBox* box) {
  // A temporary cell lets plain boxes share the cell routine, which uses nothing but the cell's
  // box.
  CharCell cell{};
  cell.box = *box;
  BoundCharBoxChar(ctx, &cell);
  *box = cell.box;
}

bool BlockInkIn(const LayoutContext* ctx, i32 left, i32 right, i32 top, i32 bottom) {
  if (ctx->blockPixels == nullptr) return false;
  for (i32 y = top; y < bottom; y++) {
    const i32 by = y - ctx->blockY;
    if (by < 0 || by >= ctx->blockHeight) continue;
    for (i32 x = left; x < right; x++) {
      // With blockX 100, columns 95 to 99 give -5 to -1 and are skipped, so a rectangle may reach
      // beyond the block.
      const i32 bx = x - ctx->blockX;
      if (bx < 0 || bx >= ctx->blockWidth) continue;
      if (ctx->blockPixels[static_cast<size_t>(by) * static_cast<size_t>(ctx->blockWidth) + static_cast<size_t>(bx)] ==
          0) {
        return true;
      }
    }
  }
  return false;
}
