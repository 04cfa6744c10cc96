// Block driver: every block from the last to the first, wide blocks by
// bands of text lines, tall blocks by column strips.
#include <algorithm>
#include <cstring>

#include "layout/binarize_access.h"

namespace {

// Thinner bands and strips are skipped, so their bytes stay undecided until SettleUndecided.
constexpr i32 kMinPiece = 24;

void Invert(u8* grey, i32 W, i32 H) {
  const i64 n = static_cast<i64>(W) * H;
  for (i64 i = 0; i < n; i++) grey[i] = static_cast<u8>(255 - grey[i]);
}

// Every byte of the n from p that is not ink becomes paper.
void SettleUndecided(u8* p, i64 n) {
  for (i64 i = 0; i < n; i++)
    if (p[i] != 0) p[i] = 255;
}

// The cell travels through the state, ends exclusive. BinarizeCharArea overwrites these fields
// with the shrunken piece, so they are set anew before each cell.
void SetCell(BinarizeState* s, i32 x0, i32 x1, i32 y0, i32 y1) {
  s->cellX0 = x0;
  s->cellX1 = x1;
  s->cellY0 = y0;
  s->cellY1 = y1;
}

// A block's buffer of W x (H + 5) bytes must lie inside the work buffer
// before the block records at its end, and its rows and columns must fit
// the per-line arrays.
bool BlockFits(const LayoutContext* ctx, const BlockRect* block) {
  const i32 W = block->box.right - block->box.left - 1;
  const i32 H = block->box.bottom - block->box.top - 1;
  if (W <= 0 || H <= 0 || W > kBinLineSlots || H > kBinLineSlots) return false;
  if (block->pixels == nullptr || ctx->workBuffer == nullptr) return false;
  const u8* begin = ctx->workBuffer;
  const u8* limit = reinterpret_cast<const u8*>(BlockRectSlots(ctx));
  if (block->pixels < begin || block->pixels >= limit) return false;
  return static_cast<i64>(W) * (H + kBinHeadRows) <= limit - block->pixels;
}

using InvertTest = i32 (*)(const u8*, i32, i32, u8*, i32*);

// Profiles start from a cleared step for each line of this block.
void InvertWhenLightOnDark(BinarizeState* s, i32 lines, InvertTest test) {
  std::memset(s->lineDiff, 0, static_cast<size_t>(lines));
  if (test(s->grey, s->imageWidth, s->imageHeight, s->lineDiff, s->lineMean) == 1)
    Invert(s->grey, s->imageWidth, s->imageHeight);
}

}  // namespace

i32 BinarizeHoriBlock(LayoutContext* ctx) {
  BinarizeState* s = &ctx->binarize;
  const i32 W = s->imageWidth;
  const i32 H = s->imageHeight;
  InvertWhenLightOnDark(s, H, ShouldInvertHoriBlockColor);

  i32 bands = 1;
  s->bandStart[0] = 0;
  s->bandEnd[0] = H;
  // With W 220 and H 160 the block stays one band, because 220 is below 240 and 160 is not over
  // 192. From W 240 on it is cut.
  if (H > 48 && W > 200 && (W >= (3 * H) >> 1 || H > 192)) {
    for (i32 y = 0; y < H; y++) {
      // A non-zero step was left by the inversion test and still holds after Invert, because the
      // difference of 255 - a and 255 - b is as large as that of a and b.
      if (s->lineDiff[y] != 0) continue;
      i32 diff = 0;
      for (i32 x = 2; x < W; x++) diff = std::max(diff, AbsDiff(GreyAt(s, x, y), GreyAt(s, x - 2, y)));
      s->lineDiff[y] = static_cast<u8>(diff);
    }
    GetHoriBlockRowNumber(s, &bands);
  }

  // Bands go from top to bottom because row y of the result lies on grey row y - 5. A band's
  // result then lands only on grey above its own end, and the bands below keep theirs.
  for (i32 b = 0; b < bands; b++) {
    const i32 y0 = s->bandStart[b];
    const i32 y1 = s->bandEnd[b];
    const i32 bh = y1 - y0;
    if (bh < kMinPiece) continue;
    SetCell(s, 0, W, y0, y1);
    // This also refills the per-line arrays by column, which GetHoriBlockColNumber reads, so it
    // must come before that call. The row profile is lost here, which is harmless once the bands
    // are cut.
    if (GetBlockFeature(s, 2) != 1) continue;
    i32 cells = 1;
    s->cellStart[0] = 0;
    s->cellEnd[0] = W;
    if ((3 * bh) / 2 <= W) GetHoriBlockColNumber(s, &cells, bh);
    for (i32 c = cells - 1; c >= 0; c--) {
      SetCell(s, s->cellStart[c], s->cellEnd[c], y0, y1);
      BinarizeCharArea(s);
    }
  }
  // Skipped bands and pixels outside the cells still hold bytes of the shared buffer that are
  // neither ink nor paper.
  SettleUndecided(s->out, static_cast<i64>(W) * H);
  return 1;
}

i32 BinarizeVertBlock(LayoutContext* ctx) {
  BinarizeState* s = &ctx->binarize;
  const i32 W = s->imageWidth;
  const i32 H = s->imageHeight;
  // The strip cut then sees this block's columns only.
  InvertWhenLightOnDark(s, W, ShouldInvertVertBlockColor);

  i32 strips = 1;
  s->cellStart[0] = 0;
  s->cellEnd[0] = W;
  if (W > 48 && H > 150 && (H >= (3 * W) >> 1 || W > 192)) {
    // Columns outside 12 to W - 12 keep what the inversion test left there, or zero, and the cut
    // takes a zero for a gap.
    for (i32 x = 12; x <= W - 12; x++) {
      i32 diff = s->lineDiff[x];
      for (i32 y = 1; y <= H - 2; y++) diff = std::max(diff, AbsDiff(GreyAt(s, x, y + 1), GreyAt(s, x, y - 1)));
      s->lineDiff[x] = static_cast<u8>(diff);
    }
    GetVertBlockColNumber(s, &strips);
  }

  for (i32 k = 0; k < strips; k++) {
    const i32 x0 = s->cellStart[k];
    const i32 x1 = s->cellEnd[k];
    const i32 sw = x1 - x0;
    if (sw < kMinPiece) continue;
    i32 cells = 1;
    s->bandStart[0] = 0;
    s->bandEnd[0] = H;
    if ((3 * sw) / 2 < H) {
      // From here on the arrays describe rows of this strip, no longer columns of the block.
      ResetLineStats(s);
      for (i32 y = 0; y < H; y++) {
        for (i32 x = x0 + 1; x <= x1 - 2; x++) {
          const i32 v = GreyAt(s, x, y);
          s->lineMean[y] += v;
          s->lineMin[y] = static_cast<u8>(std::min<i32>(s->lineMin[y], v));
          s->lineMax[y] = static_cast<u8>(std::max<i32>(s->lineMax[y], v));
          const i32 d = AbsDiff(GreyAt(s, x + 1, y), GreyAt(s, x - 1, y));
          s->lineDiff[y] = static_cast<u8>(std::max<i32>(s->lineDiff[y], d));
        }
        s->lineMean[y] = (s->lineMean[y] + (sw - 1) / 2) / (sw - 1);
      }
      GetVertBlockRowNumber(s, &cells, sw);
    }
    // GetVertBlockRowNumber lists cells from the bottom up, so counting down starts with the top
    // cell. Each result lands five rows higher, on grey that is no longer needed.
    for (i32 c = cells - 1; c >= 0; c--) {
      SetCell(s, x0, x1, s->bandStart[c], s->bandEnd[c]);
      BinarizeCharArea(s);
    }
  }
  // The result's first five rows hold only ink and paper already.
  SettleUndecided(s->grey, static_cast<i64>(W) * H);
  return 1;
}

i32 DoBinarize(LayoutContext* ctx, ProgressFn progress) {
  if (ctx->blockCount < 1) return -6;
  if (ctx->blockCount > kMaxBlocks) return -6;
  i64 area = 0;
  // All blocks are checked before any pixel changes, so a return of -6 leaves the images as they
  // were.
  for (i32 i = 0; i < ctx->blockCount; i++) {
    const BlockRect* block = ctx->blocks[i];
    if (block == nullptr || !BlockFits(ctx, block)) return -6;
    area += static_cast<i64>(block->box.right - block->box.left - 1) * (block->box.bottom - block->box.top - 1);
  }
  const i64 share = std::max<i64>(area / 16, 1);

  BinarizeState* s = &ctx->binarize;
  for (i32 i = ctx->blockCount - 1; i >= 0; i--) {
    BlockRect* block = ctx->blocks[i];
    const i32 W = block->box.right - block->box.left - 1;
    const i32 H = block->box.bottom - block->box.top - 1;
    ctx->blockX = block->box.left;
    ctx->blockY = block->box.top;
    ctx->blockWidth = W;
    ctx->blockHeight = H;
    ctx->blockBuffer = block->pixels;
    ctx->blockPixels = block->pixels + kBinHeadRows * W;
    std::memset(ctx->blockBuffer, 255, static_cast<size_t>(kBinHeadRows * W));
    s->imageWidth = W;
    s->imageHeight = H;
    s->grey = ctx->blockPixels;
    s->out = ctx->blockBuffer;
    if (W < H)
      BinarizeVertBlock(ctx);
    else
      BinarizeHoriBlock(ctx);
    // The block's part of the total area in sixteenths, rounded. An area of 3200 gives a share of
    // 200, and a block of 1100 pixels reports (100 + 1100) / 200 = 6.
    ReportProgress(progress, static_cast<i32>((area / 32 + static_cast<i64>(W) * H) / share));
  }
  return 1;
}
