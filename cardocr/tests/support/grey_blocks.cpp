/*
 * Carves grey blocks out of one work buffer, draws on them and checks their binarized result. A
 * block starts with kBinHeadRows spare rows, followed by its grey image; the result starts at the
 * spare rows and so runs over the grey. Add and draw first, then Select a block, and copy its grey
 * before binarizing if Misread is to compare them.
 */
#include "support/grey_blocks.h"

#include <cstring>

GreyBlocks::GreyBlocks(size_t room) : work(room + kMaxBlocks * (sizeof(BlockRect) + sizeof(TextBlock)), 0xAB) {
  ctx->workBuffer = work.data();
  ctx->workBufferSize = static_cast<i32>(work.size());
  for (i32 i = 0; i < kMaxBlocks; i++) ctx->blocks[i] = BlockRectSlots(ctx.get()) + i;
}

BlockRect* GreyBlocks::Add(i32 W, i32 H, u8 ground) {
  // Earlier blocks follow later ones; shift the ones already placed.
  for (i32 i = ctx->blockCount; i > 0; i--) *ctx->blocks[i] = *ctx->blocks[i - 1];
  BlockRect* block = ctx->blocks[0];
  // The edges lie just outside the pixels: W = 100 gives right = 101, and Width returns 101 - 0 -
  // 1 = 100.
  block->box = BoundBox{0, static_cast<i16>(W + 1), 0, static_cast<i16>(H + 1)};
  block->pixels = work.data() + used_;
  block->angle = 0;
  // Rounds the size up to a multiple of 4, so 10 bytes would take 12 and the next block starts on
  // such an offset.
  used_ += (static_cast<size_t>(W) * (H + kBinHeadRows) + 3) / 4 * 4;
  ctx->blockCount++;
  std::memset(Grey(0), ground, static_cast<size_t>(W) * H);
  return block;
}

i32 GreyBlocks::Width(i32 i) const { return ctx->blocks[i]->box.right - ctx->blocks[i]->box.left - 1; }
i32 GreyBlocks::Height(i32 i) const { return ctx->blocks[i]->box.bottom - ctx->blocks[i]->box.top - 1; }

u8* GreyBlocks::Grey(i32 i) { return ctx->blocks[i]->pixels + kBinHeadRows * Width(i); }

void GreyBlocks::Fill(i32 i, i32 x0, i32 x1, i32 y0, i32 y1, u8 v) {
  const i32 W = Width(i);
  for (i32 y = y0; y < y1; y++)
    for (i32 x = x0; x < x1; x++) Grey(i)[y * W + x] = v;
}

void GreyBlocks::DrawGlyphs(i32 i, i32 x, i32 y, i32 count, i32 w, i32 h, i32 pitch, u8 v) {
  const i32 stroke = h >= 40 ? 6 : 3;
  for (i32 k = 0; k < count; k++) {
    const i32 x0 = x + k * pitch;
    Fill(i, x0, x0 + stroke, y, y + h, v);
    Fill(i, x0 + w - stroke, x0 + w, y, y + h / 2, v);
    Fill(i, x0, x0 + w, y, y + stroke, v);
    Fill(i, x0, x0 + w, y + h - stroke, y + h, v);
    Fill(i, x0, x0 + w, y + (h - stroke) / 2, y + (h + stroke) / 2, v);
  }
}

BinarizeState* GreyBlocks::Select(i32 i) {
  BinarizeState* s = &ctx->binarize;
  std::memset(Result(i), 255, static_cast<size_t>(kBinHeadRows * Width(i)));
  s->imageWidth = Width(i);
  s->imageHeight = Height(i);
  s->grey = Grey(i);
  s->out = Result(i);
  ctx->blockPixels = s->grey;
  ctx->blockBuffer = s->out;
  return s;
}

// Grey values between the two limits are not judged, which leaves blurred edges out of the count.
i32 GreyBlocks::Misread(i32 i, const std::vector<u8>& greyBefore, u8 inkAtMost, u8 paperFrom) {
  i32 wrong = 0;
  for (size_t p = 0; p < greyBefore.size(); p++) {
    const u8 r = Result(i)[p];
    if (greyBefore[p] <= inkAtMost && r != 0) wrong++;
    if (greyBefore[p] >= paperFrom && r != 255) wrong++;
  }
  return wrong;
}
