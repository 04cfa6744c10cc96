/*
 * Builds the layout stage's input by hand: the constructor connects the context and the lists to
 * owned arrays, AddBlock supplies paper and Ink draws on it. Use then makes one block current, and
 * OneLineRegion can stand in for the region search. The context holds raw pointers, so the arrays
 * must not be resized.
 */
#include "support/layout_card.h"

LayoutCard::LayoutCard()
    : ctx(new LayoutContext{}),
      blocks(kMaxBlocks),
      textBlocks(kMaxBlocks),
      boxList(kBoxListSize),
      charList(kCharListSize),
      scratch(kLineScratchSize),
      flags(kBoxListSize),
      lineNodes(kLineNodeCount),
      wordNodes(kWordNodeCount) {
  pixels.reserve(kMaxBlocks);
  for (int i = 0; i < kMaxBlocks; i++) ctx->textBlocks[i] = &textBlocks[i];
  list.boxList = boxList.data();
  list.charList = charList.data();
  list.lineScratch = scratch.data();
  list.lineNodes = lineNodes.data();
  list.nextWord = wordNodes.data();
  list.boxFlags = flags.data();
  ctx->wordNodes = wordNodes.data();
  ctx->textArea = Box(0, 1000, 0, 700);
}

int LayoutCard::AddBlock(BoundBox box) {
  const int k = ctx->blockCount++;
  // Box edges lie outside the pixels: Box(100, 301, 50, 151) holds 200 x 100 of them.
  pixels.emplace_back(static_cast<size_t>((box.right - box.left - 1) * (box.bottom - box.top - 1)), 255);
  blocks[k].box = box;
  blocks[k].pixels = pixels.back().data();
  ctx->blocks[k] = &blocks[k];
  return k;
}

void LayoutCard::Ink(int block, int x, int y, int w, int h) {
  const int bw = blocks[block].box.right - blocks[block].box.left - 1;
  // The checked access throws when an index falls outside the block's pixels, but a column past
  // the right edge lands in the next row.
  for (int r = y; r < y + h; r++)
    for (int c = x; c < x + w; c++) pixels[block].at(static_cast<size_t>(r * bw + c)) = 0;
}

void LayoutCard::Glyphs(int block, std::vector<int> xs, int y, int w, int h) {
  for (int x : xs) Ink(block, x, y, w, h);
}

bool LayoutCard::IsInk(int block, int x, int y) const {
  const int bw = blocks[block].box.right - blocks[block].box.left - 1;
  return pixels[block].at(static_cast<size_t>(y * bw + x)) == 0;
}

void LayoutCard::Use(int block) {
  const BoundBox& b = blocks[block].box;
  ctx->blockX = b.left;
  ctx->blockY = b.top;
  ctx->blockWidth = b.right - b.left - 1;
  ctx->blockHeight = b.bottom - b.top - 1;
  // The pixels are shared, not copied, so ink added after this call is still seen.
  ctx->blockPixels = blocks[block].pixels;
}

void LayoutCard::OneLineRegion(BoundBox region) {
  list.boxList[0] = region;
  list.boxTotal = 1;
  ctx->scan.rowCount = 1;
  ctx->scan.colCount = 1;
}
