// Joining the two pieces of one printed line that layout cut apart: two
// neighbouring lines of a block, or a one-line block and the first line of
// the next block. The cells of consecutive lines are consecutive already,
// so only the layout and the per-line arrays change.
#include <algorithm>
#include <cstdlib>

#include "linerec/line_edit.h"
#include "linerec/linerec.h"

namespace {

constexpr i32 kMergedWords = 39;

struct Closer {
  LayoutContext* ctx;

  i32 Height(i32 index) const { return index >= 0 && index < kMaxLines ? ctx->lineHeight[index] : 0; }

  // Untyped, not Chinese, of similar height that is not small.
  bool Mergeable(const LayoutNode* G, i32 g, const LayoutNode* P, i32 p) const {
    if (g < 0 || p >= kMaxLines || G->tag != 13 || P->tag != 13) return false;
    if (ctx->isChineseLine[g] != 0 || ctx->isChineseLine[p] != 0) return false;
    const i32 f = Height(g);
    const i32 e = Height(p);
    if (f < 3 * e / 4 || e < 3 * f / 4 || (f <= 48 && e <= 48)) return false;
    return G->count + P->count <= kMergedWords;
  }

  bool Level(const LayoutNode* G, i32 g, const LayoutNode* P, i32 p) const {
    const i32 d = std::abs(MidRow(G->box) - MidRow(P->box));
    return d < Height(g) / 4 || d < Height(p) / 4;
  }

  // P (line p) joins G (line g, p = g + 1).
  bool Join(LayoutNode* G, i32 g, const LayoutNode* P, i32 p) {
    if (!AppendWords(G, P)) return false;
    ctx->lineHeight[g] = std::max(Height(g), Height(p));
    RemoveLineEntry(ctx, p);
    return true;
  }
};

}  // namespace

namespace {

void JoinNeighbours(Closer& c, TextBlock* block, i32 base) {
  for (i32 j = 0; j + 1 < std::min(block->lineCount, 30); j++) {
    LayoutNode* G = block->line[j];
    const LayoutNode* P = block->line[j + 1];
    const i32 g = base + j;
    if (!c.Mergeable(G, g, P, g + 1) || !(P->box.top < MidRow(G->box) && G->box.top < MidRow(P->box)) ||
        P->box.left <= G->box.right || P->box.left - G->box.right > 95 || !c.Level(G, g, P, g + 1)) {
      continue;
    }
    if (c.Join(G, g, P, g + 1)) RemoveLineFromBlock(block, j + 1);
  }
}

// The only line of block b and the first line of the next block; true
// when they joined and the next block was taken in.
bool JoinNextBlock(Closer& c, i32 b, i32 base) {
  LayoutContext* ctx = c.ctx;
  TextBlock* block = ctx->textBlocks[b];
  if (block->lineCount != 1 || b + 1 >= std::min(ctx->textBlockCount, kMaxBlocks)) return false;
  TextBlock* N = ctx->textBlocks[b + 1];
  if (N->lineCount < 1 || N->lineCount > 2 || N->box.left <= block->box.right) return false;
  LayoutNode* G = block->line[0];
  const LayoutNode* V = N->line[0];
  if (!c.Mergeable(G, base, V, base + 1) || V->box.left - G->box.right > 119 || !c.Level(G, base, V, base + 1)) {
    return false;
  }
  if (N->lineCount == 2) {
    const LayoutNode* U = N->line[1];
    if (U->box.left <= V->box.right || U->box.bottom < MidRow(V->box)) return false;
  }
  if (!c.Join(G, base, V, base + 1)) return false;
  if (N->lineCount == 2) {
    block->line[1] = N->line[1];
    block->lineCount = 2;
  }
  block->box.left = std::min(block->box.left, N->box.left);
  block->box.right = std::max(block->box.right, N->box.right);
  block->box.top = std::min(block->box.top, N->box.top);
  block->box.bottom = std::max(block->box.bottom, N->box.bottom);
  RemoveTextBlock(ctx, b + 1);
  return true;
}

}  // namespace

void CombineCloseLine(EnginePara* pPara) {
  if (pPara == nullptr) return;
  LayoutContext* ctx = &pPara->layout;
  Closer c{ctx};
  i32 base = 0;
  for (i32 b = 0; b < std::min(ctx->textBlockCount, kMaxBlocks); b++) {
    TextBlock* block = ctx->textBlocks[b];
    do {
      if (block->lineCount > 1) JoinNeighbours(c, block, base);
    } while (JoinNextBlock(c, b, base));
    base += std::clamp(block->lineCount, 0, 30);
  }
}
