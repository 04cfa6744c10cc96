/*
 * Drives a card from coarse text blocks to recognised text. RecogTextInCard runs the steps in a
 * fixed order: block boxes are scaled to full resolution and given image space in the work buffer,
 * the working lists are carved out behind those images, then the blocks are binarized and laid
 * out. When the text direction is not 0, the pixels are turned in place and the layout is built
 * again. The steps share the LayoutContext and its work buffer, so each relies on the pointers and
 * sizes left by the one before.
 */
#include "pipeline/stage_drivers.h"

#include <algorithm>
#include <cstring>

#include "frontend/frontend.h"
#include "layout/layout.h"
#include "pipeline/proc_rate.h"

namespace {

i32 RoundUp(i32 v, i32 m) { return (v + m - 1) / m * m; }
// The % operator keeps the sign of its left operand, so -3 % 8 is -3; adding m and reducing again
// gives 5.
i32 PositiveMod(i32 v, i32 m) { return ((v % m) + m) % m; }
LayoutWatcher gLayoutWatcher = nullptr;
void* gLayoutWatcherUser = nullptr;

// Moves the far edge up until the extent is a multiple of m; back down by m
// when that passes the limit.
i16 AlignFarEdge(i32 nearEdge, i32 farEdge, i32 m, i32 limit) {
  // The extent excludes both edges. With near 0, far 100 and m 8 it is 99, so 5 is added: far 105,
  // extent 104. Under a limit of 104 the edge drops to 97, extent 96.
  i32 edge = farEdge + PositiveMod(m - PositiveMod(farEdge - nearEdge - 1, m), m);
  if (edge > limit) edge -= m;
  return static_cast<i16>(edge);
}

// Each image gets five spare rows, and rounding to 4 bytes keeps the next image's start aligned
// relative to the buffer.
i32 BufferBytes(const BoundBox& b) { return RoundUp(InnerW(b) * (InnerH(b) + 5), 4); }

void RemoveBlock(LayoutContext* ctx, i32 index) {
  for (i32 i = index; i + 1 < ctx->blockCount; i++) ctx->blocks[i] = ctx->blocks[i + 1];
  ctx->blockCount--;
}

// The lists that follow block 0's image, in order.
constexpr size_t kListBytes = kBoxListSize * sizeof(BoundBox) + kBoxListSize * sizeof(i32) +
                              kCharListSize * sizeof(BoundBox) + kLineScratchSize * sizeof(BoundBox) +
                              kLineNodeCount * sizeof(LayoutNode) + kCharImageBytes +
                              kWordNodeCount * sizeof(LayoutNode) + kMaxCells * sizeof(CharCell);

// GetBlockSizeInOrigImage hands out space from the highest index down, so block 0's image lies
// last and its end is the end of all images.
size_t CarveStart(const LayoutContext* ctx) {
  const BlockRect* block = ctx->blocks[0];
  const size_t end = static_cast<size_t>(block->pixels - ctx->workBuffer) +
                     static_cast<size_t>(InnerW(block->box)) * InnerH(block->box);
  // Pointer alignment: the lists hold pointers (4-byte rounding on the
  // device).
  return (end + alignof(LayoutNode) - 1) / alignof(LayoutNode) * alignof(LayoutNode);
}

void ResetLists(LayoutContext* ctx) {
  ctx->lists.nextWord = ctx->wordNodes;
  ctx->lists.lineTotal = 0;
  ctx->lists.boxTotal = 0;
  ctx->lists.wordTotal = 0;
}

i32 LayOut(LayoutContext* ctx) {
  // LayOut can run twice in one recognition; the reset makes the second run reuse the node pool
  // from its start.
  ResetLists(ctx);
  i32 rc = LayoutAnalysis(ctx, &ctx->lists);
  if (rc < 0) return rc;
  rc = OrganizeLine(ctx, ctx->lists.lineNodes, ctx->lists.lineTotal);
  if (rc < 0) return rc;
  AdvanceProcRate(2);
  return 1;
}

}  // namespace

void SetLayoutWatcher(LayoutWatcher watcher, void* user) {
  gLayoutWatcher = watcher;
  gLayoutWatcherUser = user;
}

i32 GetBlockSizeInOrigImage(LayoutContext* ctx, ImageSizeInfo* info) {
  const i32 f = info->factor;
  BoundBox& area = ctx->textArea;
  // The near edge is rounded down to a multiple of 8: factor 5 and left 21 give 105, then 104. A
  // right edge of 100 gives 500, moved to 505 so that the extent is 400.
  const i32 left = f * area.left / 8 * 8;
  const i32 right = AlignFarEdge(left, f * area.right, 8, INT16_MAX);
  const bool wide = info->width > info->height;
  const bool tall = info->width < info->height;
  if ((wide && right - left <= 80) || (tall && right - left <= 150)) return -6;
  const i32 top = f * area.top / 8 * 8;
  const i32 bottom = AlignFarEdge(top, f * area.bottom, 4, INT16_MAX);
  if ((wide && bottom - top <= 150) || (tall && bottom - top <= 400)) return -6;
  area = BoundBox{static_cast<i16>(left), static_cast<i16>(right), static_cast<i16>(top), static_cast<i16>(bottom)};

  const i32 areaWidth = right - left;
  const i32 areaHeight = bottom - top;
  // Going backwards means a removal shifts only blocks already handled. It also frees the removed
  // block's space, since the next one is placed behind whatever now stands at i + 1.
  for (i32 i = ctx->blockCount - 1; i >= 0; i--) {
    BlockRect* block = ctx->blocks[i];
    block->pixels =
        i + 1 < ctx->blockCount ? ctx->blocks[i + 1]->pixels + BufferBytes(ctx->blocks[i + 1]->box) : ctx->workBuffer;
    BoundBox& b = block->box;
    // Block boxes become relative to the text area's corner here, so left and top must be the
    // aligned values.
    const i32 bl = (f * b.left - left) / 8 * 8;
    const i32 br = std::min(f * b.right - left, areaWidth - 1);
    const i32 bt = f * b.top - top;
    const i32 bb = std::min(f * b.bottom - top, areaHeight - 1);
    b = BoundBox{static_cast<i16>(bl), AlignFarEdge(bl, br, 8, areaWidth), static_cast<i16>(bt),
                 AlignFarEdge(bt, bb, 4, areaHeight)};
    ctx->blockWidth = InnerW(b);
    ctx->blockHeight = InnerH(b);
    if (InnerW(b) <= 23 || InnerH(b) <= 23) RemoveBlock(ctx, i);
  }
  return ctx->blockCount > 0 ? 1 : -6;
}

bool CarveWorkLists(EnginePara* pPara) {
  LayoutContext* ctx = &pPara->layout;
  const size_t start = CarveStart(ctx);
  // The block records sit at the end of the same buffer, so their first slot is the upper bound;
  // filling the room exactly is accepted.
  const size_t limit = static_cast<size_t>(reinterpret_cast<u8*>(BlockRectSlots(ctx)) - ctx->workBuffer);
  if (start + kListBytes > limit) return false;
  u8* at = ctx->workBuffer + start;
  // The takes below must match the sum in kListBytes, because that sum is the only bounds check
  // they get.
  auto take = [&at](size_t bytes) {
    u8* p = at;
    at += bytes;
    return p;
  };
  LayoutList& lists = ctx->lists;
  lists.boxList = reinterpret_cast<BoundBox*>(take(kBoxListSize * sizeof(BoundBox)));
  lists.boxFlags = reinterpret_cast<i32*>(take(kBoxListSize * sizeof(i32)));
  lists.charList = reinterpret_cast<BoundBox*>(take(kCharListSize * sizeof(BoundBox)));
  lists.lineScratch = reinterpret_cast<BoundBox*>(take(kLineScratchSize * sizeof(BoundBox)));
  lists.lineNodes = reinterpret_cast<LayoutNode*>(take(kLineNodeCount * sizeof(LayoutNode)));
  pPara->recog.image = take(kCharImageBytes);
  ctx->wordNodes = reinterpret_cast<LayoutNode*>(take(kWordNodeCount * sizeof(LayoutNode)));
  ctx->cells = reinterpret_cast<CharCell*>(take(kMaxCells * sizeof(CharCell)));
  lists.lineTotal = 0;
  lists.boxTotal = 0;
  lists.wordTotal = 0;
  return true;
}

i32 RotateData(EnginePara* pPara, ImageSizeInfo* info) {
  LayoutContext* ctx = &pPara->layout;
  const i32 d = ctx->textDirection;
  if (d != 90 && d != 180 && d != 270) return -6;
  const i32 W = info->width;
  const i32 H = info->height;
  BoundBox& a = ctx->textArea;
  // The extents are taken before the area is overwritten, because the blocks are turned within the
  // old area's frame.
  const i32 AW = a.right - a.left;
  const i32 AH = a.bottom - a.top;
  auto turn = [d](const BoundBox& b, i32 w, i32 h) {
    auto box = [](i32 l, i32 r, i32 t, i32 bt) {
      return BoundBox{static_cast<i16>(l), static_cast<i16>(r), static_cast<i16>(t), static_cast<i16>(bt)};
    };
    // With h = 480, a box of left 10, right 50, top 20, bottom 40 becomes left 440, right 460, top
    // 10, bottom 50.
    if (d == 90) return box(h - b.bottom, h - b.top, b.left, b.right);
    if (d == 180) return box(w - b.right, w - b.left, h - b.bottom, h - b.top);
    return box(b.top, b.bottom, w - b.right, w - b.left);
  };
  a = turn(a, W, H);

  // The space from the cells up to the block records serves as scratch, so cell contents do not
  // survive a turn.
  u8* copy = reinterpret_cast<u8*>(ctx->cells);
  const i64 room = reinterpret_cast<u8*>(BlockRectSlots(ctx)) - copy;
  for (i32 i = 0; i < ctx->blockCount; i++) {
    BlockRect* block = ctx->blocks[i];
    const i32 w = InnerW(block->box);
    const i32 h = InnerH(block->box);
    if (static_cast<i64>(w) * h >= room) return -6;
    std::memcpy(copy, block->pixels, static_cast<size_t>(w) * h);
    u8* px = block->pixels;
    for (i32 y = 0; y < h; y++) {
      for (i32 x = 0; x < w; x++) {
        const u8 v = copy[y * w + x];
        // A quarter turn makes h the new row length. In a 3 x 2 image the pixel at x = 2, y = 0
        // goes to 2 * 2 + 1 = 5 for 90 degrees.
        if (d == 90)
          px[x * h + (h - 1 - y)] = v;
        else if (d == 180)
          px[(h - 1 - y) * w + (w - 1 - x)] = v;
        else
          px[(w - 1 - x) * h + y] = v;
      }
    }
    block->box = turn(block->box, AW, AH);
  }
  return 1;
}

i32 RecogTextInCard(EnginePara* pPara, const u8* gray, ImageSizeInfo* info) {
  LayoutContext* ctx = &pPara->layout;
  i32 rc = GetBlockSizeInOrigImage(ctx, info);
  if (rc < 0) return rc;
  // The sizing loop leaves the dimensions of the last block it visited, which may have been
  // removed, so block 0's are set again.
  ctx->blockWidth = InnerW(ctx->blocks[0]->box);
  ctx->blockHeight = InnerH(ctx->blocks[0]->box);
  // A card whose blocks leave no room for the lists before the block
  // records at the end of the work buffer is refused, not overrun.
  if (!CarveWorkLists(pPara)) return -6;

  RotateImageBlocks(ctx, gray, info);
  std::memset(ctx->cells, 0, kMaxCells * sizeof(CharCell));
  AdvanceProcRate(3);
  rc = DoBinarize(ctx, AdvanceProcRate);
  if (rc < 0) return rc;
  rc = LayOut(ctx);
  if (rc < 0) return rc;

  ctx->cellCount = 0;
  ctx->textDirection = 0;
  GetCardTextDir(pPara);
  // A negative direction is brought into the range RotateData accepts: -90 becomes 270.
  if (ctx->textDirection < 0) ctx->textDirection += 360;
  AdvanceProcRate(7);
  if (ctx->textDirection > 0) {
    rc = RotateData(pPara, info);
    if (rc < 0) return rc;
    // The first layout's boxes describe the unturned pixels, so the lines have to be found afresh.
    rc = LayOut(ctx);
    if (rc < 0) return rc;
  }
  if (gLayoutWatcher != nullptr) gLayoutWatcher(*ctx, gLayoutWatcherUser);
  ctx->cellCount = 0;
  rc = GetTextByOCR(pPara);
  return rc >= 0 ? 1 : rc;
}
