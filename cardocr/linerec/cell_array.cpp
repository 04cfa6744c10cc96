/*
 * Opens and closes slots in the cell array and renumbers lines from their word counts. InsertCells
 * and RemoveCell leave tags and lineStart alone; PlaceLine resets them, its result serving as the
 * next line's f.
 */
#include "linerec/cell_array.h"

bool InsertCells(LayoutContext* ctx, i32 at, i32 n) {
  const i32 count = ctx->cellCount;
  if (n <= 0 || at < 0 || at > count || count + n > kMaxCells) return false;
  // Runs from the end so that no cell is overwritten before it moves.
  for (i32 i = count - 1; i >= at; i--) ctx->cells[i + n] = ctx->cells[i];
  ctx->cellCount = count + n;
  return true;
}

void RemoveCell(LayoutContext* ctx, i32 at) {
  const i32 count = ctx->cellCount;
  if (at < 0 || at >= count) return;
  for (i32 i = at; i + 1 < count; i++) ctx->cells[i] = ctx->cells[i + 1];
  ctx->cellCount = count - 1;
}

u16 CodeAt(const LayoutContext* ctx, i32 i) {
  if (i < 0 || i >= ctx->cellCount || i >= kMaxCells) return 0;
  return ctx->cells[i].code[0];
}

i32 PlaceLine(LayoutContext* ctx, LayoutNode* line, i32 k, i32 f) {
  ctx->lineStart[k] = f;
  for (i32 w = 0; w < line->count && w < 40; w++) {
    line->child[w]->tag = f;
    f += line->child[w]->count;
  }
  ctx->lineStart[k + 1] = f;
  return f;
}
