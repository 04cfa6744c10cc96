// Before the scans: specks are erased, every block is bounded to its ink
// and the bounds are cut where they bridge separate pieces of text.
#include <cstring>

#include "layout/layout_box.h"
#include "layout/layout_steps.h"
#include "records/box_bounds.h"

namespace {

// Prepares bounds for the text on a card, working directly on one-byte pixels where 0 is ink and
// any other value counts as paper. DeleteNoisePoint wipes isolated specks inside a box.
// BoundAllBlocks fills the list with one ink-tight box per usable block, in card coordinates, and
// BoundCardROI then walks that list and cuts boxes in two where a column or row is thin enough.
// The pixel helpers use coordinates relative to the block, so boxes are shifted by blockX and
// blockY on the way in and out.
struct Pixels {
  u8* p;
  i32 stride;
  i32 height;
  // Outside the buffer reads as paper: the triple rules look one past the run.
  bool ink(i32 x, i32 y) const {
    return x >= 0 && x < stride && y >= 0 && y < height && p[static_cast<size_t>(y) * stride + x] == 0;
  }
  // Writes without a bounds check, so it may be called only for pixels that ink() has reported as
  // ink.
  void clear(i32 x, i32 y) { p[static_cast<size_t>(y) * stride + x] = 255; }
};

bool AllPaper(const Pixels& px, std::initializer_list<std::pair<i32, i32>> at) {
  for (const auto& [x, y] : at)
    if (px.ink(x, y)) return false;
  return true;
}

bool RowPaper(const Pixels& px, i32 y, i32 x0, i32 x1) {
  for (i32 x = x0; x <= x1; x++)
    if (px.ink(x, y)) return false;
  return true;
}

// Erases one to three pixels in a straight run with paper all round, starting from the pixel with
// the smallest x and y. For a run at x 5, 6 and 7, the calls at 7 and 6 fail on the ink to their
// left, and the call at 5 clears all three.
void EraseSpeck(Pixels& px, i32 x, i32 y) {
  const bool e = px.ink(x + 1, y);
  if (e) {
    const bool e2 = px.ink(x + 2, y);
    if (!e2 && AllPaper(px, {{x - 1, y},
                             {x - 1, y - 1},
                             {x, y - 1},
                             {x - 1, y + 1},
                             {x, y + 1},
                             {x + 1, y - 1},
                             {x + 1, y + 1},
                             {x + 2, y - 1},
                             {x + 2, y + 1}})) {
      px.clear(x, y);
      px.clear(x + 1, y);
    } else if (e2 && RowPaper(px, y - 1, x - 1, x + 3) && RowPaper(px, y + 1, x - 1, x + 3) &&
               AllPaper(px, {{x - 1, y}, {x + 3, y}})) {
      px.clear(x, y);
      px.clear(x + 1, y);
      px.clear(x + 2, y);
    }
    return;
  }
  // The right neighbour is already known to be paper and the pixel at y + 1 is tested next, so
  // these six complete the ring.
  const bool ringPaper =
      AllPaper(px, {{x, y - 1}, {x + 1, y - 1}, {x - 1, y - 1}, {x - 1, y}, {x - 1, y + 1}, {x + 1, y + 1}});
  if (!ringPaper) return;
  const bool s = px.ink(x, y + 1);
  if (!s) {
    px.clear(x, y);
  } else if (!px.ink(x, y + 2) && RowPaper(px, y + 2, x - 1, x + 1)) {
    px.clear(x, y);
    px.clear(x, y + 1);
  } else if (px.ink(x, y + 2) && AllPaper(px, {{x - 1, y + 2}, {x + 1, y + 2}}) && RowPaper(px, y + 3, x - 1, x + 1)) {
    px.clear(x, y);
    px.clear(x, y + 1);
    px.clear(x, y + 2);
  }
}

bool RowBlank(const u8* p, i32 w, i32 y) {
  const u8* row = p + static_cast<size_t>(y) * w;
  for (i32 x = 0; x < w; x++)
    if (row[x] == 0) return false;
  return true;
}

// Duplicates entry k at k + 1, flagged 1, after moving the tail up. A full list returns false and
// stays unchanged.
bool InsertCopy(LayoutList* list, i32 k) {
  if (list->boxTotal + 1 > kBoxListSize) return false;
  const size_t tail = static_cast<size_t>(list->boxTotal - k - 1);
  std::memmove(list->boxList + k + 2, list->boxList + k + 1, tail * sizeof(BoundBox));
  std::memmove(list->boxFlags + k + 2, list->boxFlags + k + 1, tail * sizeof(i32));
  list->boxList[k + 1] = list->boxList[k];
  list->boxFlags[k + 1] = 1;
  list->boxTotal++;
  return true;
}

void RemoveEntry(LayoutList* list, i32 k) {
  const size_t tail = static_cast<size_t>(list->boxTotal - k - 1);
  std::memmove(list->boxList + k, list->boxList + k + 1, tail * sizeof(BoundBox));
  std::memmove(list->boxFlags + k, list->boxFlags + k + 1, tail * sizeof(i32));
  list->boxTotal--;
}

// Wide boxes on the right of a tall box that together cover its height mean
// the tall box is a column of line starts, to be cut by rows.
bool CoveredByNeighbours(const LayoutList* list, const BoundBox& k, bool tall) {
  const i32 w = SpanW(k);
  const i32 h = SpanH(k);
  i32 lo = INT32_MAX;
  i32 hi = INT32_MIN;
  for (i32 j = 0; j < list->boxTotal; j++) {
    const BoundBox& b = list->boxList[j];
    if (tall) {
      if (b.left > k.right && RowsOverlap(b, k) && b.left - k.right < w && SpanH(b) < SpanW(b)) {
        lo = std::min<i32>(lo, b.top);
        hi = std::max<i32>(hi, b.bottom);
      }
    } else if (b.bottom < k.top && ColsOverlap(b, k) && k.top - b.bottom < h && SpanH(b) > SpanW(b)) {
      lo = std::min<i32>(lo, b.left);
      hi = std::max<i32>(hi, b.right);
    }
  }
  // No neighbour qualified, so lo and hi still have their starting values.
  if (lo > hi) return false;
  // Only the outer reach of the neighbours counts, not gaps between them. For a tall box from 100
  // to 300, they must begin at 150 or before and end at 250 or after.
  return tall ? lo <= k.top + h / 4 && hi >= k.bottom - h / 4 : lo <= k.left + w / 4 && hi >= k.right - w / 4;
}

i32 InkOnColumn(const Pixels& px, i32 x, i32 y0, i32 y1) {
  i32 n = 0;
  for (i32 y = y0; y <= y1; y++) n += px.ink(x, y);
  return n;
}

i32 InkOnRow(const Pixels& px, i32 y, i32 x0, i32 x1) {
  i32 n = 0;
  for (i32 x = x0; x <= x1; x++) n += px.ink(x, y);
  return n;
}

i32 FindCutColumn(const Pixels& px, const BoundBox& b) {
  // Searches from the right and takes the first column where no row has three ink pixels side by
  // side, so thin strokes may be crossed. Boxes less than 48 from left to right give -1.
  for (i32 x = b.right - 24; x >= b.left + 24; x--) {
    bool usable = true;
    for (i32 y = b.top + 1; y <= b.bottom - 1 && usable; y++)
      usable = !(px.ink(x, y) && px.ink(x - 1, y) && px.ink(x + 1, y));
    if (!usable) continue;
    // Of the column found and the one to its left, the one with less ink is cut.
    if (InkOnColumn(px, x - 1, b.top + 1, b.bottom - 1) < InkOnColumn(px, x, b.top + 1, b.bottom - 1)) return x - 1;
    return x;
  }
  return -1;
}

i32 FindCutRow(const Pixels& px, const BoundBox& b) {
  // The margins differ: 24 rows at the bottom but only 2 at the top. For a box from 0 to 60, rows
  // 36 down to 2 are tried.
  for (i32 y = b.bottom - 24; y >= b.top + 2; y--) {
    bool usable = true;
    for (i32 x = b.left + 1; x <= b.right - 1 && usable; x++)
      usable = !(px.ink(x, y) && px.ink(x, y - 1) && px.ink(x, y + 1));
    if (!usable) continue;
    if (InkOnRow(px, y - 1, b.left + 1, b.right - 1) < InkOnRow(px, y, b.left + 1, b.right - 1)) return y - 1;
    return y;
  }
  return -1;
}

}  // namespace

void DeleteNoisePoint(u8* pixels, i32 stride, i32 height, BoundBox* box) {
  if (pixels == nullptr || box->right - box->left < 2 || box->bottom - box->top < 2) return;
  if (box->left < 0 || box->top < 0 || box->right >= stride || box->bottom >= height) return;
  if (box->bottom - 2 <= box->top) return;
  Pixels px{pixels, stride, height};
  // Only starting pixels inside the box's border are tried, though a run may reach on to the right
  // or bottom edge.
  for (i32 y = box->bottom - 2; y >= box->top + 1; y--)
    for (i32 x = box->right - 2; x >= box->left + 1; x--)
      if (px.ink(x, y)) EraseSpeck(px, x, y);
}

void BoundAllBlocks(LayoutContext* ctx, LayoutList* list) {
  list->boxTotal = 0;
  const i32 n = std::min(ctx->blockCount, kMaxBlocks);
  for (i32 i = 0; i < n; i++) {
    const BlockRect* block = ctx->blocks[i];
    if (block == nullptr || block->pixels == nullptr) continue;
    // These fields are overwritten for each block with pixels, so after the loop ctx describes the
    // last of them.
    ctx->blockX = block->box.left;
    ctx->blockY = block->box.top;
    ctx->blockWidth = InnerW(block->box);
    ctx->blockHeight = InnerH(block->box);
    ctx->blockPixels = block->pixels;
    const u8* p = block->pixels;
    const i32 W = ctx->blockWidth;
    const i32 H = ctx->blockHeight;
    if (W < 1 || H < 1) continue;

    // In a wide block a rule at the top or bottom, apart from the text
    // by a blank row, is left out.
    i32 start = 1;
    i32 end = H;
    if (H < W) {
      // The blank row nearest to row 12 wins, and everything before it is left out. With a rule on
      // rows 2 to 4, blank rows 5 to 8 and text from row 9, start becomes 9.
      for (i32 y = std::min(12, H - 1); y >= 0; y--) {
        if (RowBlank(p, W, y)) {
          start = y + 1;
          break;
        }
      }
      for (i32 y = std::max(H - 12, 0); y < H; y++) {
        if (RowBlank(p, W, y)) {
          end = y;
          break;
        }
      }
    }
    i32 topInk = start;
    while (topInk < H && RowBlank(p, W, topInk)) topInk++;
    i32 bottomInk = end - 1;
    while (bottomInk >= topInk && RowBlank(p, W, bottomInk)) bottomInk--;
    if (topInk >= H || bottomInk < topInk) continue;
    Pixels px{const_cast<u8*>(p), W, H};
    // Row topInk holds ink, so this search stops inside the block.
    i32 first = 0;
    while (first < W && InkOnColumn(px, first, topInk, bottomInk) == 0) first++;
    i32 last = W - 1;
    while (last > first && InkOnColumn(px, last, topInk, bottomInk) == 0) last--;
    const BoundBox b = MakeBox(first, last + 1, topInk - 1, bottomInk + 1);
    // A block taller than wide holds a sideways line: its text size is
    // its width, as a wide block's is its height.
    const bool tall = H > W;
    const i32 across = tall ? SpanW(b) : SpanH(b);
    const i32 along = tall ? SpanH(b) : SpanW(b);
    // Boxes with a text size of 16 or less or a length of 24 or less are dropped, as are boxes
    // beyond the list's capacity.
    if (across <= 16 || along <= 24 || list->boxTotal >= kBoxListSize) continue;
    list->boxList[list->boxTotal] = Shifted(b, ctx->blockX, ctx->blockY);
    list->boxFlags[list->boxTotal] = 1;
    list->boxTotal++;
  }
}

i32 BoundCardROI(LayoutContext* ctx, LayoutList* list) {
  BoundAllBlocks(ctx, list);
  // With fewer than two boxes nothing is cut, but the list stays filled.
  if (list->boxTotal < 2) return 0;
  // After a cut, entry k is the right or larger-y part and k + 1 the rest. The rest is visited
  // next and can be cut again, so one box may yield several.
  for (i32 k = 0; k < list->boxTotal; k++) {
    // Must come before the shift below, which relies on the block origin in ctx; BoundAllBlocks
    // left that on its last block.
    if (GetData(ctx, &list->boxList[k]) == 0) continue;
    const BoundBox b = Shifted(list->boxList[k], -ctx->blockX, -ctx->blockY);
    const i32 w = SpanW(b);
    const i32 h = SpanH(b);
    bool byColumn = w < h;
    // A tall box is normally cut by a column and a wide one by a row; covering neighbours reverse
    // this for boxes under 600 by 144. The next test needs w >= h, so a box reversed here is not
    // turned back.
    if (byColumn && h < 600 && w < 144 && CoveredByNeighbours(list, list->boxList[k], true)) byColumn = false;
    if (!byColumn && w >= h && w < 600 && h < 144 && CoveredByNeighbours(list, list->boxList[k], false))
      byColumn = true;
    const Pixels px{ctx->blockPixels, ctx->blockWidth, ctx->blockHeight};
    const i32 cut = byColumn ? FindCutColumn(px, b) : FindCutRow(px, b);
    if (cut < 0 || !InsertCopy(list, k)) continue;
    BoundBox& keep = list->boxList[k];
    BoundBox& copy = list->boxList[k + 1];
    if (byColumn) {
      keep.left = static_cast<i16>(cut + ctx->blockX);
      copy.right = static_cast<i16>(cut + ctx->blockX);
    } else {
      keep.top = static_cast<i16>(cut + ctx->blockY);
      copy.bottom = static_cast<i16>(cut + ctx->blockY);
    }
    BoundCharBox(ctx, &keep);
    BoundCharBox(ctx, &copy);
    // A leftover strip from a row cut, at most 23 high, is removed, and the loop goes on with the
    // entry that followed it.
    if (!byColumn && SpanH(copy) <= 23) RemoveEntry(list, k + 1);
  }
  return 1;
}
