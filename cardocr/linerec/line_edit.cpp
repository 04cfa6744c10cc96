// Line-structure and cell-array edits of the first pass.
#include "linerec/line_edit.h"

#include <algorithm>
#include <cstring>

#include "linerec/line_cells.h"

namespace {

// Limit on the line slots visited or filled in one block; a larger lineCount is cut to this before
// the slots are walked.
constexpr i32 kBlockLines = 30;
constexpr i32 kMergedWords = 39;

// A negative or oversized cellCount is brought into range here, so the move lengths computed from
// it stay inside the array.
i32 UsedCells(const LayoutContext* ctx) { return std::clamp(ctx->cellCount, 0, kMaxCells); }

}  // namespace

// With 10 cells in use, at 4 and n 2, cells 4 to 9 move to 6 to 11, cells 4 and 5 become empty and
// the count is 12. An at equal to the count appends. Word tags and lineStart are left to the
// caller.
bool InsertCellsAt(LayoutContext* ctx, i32 at, i32 n) {
  if (ctx == nullptr || ctx->cells == nullptr || n <= 0) return false;
  const i32 used = UsedCells(ctx);
  if (at < 0 || at > used || used + n > kMaxCells) return false;
  std::memmove(ctx->cells + at + n, ctx->cells + at, static_cast<size_t>(used - at) * sizeof(CharCell));
  for (i32 i = at; i < at + n; i++) ctx->cells[i] = CharCell{};
  ctx->cellCount = used + n;
  return true;
}

// With 10 cells in use and at 4, cells 5 to 9 move down one. Slot 9 keeps its old contents but
// lies past the new count of 9.
bool RemoveCellAt(LayoutContext* ctx, i32 at) {
  if (ctx == nullptr || ctx->cells == nullptr) return false;
  const i32 used = UsedCells(ctx);
  if (at < 0 || at >= used) return false;
  std::memmove(ctx->cells + at, ctx->cells + at + 1, static_cast<size_t>(used - at - 1) * sizeof(CharCell));
  ctx->cellCount = used - 1;
  return true;
}

// Lines are numbered straight through the blocks: with blocks of 3 and 4 lines, index 5 becomes 2
// after the first block and gives block 1, slot 2. A null block counts as having no lines, and
// place is untouched on failure.
bool FindLine(const LayoutContext* ctx, i32 index, LinePlace* place) {
  if (ctx == nullptr || index < 0) return false;
  const i32 blocks = std::clamp(ctx->textBlockCount, 0, kMaxBlocks);
  for (i32 b = 0; b < blocks; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    if (block == nullptr) continue;
    const i32 lines = std::clamp(block->lineCount, 0, kBlockLines);
    if (index < lines) {
      *place = LinePlace{b, index};
      return true;
    }
    index -= lines;
  }
  return false;
}

// Matches the pointer itself, so a copy of a node with the same contents is not found.
bool FindNode(const LayoutContext* ctx, const LayoutNode* line, LinePlace* place) {
  if (ctx == nullptr || line == nullptr) return false;
  const i32 blocks = std::clamp(ctx->textBlockCount, 0, kMaxBlocks);
  for (i32 b = 0; b < blocks; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    if (block == nullptr) continue;
    for (i32 s = 0; s < std::clamp(block->lineCount, 0, kBlockLines); s++) {
      if (block->line[s] == line) {
        *place = LinePlace{b, s};
        return true;
      }
    }
  }
  return false;
}

// A node counts as used once a block points at it, so the caller must insert the result before
// asking for another; otherwise the same node comes back, cleared again. Gaps below the highest
// used node are not reused, and null is returned once the pool's last node is in a block.
LayoutNode* NewLineNode(LayoutContext* ctx) {
  if (ctx == nullptr || ctx->lists.lineNodes == nullptr) return nullptr;
  LayoutNode* pool = ctx->lists.lineNodes;
  i32 highest = -1;
  const i32 blocks = std::clamp(ctx->textBlockCount, 0, kMaxBlocks);
  for (i32 b = 0; b < blocks; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    if (block == nullptr) continue;
    for (i32 s = 0; s < std::clamp(block->lineCount, 0, kBlockLines); s++) {
      const LayoutNode* node = block->line[s];
      if (node >= pool && node < pool + kLineNodeCount) highest = std::max(highest, static_cast<i32>(node - pool));
    }
  }
  if (highest + 1 >= kLineNodeCount) return nullptr;
  LayoutNode* node = pool + highest + 1;
  std::memset(static_cast<void*>(node), 0, sizeof(LayoutNode));
  return node;
}

bool InsertLineInBlock(TextBlock* block, i32 slot, LayoutNode* line) {
  if (block == nullptr || block->lineCount < 0 || block->lineCount >= kBlockLines || slot < 0 ||
      slot > block->lineCount) {
    return false;
  }
  // Runs from the back so that each pointer is copied before its slot is overwritten.
  for (i32 s = block->lineCount; s > slot; s--) block->line[s] = block->line[s - 1];
  block->line[slot] = line;
  block->lineCount++;
  return true;
}

void RemoveLineFromBlock(TextBlock* block, i32 slot) {
  if (block == nullptr || slot < 0 || slot >= std::min(block->lineCount, kBlockLines)) return;
  for (i32 s = slot; s + 1 < std::min(block->lineCount, kBlockLines); s++) block->line[s] = block->line[s + 1];
  block->lineCount--;
}

// Expects a non-null ctx. Only the pointer leaves the list; the block's own contents are not
// changed.
void RemoveTextBlock(LayoutContext* ctx, i32 index) {
  const i32 blocks = std::clamp(ctx->textBlockCount, 0, kMaxBlocks);
  if (index < 0 || index >= blocks) return;
  for (i32 b = index; b + 1 < blocks; b++) ctx->textBlocks[b] = ctx->textBlocks[b + 1];
  ctx->textBlockCount = blocks - 1;
}

// Entry lineCount holds the end of the last line and moves too, so the highest index written is
// lines + 1; hence the room for lines + 2. With 3 lines and at 1, entries 3, 2 and 1 move to 4, 3
// and 2, and entry 1 keeps its old values until the caller sets them.
bool InsertLineEntry(LayoutContext* ctx, i32 at) {
  const i32 lines = ctx->lineCount;
  if (at < 0 || at > lines || lines + 2 > kMaxLines) return false;
  for (i32 k = lines; k >= at; k--) {
    ctx->lineStart[k + 1] = ctx->lineStart[k];
    ctx->lineHeight[k + 1] = ctx->lineHeight[k];
    ctx->lineCharWidth[k + 1] = ctx->lineCharWidth[k];
    ctx->isChineseLine[k + 1] = ctx->isChineseLine[k];
  }
  ctx->lineCount = lines + 1;
  return true;
}

void RemoveLineEntry(LayoutContext* ctx, i32 m) {
  const i32 lines = std::min(ctx->lineCount, kMaxLines - 1);
  if (m < 0 || m >= lines) return;
  for (i32 k = m; k < lines; k++) {
    ctx->isChineseLine[k] = ctx->isChineseLine[k + 1];
    ctx->lineHeight[k] = ctx->lineHeight[k + 1];
    ctx->lineCharWidth[k] = ctx->lineCharWidth[k + 1];
    ctx->lineStart[k] = ctx->lineStart[k + 1];
  }
  ctx->lineCount = lines - 1;
}

bool AppendWords(LayoutNode* into, const LayoutNode* from) {
  if (into == nullptr || from == nullptr || into->count < 0 || from->count < 0 ||
      into->count + from->count > kMergedWords) {
    return false;
  }
  // The word pointers are shared, not cloned, and from keeps its own list.
  for (i32 w = 0; w < from->count; w++) into->child[into->count + w] = from->child[w];
  into->count += from->count;
  into->box.left = std::min(into->box.left, from->box.left);
  into->box.right = std::max(into->box.right, from->box.right);
  into->box.top = std::min(into->box.top, from->box.top);
  into->box.bottom = std::max(into->box.bottom, from->box.bottom);
  return true;
}

namespace {

constexpr i32 kWordCells = 40;

// The word of line holding cell index, or -1.
i32 WordHolding(const LayoutNode* line, i32 index) {
  // A word's tag is the index of its first cell: tag 12 and count 3 hold cells 12 to 14.
  for (i32 w = 0; w < std::min(line->count, 40); w++) {
    const LayoutNode* word = line->child[w];
    if (index >= word->tag && index < word->tag + word->count) return w;
  }
  return -1;
}

// Keeps tags in step with the moved cells for this line alone; words of later lines and lineStart
// are not touched here.
void ShiftLaterWords(LayoutNode* line, i32 after, i32 by) {
  for (i32 w = after + 1; w < std::min(line->count, 40); w++) line->child[w]->tag += by;
}

}  // namespace

// The word is looked up before the cell goes, while tags and cells still agree, and the counts
// change after the removal has succeeded.
bool RemoveLineCell(LayoutContext* ctx, LayoutNode* line, i32 at, i32* end) {
  if (line == nullptr || end == nullptr) return false;
  const i32 w = WordHolding(line, at);
  if (w < 0 || !RemoveCellAt(ctx, at)) return false;
  line->child[w]->count--;
  ShiftLaterWords(line, w, -1);
  (*end)--;
  return true;
}

// Looking up at - 1 makes an insertion between two words extend the left one: with words of 3 and
// 2 cells from cell 0, one cell put at 3 gives counts 4 and 2 and moves the second tag from 3 to
// 4. InsertCellsAt stands last in the test because it alone changes anything.
bool InsertLineCells(LayoutContext* ctx, LayoutNode* line, i32 at, i32 n, i32* end) {
  if (line == nullptr || end == nullptr) return false;
  const i32 w = WordHolding(line, at - 1);
  if (w < 0 || line->child[w]->count + n > kWordCells || !InsertCellsAt(ctx, at, n)) return false;
  GrowWord(line->child[w], n);
  ShiftLaterWords(line, w, n);
  (*end) += n;
  return true;
}
