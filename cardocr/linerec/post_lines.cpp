/*
 * Joins and removes recognised lines while keeping the lines of each block, the flat cell array
 * and the per-line arrays in step. ColonMerge and LabelMerge test the layout and then join through
 * MergeWithNext; a join moves words, not cells, since neighbouring lines already have adjacent
 * cells. DropLine takes the cells out as well. In each call j counts lines within the block and k
 * over the whole card, and both must name the same line. The line starts are not shifted here;
 * LabelMerge alone writes one.
 */
#include "linerec/post_lines.h"

#include <algorithm>
#include <cstdlib>

#include "linerec/cell_array.h"
#include "linerec/keyword_line_type.h"

namespace {

constexpr i32 kBlockLines = 30;

i32 CellsOf(const LayoutNode* line) {
  i32 n = 0;
  for (i32 w = 0; w < line->count && w < 40; w++) n += line->child[w]->count;
  return n;
}

void AppendWords(LayoutNode* dst, const LayoutNode* src) {
  for (i32 w = 0; w < src->count && dst->count < 40; w++) dst->child[dst->count++] = src->child[w];
}

void RemoveFromBlock(TextBlock* block, i32 j) {
  for (i32 i = j; i + 1 < block->lineCount && i + 1 < kBlockLines; i++) block->line[i] = block->line[i + 1];
  block->lineCount--;
}

// The per-line arrays lose entry k.
void DropEntry(LayoutContext* ctx, i32 k) {
  for (i32 i = k; i + 1 < kMaxLines; i++) {
    ctx->lineHeight[i] = ctx->lineHeight[i + 1];
    ctx->isChineseLine[i] = ctx->isChineseLine[i + 1];
    ctx->lineCharWidth[i] = ctx->lineCharWidth[i + 1];
  }
  ctx->lineCount--;
}

}  // namespace

void MergeWithNext(LayoutContext* ctx, TextBlock* block, i32 j, i32 k, i32* end) {
  LayoutNode* line = block->line[j];
  const LayoutNode* next = block->line[j + 1];
  *end += CellsOf(next);
  AppendWords(line, next);
  line->box.left = std::min(line->box.left, next->box.left);
  line->box.top = std::min(line->box.top, next->box.top);
  line->box.right = std::max(line->box.right, next->box.right);
  line->box.bottom = std::max(line->box.bottom, next->box.bottom);
  RemoveFromBlock(block, j + 1);
  DropEntry(ctx, k);
}

void AppendToPrevious(LayoutContext* ctx, TextBlock* block, i32 j, i32 k) {
  AppendWords(block->line[j - 1], block->line[j]);
  RemoveFromBlock(block, j);
  DropEntry(ctx, k);
}

bool DropLine(LayoutContext* ctx, i32 b, i32 j, i32 k, i32 start, i32 end) {
  const i32 n = end - start;
  // Copies upwards from the lowest cell, so the overlapping ranges do not overwrite cells still to
  // be moved.
  for (i32 i = end; i < ctx->cellCount; i++) ctx->cells[i - n] = ctx->cells[i];
  ctx->cellCount -= n;
  TextBlock* block = ctx->textBlocks[b];
  RemoveFromBlock(block, j);
  DropEntry(ctx, k);
  // True means that the block itself is gone and the next one, if any, now stands at index b, so
  // the caller must not go on with its old block.
  if (block->lineCount > 0) return false;
  for (i32 i = b; i + 1 < ctx->textBlockCount && i + 1 < kMaxBlocks; i++) ctx->textBlocks[i] = ctx->textBlocks[i + 1];
  ctx->textBlockCount--;
  return true;
}

bool ColonMerge(LayoutContext* ctx, TextBlock* block, i32 j, i32 k, i32* end) {
  const LayoutNode* line = block->line[j];
  const LayoutNode* next = block->line[j + 1];
  const i32 lh = ctx->lineHeight[k];
  const i32 mid = (line->box.top + line->box.bottom) / 2;
  const i32 nextMid = (next->box.top + next->box.bottom) / 2;
  const i32 gap = next->box.left - line->box.right;
  // At a line height of 40, the middles may differ by 10 and the gap may run from 1 to 199.
  if (lh > 59 || gap <= 0 || next->count > 19 || std::abs(mid - nextMid) > lh / 4 || gap >= 5 * lh) return false;
  MergeWithNext(ctx, block, j, k, end);
  return true;
}

bool LabelMerge(LayoutContext* ctx, const KeywordTable* table, TextBlock* block, i32 j, i32 k, i32 start, i32* end) {
  if (*end - start > 14 || j + 1 >= block->lineCount) return false;
  const LayoutNode* line = block->line[j];
  const LayoutNode* next = block->line[j + 1];
  const i32 height = line->box.bottom - line->box.top;
  const i32 gap = next->box.left - line->box.right;
  const bool beside =
      next->box.bottom > line->box.top && line->box.bottom > next->box.top && gap > 0 && gap < 3 * height;
  // At most 39 words together, so AppendWords has room for all of them.
  if (!beside || line->count + next->count > 39 || line->count <= 0) return false;
  // Tested last, once the layout fits: a neighbour is joined only to a line that opens with a
  // keyword.
  if (!FirstWordIsKeyWord(ctx, table, start, line->child[0]->count)) return false;
  MergeWithNext(ctx, block, j, k, end);
  // The joined line now ends where its neighbour ended, so the following line starts there.
  ctx->lineStart[k + 1] = *end;
  return true;
}
