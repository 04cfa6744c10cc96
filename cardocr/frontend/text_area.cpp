/*
 * Finds the text blocks of an edge map and records them in reading order. FindTextArea resets the
 * context and has the text boundary found; FindTextBlocks then lays out the scratch memory, builds
 * running counts of edge pixels, and starts from one box that covers the area. A chain of scans
 * splits that box, after which the boxes are sorted, resized and copied to the block records,
 * where large blocks may get an angle of their own. The result stands if the boxes hold enough of
 * the area's edge pixels.
 */
#include <algorithm>

#include "frontend/text_finder.h"
#include "frontend/text_finder_util.h"

using namespace tf;

namespace {

bool OverlapsAnother(const LayoutContext* c, i32 j, const BoundBox& b) {
  for (i32 k = 0; k < c->blockCount; ++k) {
    if (k == j) continue;
    const BoundBox& o = c->blocks[k]->box;
    // An overlap of one pixel is let pass: columns 10 to 20 and 19 to 30 do not collide, 10 to 20
    // and 18 to 30 do.
    if (o.left + 1 < b.right && b.left < o.right - 1 && o.top + 1 < b.bottom && b.top < o.bottom - 1) return true;
  }
  return false;
}

// Pixels on the sides themselves are not counted.
i32 EdgesInside(const LayoutContext* c, const BoundBox& b) {
  i32 n = 0;
  for (i32 y = b.top + 1; y < b.bottom; ++y)
    for (i32 x = b.left + 1; x < b.right; ++x) n += IsEdge(c, x, y);
  return n;
}

// Two boxes lie in different bands when one is below the other in rows: for
// boxes of very different heights when one lies wholly past the other, else
// when the middle row of one lies outside the other's rows.
bool RowsBefore(const BoundBox& a, const BoundBox& b) {
  const i32 ha = a.bottom - a.top;
  const i32 hb = b.bottom - b.top;
  if (ha < hb / 2 || hb < ha / 2) return a.top >= b.bottom;
  // Rows 40 to 60 come past rows 20 to 44 although they share a few, because the middle row 32 is
  // below 40.
  return (b.top + b.bottom) / 2 < a.top;
}

}  // namespace

namespace tf {

// Expects the edge map inside the work buffer, with its size already in c. Behind the map come the
// row counts, the column counts and the boxes, so a 320 by 240 map needs 3 * 76800 bytes plus the
// boxes. The 50 block and 50 text records sit at the far end of the buffer, and the size check
// keeps them clear of the scratch part. Nothing is cleared here.
i32 PlaceFinderScratch(LayoutContext* c, LayoutContext* out) {
  const i64 mapBytes = static_cast<i64>(c->mapWidth) * c->mapHeight;
  u8* const buffer = out->workBuffer;
  if (buffer == nullptr) return -6;
  u8* const scratchEnd = buffer + Min(kScratchBytes, out->workBufferSize);
  u8* const counts = c->edgeImage + mapBytes;
  u8* const boxes = counts + 2 * mapBytes;
  if (c->edgeImage < buffer || boxes + kMaxBoxes * sizeof(BoundBox) > scratchEnd) return -6;
  const i64 recordBytes = 50 * static_cast<i64>(sizeof(BlockRect) + sizeof(TextBlock));
  if (out->workBufferSize < kScratchBytes + recordBytes) return -6;
  c->rowEdgeSum = counts;
  c->colEdgeSum = counts + mapBytes;
  c->boxes = reinterpret_cast<BoundBox*>(boxes);
  u8* end = buffer + out->workBufferSize;
  TextBlock* text = reinterpret_cast<TextBlock*>(end - 50 * sizeof(TextBlock));
  BlockRect* rects = reinterpret_cast<BlockRect*>(reinterpret_cast<u8*>(text) - 50 * sizeof(BlockRect));
  for (i32 i = 0; i < 50; ++i) {
    out->blocks[i] = rects + i;
    out->textBlocks[i] = text + i;
  }
  return 1;
}

}  // namespace tf

void RecordAccumulateNumber(const u8* edge, LayoutContext* ctx) {
  const i32 W = ctx->mapWidth;
  const i32 H = ctx->mapHeight;
  if (H < 2) return;
  u8* row = ctx->rowEdgeSum;
  u8* col = ctx->colEdgeSum;
  for (i32 y = 1; y < H; ++y)
    for (i32 x = 1; x < W; ++x) {
      const i32 i = y * W + x;
      const u8 e = edge[i] == kEdge ? 1 : 0;
      // The counts wrap at 256, so a difference of two must also be taken modulo 256 and holds for
      // up to 255 edge pixels. Row 0 and column 0 are not written and serve as the zero start.
      row[i] = static_cast<u8>(row[i - 1] + e);
      col[i] = static_cast<u8>(col[i - W] + e);
    }
}

// Reading order: boxes are taken by middle row, greatest first; a box joins
// the band of the box that opened it when neither lies in rows beyond the
// other, else it opens the next band. Within a band boxes run left to
// right. Every tie falls back to the list position, so the order is total.
void SortBoxesInReadingOrder(BoundBox* boxes, i32 count) {
  if (count < 2) return;
  struct Item {
    BoundBox box;
    i32 index;
    i32 band;
  };
  Item items[kMaxBoxes];
  for (i32 i = 0; i < count; ++i) items[i] = {boxes[i], i, 0};
  // Sharing a band is not transitive, so it cannot serve as a sort order; bands are assigned in a
  // separate walk between two sorts that each have a strict order.
  std::sort(items, items + count, [](const Item& a, const Item& b) {
    const i32 ma = a.box.top + a.box.bottom;
    const i32 mb = b.box.top + b.box.bottom;
    if (ma != mb) return ma > mb;
    if (a.box.left != b.box.left) return a.box.left < b.box.left;
    return a.index < b.index;
  });
  i32 band = 0;
  i32 anchor = 0;
  for (i32 i = 1; i < count; ++i) {
    const BoundBox& a = items[anchor].box;
    const BoundBox& b = items[i].box;
    // Comparing with the box that opened the band, not the previous one, keeps a slanting row of
    // boxes from drawing the band ever further.
    if (RowsBefore(a, b) || RowsBefore(b, a)) {
      ++band;
      anchor = i;
    }
    items[i].band = band;
  }
  std::sort(items, items + count, [](const Item& a, const Item& b) {
    if (a.band != b.band) return a.band < b.band;
    if (a.box.left != b.box.left) return a.box.left < b.box.left;
    return a.index < b.index;
  });
  for (i32 i = 0; i < count; ++i) boxes[i] = items[i].box;
}

i32 RecordTextBlocks(const u8* edge, i32 width, i32 height, LayoutContext* ctx) {
  ctx->blockCount = 0;
  i32 n = 0;
  for (i32 i = 0; i < ctx->boxCount; ++i) {
    if (!ctx->boxValid[i]) continue;
    ctx->blocks[n]->box = ctx->boxes[i];
    ctx->blocks[n]->angle = ctx->skew;
    ctx->blocks[n]->pixels = nullptr;
    // The fiftieth box already fails, so at most 49 are recorded; blockCount is still 0 then.
    if (++n == 50) return -6;
  }
  if (n == 0) return -6;
  ctx->textBlockCount = 0;
  ctx->blockCount = n;
  const i32 aW = ctx->areaRight - ctx->areaLeft;
  const i32 aH = ctx->areaBottom - ctx->areaTop;
  for (i32 j = 0; j < n; ++j) {
    BlockRect* blk = ctx->blocks[j];
    const i32 h = blk->box.bottom - blk->box.top;
    const i32 w = blk->box.right - blk->box.left;
    // An own angle is measured for blocks that span at least half the area in one direction and
    // are over 11 across; shorter ones keep the picture's skew.
    if (!((h > 11 && w >= aW / 2) || (w > 11 && h >= aH / 2))) continue;
    const i32 g = GetBlockSkew(edge, &blk->box, width, height);
    if (g == 0) continue;
    BoundBox turned = blk->box;
    if (!IsLegalSkewAngle(edge, &turned, width, height, g)) continue;
    // If the widened box would run into another block, the old box stays, but the block still
    // takes the new angle.
    if (!OverlapsAnother(ctx, j, turned)) blk->box = turned;
    blk->angle = ctx->skew + g;
  }
  // The area shrinks or grows to the union of the final boxes, turned ones included.
  BoundBox u = ctx->blocks[0]->box;
  for (i32 j = 1; j < n; ++j) {
    const BoundBox& b = ctx->blocks[j]->box;
    u = MakeBox(Min(u.left, b.left), Max(u.right, b.right), Min(u.top, b.top), Max(u.bottom, b.bottom));
  }
  ctx->areaLeft = u.left;
  ctx->areaRight = u.right;
  ctx->areaTop = u.top;
  ctx->areaBottom = u.bottom;
  return 1;
}

i32 FindTextBlocks(LayoutContext* state, LayoutContext* out) {
  LayoutContext* c = state;
  if (c->edgeImage == nullptr) return -1;
  // Too small an area is refused before any scratch memory is touched.
  if (c->areaBottom - c->areaTop < 60 || TooNarrowArea(c, c->areaRight - c->areaLeft)) return -6;
  if (PlaceFinderScratch(c, out) < 0) return -6;
  const i64 mapBytes = static_cast<i64>(c->mapWidth) * c->mapHeight;
  for (i64 i = 0; i < 2 * mapBytes; ++i) c->rowEdgeSum[i] = 0;
  RecordAccumulateNumber(c->edgeImage, c);

  for (i32 i = 0; i < kMaxBoxes; ++i) {
    c->boxes[i] = BoundBox{0, 0, 0, 0};
    c->boxValid[i] = 0;
  }
  c->boxes[0] = MakeBox(c->areaLeft, c->areaRight, c->areaTop, c->areaBottom);
  c->boxValid[0] = 1;
  c->boxCount = 1;

  if (c->areaBottom - c->areaTop > c->areaRight - c->areaLeft) {
    PreVerticalScan(c);
    PreHorizontalScan(c);
    PreVerticalScan(c);
    PreHorizontalScan(c);
  } else {
    PreHorizontalScan(c);
    PreVerticalScan(c);
    PreHorizontalScan(c);
    PreVerticalScan(c);
  }
  i32 (*const passes[])(LayoutContext*) = {FirstScan,      HorizontalScan,  FirstVerticalScan,
                                           HorizontalScan, LargeBlockBreak, HorizontalScan};
  // Each pass works on the boxes left by the one before, so the order matters. A negative result
  // ends the search, unlike in the four scans above.
  for (auto pass : passes) {
    const i32 r = pass(c);
    if (r < 0) return r;
  }
  SortBoxesInReadingOrder(c->boxes, c->boxCount);
  ResizeBlock(c);
  const i32 r = RecordTextBlocks(c->edgeImage, c->mapWidth, c->mapHeight, out);
  if (r < 0) return r;
  // FindTextArea passes one context as both arguments, so this is the union that RecordTextBlocks
  // has just stored.
  out->textArea = MakeBox(c->areaLeft, c->areaRight, c->areaTop, c->areaBottom);

  const i32 inArea = EdgesInside(c, out->textArea);
  i32 inBoxes = 0;
  for (i32 i = 0; i < c->boxCount; ++i)
    if (c->boxValid[i]) inBoxes += EdgesInside(c, c->boxes[i]);
  // The boxes must hold two thirds of the area's edge pixels: of 900, at least 600. Pixels in two
  // overlapping boxes count twice.
  return inBoxes >= 2 * inArea / 3 ? 1 : -6;
}

// The map must lie in the context's work buffer with room behind it, as PlaceFinderScratch puts
// the counts there.
i32 FindTextArea(u8* edge, i32 width, i32 height, LayoutContext* ctx) {
  ctx->edgeImage = edge;
  if (edge == nullptr) return -1;
  ctx->areaLeft = ctx->areaRight = ctx->areaTop = ctx->areaBottom = 0;
  ctx->topGapStart = ctx->bottomGapStart = ctx->topGapLength = ctx->bottomGapLength = 0;
  ctx->mapWidth = width;
  ctx->mapHeight = height;
  const i32 r = FindTextBoundary(ctx, ctx);
  if (r < 0) return r;
  return FindTextBlocks(ctx, ctx);
}
