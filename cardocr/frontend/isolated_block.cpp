#include "frontend/text_finder.h"
#include "frontend/text_finder_util.h"

using namespace tf;

namespace {

// Moves one corner of the box off the fill outside a deskewed picture.
void TrimCorner(const LayoutContext* c, BoundBox* b, bool leftSide, bool topSide) {
  const i32 y = topSide ? b->top : b->bottom;
  const i32 dy = topSide ? 1 : -1;
  const i32 dx = leftSide ? 1 : -1;
  i32 x = leftSide ? b->left : b->right;
  const i32 other = leftSide ? b->right : b->left;
  auto wide = [&](i32 side) { return Abs(other - side) > 6; };
  if (Pixel(c, x, y) != kOutside || !wide(x)) return;
  auto moveRow = [&]() {
    if (topSide)
      b->top = static_cast<i16>(b->top + 1);
    else
      b->bottom = static_cast<i16>(b->bottom - 1);
  };
  if (Pixel(c, x, y + dy) != kOutside) {
    moveRow();
    return;
  }
  for (;;) {
    if (Pixel(c, x, y + dy) != kOutside) {
      moveRow();
      break;
    }
    if (Pixel(c, x, y) != kOutside || !wide(x + dx)) break;
    x += dx;
  }
  if (leftSide)
    b->left = static_cast<i16>(x);
  else
    b->right = static_cast<i16>(x);
}

bool LineLetter(const BoundBox& bi, i32 w, i32 h, const BoundBox& bj) {
  const i32 wj = InnerW(bj), hj = InnerH(bj);
  const i32 dm = Abs(MidRow(bi) - MidRow(bj));
  const i32 gap = bj.left - bi.right;
  if (dm <= hj / 8 && hj >= 13 && Abs(h - hj) < h / 4 && w > 2 * wj && gap < w / 2 && hj < 3 * wj / 2 &&
      wj < 3 * hj / 2)
    return true;
  const i32 mj = MidRow(bj);
  return 0 < gap && gap < wj && wj < 14 && bi.top < mj && mj < bi.bottom &&
         (gap < 7 || (gap == 7 && hj > 4 * wj / 5 && wj > 4 * hj / 5 && wj > 10));
}

// How a later box stands to box i in a merging walk: passed over, joined
// to it, or left apart (which ends the walk where the two overlap).
enum class Pairing { kPass, kJoin, kApart };
using PairRule = Pairing (*)(const BoundBox& bi, i32 w, i32 h, const BoundBox& bj);

// Walks the later live boxes along box i's row or down its column and
// merges those the rule joins: box i takes j's right (row) or j's top
// (column) and widens across the walk to cover both. w, h stay box i's
// size at entry.
bool MergeLater(LayoutContext* c, i32 i, Axis along, i32 w, i32 h, PairRule rule) {
  BoundBox& bi = c->boxes[i];
  bool merged = false;
  for (i32 j = i + 1; j < c->boxCount; ++j) {
    if (!c->boxValid[j]) continue;
    const BoundBox bj = c->boxes[j];
    const Pairing p = rule(bi, w, h, bj);
    if (p == Pairing::kPass) continue;
    if (p == Pairing::kApart) {
      if (along == Axis::kRow ? RowsOverlap(bi, bj) : ColsOverlap(bi, bj)) break;
      continue;
    }
    bi = along == Axis::kRow ? MakeBox(bi.left, bj.right, Min(bi.top, bj.top), Max(bi.bottom, bj.bottom))
                             : MakeBox(Min(bi.left, bj.left), Max(bi.right, bj.right), bj.top, bi.bottom);
    c->boxValid[j] = 0;
    merged = true;
  }
  return merged;
}

// A box level with box i continues its line when the two are close and alike
// in size, or when it is a letter that the line leaves off.
Pairing ContinuesLine(const BoundBox& bi, i32 w, i32 h, const BoundBox& bj) {
  const i32 wj = InnerW(bj), hj = InnerH(bj);
  if (hj > 5 * wj / 2) return Pairing::kPass;
  const i32 dm = Abs(MidRow(bi) - MidRow(bj));
  const i32 gap = bj.left - bi.right;
  const bool loose = dm > h / 4 || dm > 3 || dm > hj / 4 || w > 34 || wj > 34;
  if (!loose) {
    if (gap <= 3 && 5 * h / 8 <= hj && 5 * hj / 8 <= h) return Pairing::kJoin;
    const bool bothWide = w > 2 * h && wj > 2 * hj;
    const bool asLoose = (h < 3 * hj / 4 || hj < 3 * h / 4 || wj < 3 * w / 4 || w < 3 * wj / 4 || bothWide) &&
                         (gap >= 3 * h / 2 || gap >= 3 * hj / 2 || bothWide || (!Near34(h, hj) && !Near34(w, wj)));
    if (!asLoose) return Pairing::kJoin;
  }
  return LineLetter(bi, w, h, bj) ? Pairing::kJoin : Pairing::kApart;
}

// A box in box i's column continues it when the two are aligned and alike,
// or when it is a small mark just below.
Pairing ContinuesColumn(const BoundBox& bi, i32 w, i32 h, const BoundBox& bj) {
  const i32 wj = InnerW(bj), hj = InnerH(bj);
  if (wj > 5 * hj / 2) return Pairing::kPass;
  const i32 dm = Abs(MidCol(bi) - MidCol(bj));
  const i32 gap = bi.top - bj.bottom;
  const i32 mc = MidCol(bj);
  const bool mark = 0 < gap && gap <= 5 && gap < hj && bi.left < mc && mc < bi.right && hj < 12;
  const bool apart = dm > w / 4 || dm > 3 || dm > wj / 4 || wj > 34 || w > 34 || h <= gap || (hj > 6 && hj <= gap) ||
                     (!Near34(h, hj) && !Near34(w, wj));
  return !mark && apart ? Pairing::kApart : Pairing::kJoin;
}

// A small square box joins a like one below it in its column on a landscape
// map, beside it in its row otherwise.
Pairing SquareInColumn(const BoundBox& bi, i32 w, i32 h, const BoundBox& bj) {
  const i32 wj = InnerW(bj), hj = InnerH(bj);
  const i32 dc = Abs(MidCol(bi) - MidCol(bj));
  const i32 gap = bi.top - bj.bottom;
  const bool column = dc <= w / 4 && dc < 4 && dc <= wj / 4 && w < 35 && wj < 35;
  const bool join = column && ((gap < 2 * h && gap < 2 * hj && Near34(h, hj) && Near34(w, wj)) ||
                               (gap < h && (gap < hj || hj < 7) && (Near34(h, hj) || Near34(w, wj))));
  return join ? Pairing::kJoin : Pairing::kApart;
}

Pairing SquareInRow(const BoundBox& bi, i32 w, i32 h, const BoundBox& bj) {
  const i32 wj = InnerW(bj), hj = InnerH(bj);
  const i32 dr = Abs(MidRow(bi) - MidRow(bj));
  const i32 gap = bj.left - bi.right;
  const bool join = dr <= h / 4 && dr <= hj / 4 && gap < 3 * h / 2 && gap < 3 * hj / 2 && wj < 35 && dr < 4 && w < 35 &&
                    (Near34(h, hj) || Near34(w, wj));
  return join ? Pairing::kJoin : Pairing::kApart;
}

bool HasLaterLive(const LayoutContext* c, i32 i) {
  for (i32 j = i + 1; j < c->boxCount; ++j)
    if (c->boxValid[j]) return true;
  return false;
}

}  // namespace

i32 BlockDis(BoundBox a, BoundBox b) {
  i32 h = 0;
  if (b.right < a.left)
    h = a.left - b.right;
  else if (a.right < b.left)
    h = b.left - a.right;
  i32 v = 0;
  if (b.bottom < a.top)
    v = a.top - b.bottom;
  else if (a.bottom < b.top)
    v = b.top - a.bottom;
  return Max(h, v);
}

void RemoveIsolatedTextBlock(BoundBox* boxes, i32* flags, i32 i, i32 n) {
  const BoundBox bi = boxes[i];
  const i32 hi = InnerH(bi), wi = InnerW(bi);
  for (i32 j = i + 1; j < n; ++j) {
    const BoundBox bj = boxes[j];
    const i32 hj = InnerH(bj), wj = InnerW(bj);
    if (hj >= 10) continue;
    const i32 m = Min(hi, hj);
    const i32 q = Max(wi, wj) / 4;
    const i32 d = bi.top - bj.bottom;
    const bool match = Abs(bi.left - bj.left) <= q && Abs(bi.right - bj.right) <= q;
    if (match && Abs(d) <= m) {
      flags[j] = 0;
      return;
    }
    if (d > m / 2) return;
  }
}

i32 IsIsolateBlock(LayoutContext* c, i32 i) {
  BoundBox& bi = c->boxes[i];
  const i32 w = InnerW(bi), h = InnerH(bi);
  const i32 aW = c->areaRight - c->areaLeft, aH = c->areaBottom - c->areaTop;
  const i32 W = c->mapWidth, H = c->mapHeight;
  const bool landscape = H < W;

  if (bi.top < (c->areaTop + c->areaBottom) / 2 && w < aW / 4 && h < aH / 4) {
    i32 nearest = aW;
    for (i32 j = 0; j < c->boxCount; ++j)
      if (j != i && c->boxValid[j]) nearest = Min(nearest, BlockDis(bi, c->boxes[j]));
    if (nearest > aW / 4) return 1;
  }
  const bool later = HasLaterLive(c, i);
  if (later && landscape && h < 5 * w / 2) {
    if (MergeLater(c, i, Axis::kRow, w, h, ContinuesLine)) return 0;
  } else if (later && w < 5 * h / 2) {
    if (MergeLater(c, i, Axis::kCol, w, h, ContinuesColumn)) return 0;
  }
  if (h > 30 && w > 35) {
    if (landscape && 5 * w / 4 < h && h < 2 * w) return 1;
    if (!landscape && 5 * h / 4 < w && w < 2 * h) return 1;
  }
  if (!(w <= 5 * h / 4 && h <= 5 * w / 4 && w < W / 4 && h < H / 4)) return 0;
  const bool merged =
      landscape ? MergeLater(c, i, Axis::kCol, w, h, SquareInColumn) : MergeLater(c, i, Axis::kRow, w, h, SquareInRow);
  if (merged) return 0;
  if (h > 30 && bi.left < (c->areaLeft + c->areaRight) / 2) {
    for (i32 j = i + 1; j < c->boxCount; ++j)
      if (c->boxValid[j] && RowsOverlap(bi, c->boxes[j])) return 1;
    if (h > 42) return 0;
  }
  if (!HasLaterLive(c, i) && h < w && landscape && w > 42 && h > 18 && w > W / 6) return h <= H / 6 ? 1 : 0;
  return 1;
}

void ResizeBlock(LayoutContext* c) {
  const i32 aW = c->areaRight - c->areaLeft, aH = c->areaBottom - c->areaTop;
  const i32 W = c->mapWidth, H = c->mapHeight;
  for (i32 i = 0; i < c->boxCount; ++i) {
    if (!c->boxValid[i]) continue;
    if (IsIsolateBlock(c, i)) {
      c->boxValid[i] = 0;
      RemoveIsolatedTextBlock(c->boxes, c->boxValid, i, c->boxCount);
      continue;
    }
    BoundBox& b = c->boxes[i];
    TrimCorner(c, &b, true, true);
    TrimCorner(c, &b, true, false);
    TrimCorner(c, &b, false, true);
    TrimCorner(c, &b, false, false);
    const i32 w = b.right - b.left, h = b.bottom - b.top;
    if (w < 7 || h < 6) {
      c->boxValid[i] = 0;
      continue;
    }
    if (w > W / 2 && h > H / 2 && w > aW / 2 && h > aH / 2) c->boxValid[i] = 0;
  }
}
