/*
 * Samples the grey source picture into the pixel buffers of text blocks, turned by the angle of
 * the block, and fits upright boxes to a small skew. A box's sides lie just outside its image, so
 * a block measures right - left - 1 by bottom - top - 1 pixels. Positions in the rotated picture
 * are mapped back to the source in integers, with sine and cosine scaled by 65536. A block whose
 * samples would fall outside the source is painted white.
 */
#include "frontend/image/image_primitives.h"
#include "frontend/rotation.h"
#include "halcyon/int_math.h"

namespace {

constexpr i32 kHeadRows = 5;  // rows of a block buffer before its image

void WhiteOut(BlockRect* block, i32 n, i32 m) { __memset__(block->pixels + kHeadRows * n, 255, n * m); }

}  // namespace

// The buffer must hold (kHeadRows + m) * n bytes. RotateImageBlocks drops the result, so a block
// that cannot be sampled shows up there as a white image.
i32 RotateOneBlock(LayoutContext* ctx, const u8* gray, const ImageSizeInfo* info, BlockRect* block) {
  const BoundBox b = block->box;
  const i32 n = b.right - b.left - 1;
  const i32 m = b.bottom - b.top - 1;
  if (n <= 0 || m <= 0 || block->pixels == nullptr) return -1;
  if (gray == nullptr) {
    WhiteOut(block, n, m);
    return -1;
  }
  const i32 L = ctx->textArea.left;
  const i32 T = ctx->textArea.top;
  const i32 W = info->width;
  const i32 H = info->height;
  const i32 c = qCos(block->angle);
  const i32 s = qSin(block->angle);
  u8* out = block->pixels + kHeadRows * n;
  if (Abs(c) <= 9 || Abs(s) <= 9) {
    if (!(T + b.top >= 0 && L + b.left >= 0 && T + b.bottom + 1 < H - 1 && L + b.right + 1 < W - 1)) {
      WhiteOut(block, n, m);
      return -1;
    }
    for (i32 j = 0; j < m; ++j)
      for (i32 i = 0; i < n; ++i) out[j * n + i] = gray[static_cast<i64>(T + b.top + 1 + j) * W + L + b.left + 1 + i];
    return 1;
  }
  const i64 Wr = info->rotWidth;
  const i64 Hr = info->rotHeight;
  // Coordinates are doubled to keep the picture's centre an integer, which adds one bit to the 16
  // of the cosine: hence the shift by 17, with 65536 as the rounding half. For c = 65536, s = 0
  // and W = Wr = 101, X = 52 gives 50 + (196608 >> 17) = 51.
  auto srcCol = [&](i64 X, i64 Y) {
    return (W - 1) / 2 + ((c * (2 * X - Wr - 1) - s * (2 * Y - Hr - 1) + 65536) >> 17);
  };
  auto srcRow = [&](i64 X, i64 Y) {
    return (H - 1) / 2 + ((s * (2 * X - Wr - 1) + c * (2 * Y - Hr - 1) + 65536) >> 17);
  };
  const i64 x0 = L + b.left, x1 = L + b.right + 2;
  const i64 y0 = T + b.top, y1 = T + b.bottom + 2;
  const bool inside = srcCol(x0, y0) > 0 && srcRow(x0, y0) > 0 && srcRow(x1, y0) > 0 && srcCol(x1, y0) < W - 1 &&
                      srcCol(x0, y1) > 0 && srcRow(x0, y1) < H - 1 && srcCol(x1, y1) < W - 1 && srcRow(x1, y1) < H - 1;
  if (!inside) {
    WhiteOut(block, n, m);
    return -1;
  }
  if (Abs(2 * c) < Abs(2 * s)) return 1;
  const i64 X = L + b.left + 1;
  const i64 Y = T + b.top + 1;
  // The centre of the source is folded in here, so px >> 17 is the column itself and the low 17
  // bits its fraction; a step to the next pixel is then a plain addition.
  i64 rowPx = c * (2 * X - Wr - 1) - s * (2 * Y - Hr - 1) + static_cast<i64>(W - 1) * 65536;
  i64 rowPy = s * (2 * X - Wr - 1) + c * (2 * Y - Hr - 1) + static_cast<i64>(H - 1) * 65536;
  for (i32 j = 0; j < m; ++j) {
    i64 px = rowPx;
    i64 py = rowPy;
    for (i32 i = 0; i < n; ++i) {
      i64 col = px >> 17;
      i64 row = py >> 17;
      const i64 fx = px & 131071;
      const i64 fy = py & 131071;
      // The corner test keeps the samples inside; clamp against rounding.
      col = col < 0 ? 0 : (col > W - 2 ? W - 2 : col);
      row = row < 0 ? 0 : (row > H - 2 ? H - 2 : row);
      // The right and lower neighbours are read too, which is why the clamp stops at W - 2 and H -
      // 2.
      const u8* p = gray + row * W + col;
      const i64 upper = (p[0] * (131072 - fx) + p[1] * fx) >> 17;
      const i64 lower = (p[W] * (131072 - fx) + p[W + 1] * fx) >> 17;
      out[j * n + i] = static_cast<u8>((lower * fy + upper * (131072 - fy)) >> 17);
      px += 2 * c;
      py += 2 * s;
    }
    rowPx -= 2 * s;
    rowPy += 2 * c;
  }
  return 1;
}

i32 RotateImageBlocks(LayoutContext* ctx, const u8* gray, ImageSizeInfo* info) {
  for (i32 i = ctx->blockCount - 1; i >= 0; --i) RotateOneBlock(ctx, gray, info, ctx->blocks[i]);
  return 1;
}

void AmendTextBlockBound(LayoutContext* ctx, ImageSizeInfo info) {
  const i32 k = ctx->skew;
  if (k == 0 || Abs(k) > 19) return;
  bool any = false;
  for (i32 i = 0; i < ctx->blockCount; ++i) any = any || ctx->blocks[i]->angle == 0;
  if (!any) return;
  const i32 ox = (info.edgeWidth - info.downWidth) / 2;
  const i32 oy = (info.edgeHeight - info.downHeight) / 2;
  if (ox < 0 || oy < 0) return;
  const i64 c = qCos(-k);
  const i64 s = qSin(-k);
  const i64 ew = info.edgeWidth;
  const i64 eh = info.edgeHeight;
  for (i32 i = 0; i < ctx->blockCount; ++i) {
    BlockRect* blk = ctx->blocks[i];
    if (blk->angle != 0) continue;
    const BoundBox b = blk->box;
    if (!(0 <= b.left && b.left < b.right && b.right <= ew - 1 && 0 <= b.top && b.top < b.bottom && b.bottom <= eh - 1))
      continue;
    // Corners run top left, bottom left, bottom right, top right. The turn is under 20 degrees, so
    // the new left side comes from corners 0 and 1, the top from 0 and 3.
    const i64 px[4] = {b.left, b.left, b.right, b.right};
    const i64 py[4] = {b.top, b.bottom, b.bottom, b.top};
    i64 x[4];
    i64 y[4];
    for (i32 j = 0; j < 4; ++j) {
      x[j] = ((ew - 1) * 65536 + c * (2 * px[j] - (ew - 1)) + s * (2 * py[j] - (eh - 1))) >> 17;
      y[j] = ((eh - 1) * 65536 + c * (2 * py[j] - (eh - 1)) - s * (2 * px[j] - (ew - 1))) >> 17;
    }
    const i64 left = (x[0] < x[1] ? x[0] : x[1]) - ox;
    const i64 right = (x[2] > x[3] ? x[2] : x[3]) - ox;
    const i64 top = (y[0] < y[3] ? y[0] : y[3]) - oy;
    const i64 bottom = (y[1] > y[2] ? y[1] : y[2]) - oy;
    // A turned box that leaves the picture or collapses is dropped and the block keeps its old
    // one.
    if (0 <= left && left < ew - 1 && 0 < right && right <= ew - 1 && 0 <= top && top < eh - 1 && 0 < bottom &&
        bottom <= eh - 1 && left < right && top < bottom)
      blk->box =
          BoundBox{static_cast<i16>(left), static_cast<i16>(right), static_cast<i16>(top), static_cast<i16>(bottom)};
  }
}
