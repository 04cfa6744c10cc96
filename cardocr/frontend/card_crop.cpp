/*
 * Derives the card's crop box from the result lines and the sides found on a thumbnail, copies
 * that box out of the colour card, and reports the block images and the block of each line. Line
 * positions count from the text area's corner, so its left and top are added to get picture
 * coordinates. The crop box includes its right and bottom pixels, while a block box's sides lie
 * outside its image. AssignLineBlocks reads the blocks that FillResultImage writes, so that one
 * must run first.
 */
#include "frontend/card_crop.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr i32 kMargin = 30;
constexpr i32 kEdge = 3;  // thumbnail pixels

}  // namespace

// An itemPos entry holds x, y, width and height. Without lines the box has no height: top and
// bottom both equal textArea.top.
BoundBox TextBoxOfLines(const BoundBox& textArea, const ResultText* result) {
  i32 minY = 0;
  i32 maxY = 0;
  for (i32 i = 0; i < ResultLineCount(result); i++) {
    const i32 y = result->itemPos[i][1];
    const i32 bottom = y + result->itemPos[i][3];
    if (i == 0 || y < minY) minY = y;
    if (i == 0 || bottom > maxY) maxY = bottom;
  }
  return BoundBox{textArea.left, textArea.right, static_cast<i16>(textArea.top + minY),
                  static_cast<i16>(textArea.top + maxY)};
}

BoundBox LinesExtent(const BoundBox& textArea, const ResultText* result) {
  BoundBox box = TextBoxOfLines(textArea, result);
  for (i32 i = 0; i < ResultLineCount(result); i++) {
    const i32 left = textArea.left + result->itemPos[i][0];
    const i32 right = left + result->itemPos[i][2];
    // The first line replaces the text area's columns that TextBoxOfLines put in; without lines
    // they stay.
    if (i == 0 || left < box.left) box.left = static_cast<i16>(left);
    if (i == 0 || right > box.right) box.right = static_cast<i16>(right);
  }
  return box;
}

void GetCardROIRect(BoundBox textBox, const ResultText* result, double sx, double sy, const u8* sides, int useTextBox,
                    BoundBox* crop) {
  const i32 width = result->imageRoiWidth;
  const i32 height = result->imageRoiHeight;
  const i16 left = static_cast<i16>(std::max(textBox.left - kMargin, 0));
  const i16 top = static_cast<i16>(std::max(textBox.top - kMargin, 0));
  const i16 right = static_cast<i16>(textBox.right + kMargin >= width ? width - 1 : textBox.right + kMargin);
  const i16 bottom = static_cast<i16>(textBox.bottom + kMargin >= height ? height - 1 : textBox.bottom + kMargin);
  if (useTextBox != 0) {
    *crop = BoundBox{left, right, top, bottom};
    return;
  }
  // A border on the thumbnail's outer pixels is more likely the edge of
  // the picture than the card's. The card's sides are looked for right up
  // to the thumbnail's edge, since a deskewed picture leaves a card near it.
  const BoundBox side = *crop;
  // Each side is decided alone, so a crop can mix border and text sides. With kEdge 3 a left side
  // at 3 is refused and one at 4 taken; on the right 315 is the last accepted. The factors sx and
  // sy scale thumbnail pixels up to the card.
  crop->left = sides[0] == 1 && side.left > kEdge ? static_cast<i16>(side.left * sx) : left;
  crop->top = sides[1] == 1 && side.top > kEdge ? static_cast<i16>(side.top * sy) : top;
  crop->right = sides[2] == 1 && side.right < kThumbWidth - 1 - kEdge ? static_cast<i16>(side.right * sx) : right;
  crop->bottom = sides[3] == 1 && side.bottom < kThumbHeight - 1 - kEdge ? static_cast<i16>(side.bottom * sy) : bottom;
  // Border sides that cross each other leave nothing to crop; the text
  // box still holds the card's text.
  if (crop->left >= crop->right || crop->top >= crop->bottom) *crop = BoundBox{left, right, top, bottom};
}

bool CropColorCard(const u8* card, i32 width, i32 height, BoundBox* crop, u8* dst, i32* outWidth, i32* outHeight) {
  crop->left = static_cast<i16>(std::max<i32>(crop->left, 0));
  crop->top = static_cast<i16>(std::max<i32>(crop->top, 0));
  crop->right = static_cast<i16>(std::min<i32>(crop->right, width - 1));
  crop->bottom = static_cast<i16>(std::min<i32>(crop->bottom, height - 1));
  // A box larger than the host's image loses its right columns and lower rows; crop itself keeps
  // the full size.
  const i32 w = std::min<i32>(crop->right - crop->left + 1, KRD_IMAGE_WIDTH);
  const i32 h = std::min<i32>(crop->bottom - crop->top + 1, KRD_IMAGE_HEIGHT);
  if (w < 1 || h < 1) return false;
  for (i32 r = 0; r < h; r++) {
    const u8* src = card + (static_cast<size_t>(crop->top + r) * width + crop->left) * 3;
    std::memcpy(dst + static_cast<size_t>(h - 1 - r) * w * 3, src, static_cast<size_t>(w) * 3);
  }
  *outWidth = w;
  *outHeight = h;
  return true;
}

void FillResultImage(const LayoutContext* ctx, ResultImage* image) {
  image->count = std::clamp<i32>(ctx->blockCount, 0, KRD_RESULT_BLOCKS);
  image->maxBottom = 0;
  // maxBottom also covers blocks beyond the KRD_RESULT_BLOCKS that are reported.
  for (i32 i = 0; i < std::clamp<i32>(ctx->blockCount, 0, kMaxBlocks); i++) {
    image->maxBottom = std::max<i32>(image->maxBottom, ctx->blocks[i]->box.bottom);
  }
  for (i32 i = 0; i < image->count; i++) {
    const BlockRect* block = ctx->blocks[i];
    // The pixel pointer is shared with the block, not copied, so the image is valid only as long
    // as the block's buffer.
    image->blocks[i] = ResultImageBlock{block->box.left, block->box.top, block->box.right - block->box.left - 1,
                                        block->box.bottom - block->box.top - 1, block->pixels};
  }
  const i32 width = ctx->textArea.right - ctx->textArea.left;
  // Rounds up to a multiple of 32: 64 stays 64, 65 becomes 96.
  image->width = width % 32 == 0 ? width : (width / 32 + 1) * 32;
}

void AssignLineBlocks(ResultText* result, const ResultImage* image) {
  std::memset(result->blockOfLine, 255, sizeof result->blockOfLine);
  const i32 lines = ResultLineCount(result);
  for (i32 i = 0; i < lines; i++) {
    const i32* pos = result->itemPos[i];
    for (i32 b = 0; b < image->count; b++) {
      const ResultImageBlock& block = image->blocks[b];
      if (pos[0] >= block.x && pos[0] + pos[2] <= block.x + block.w && pos[1] >= block.y &&
          pos[1] + pos[3] <= block.y + block.h) {
        result->blockOfLine[i] = static_cast<u8>(b);
        break;
      }
    }
    // Lines 1 and 2 are the family and given name split from line 0.
    if (i == 0 && result->blockOfLine[0] != 255) {
      for (i32 k = 1; k <= 2 && k < lines; k++) result->blockOfLine[k] = result->blockOfLine[0];
      i = 2;
    }
  }
}
