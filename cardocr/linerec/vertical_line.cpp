// A line printed along the card's short side: its characters are cut again
// by rows of the block image and read turned by 90 degrees.
#include <cstdlib>

#include "classify/char_recog.h"
#include "linerec/cell_array.h"
#include "linerec/label_cells.h"
#include "linerec/vertical_chinese.h"
#include "records/box_bounds.h"

namespace {

// Bounds the strip arrays: CutRows tests the count before it opens a run, so the highest index it
// writes is 99, even for the run closed after its loop.
constexpr i32 kMaxVertChars = 100;

// A label colon of a vertical line stands across it: taller than wide.
bool ColonShape(const CharCell& c) { return c.code[0] == ':' && CellHeight(c) > CellWidth(c); }

// A row above or below the block counts as blank, so a run of ink ends at the block's border.
// Columns outside the block are skipped, and left and right themselves are not tested. Pixel value
// 0 is ink.
bool BlankRow(const LayoutContext* ctx, i32 y, i32 left, i32 right) {
  if (y < 0 || y >= ctx->blockHeight) return true;
  for (i32 x = left + 1; x < right; x++) {
    if (x >= 0 && x < ctx->blockWidth && ctx->blockPixels[y * ctx->blockWidth + x] == 0) return false;
  }
  return true;
}

// Runs of ink rows from row lower - 1 up to top, in block coordinates,
// into the context's strip arrays; -1 when more than 100.
i32 CutRows(LayoutContext* ctx, const LayoutNode* line, i32 lower) {
  const i32 left = line->box.left - ctx->blockX;
  const i32 right = line->box.right - ctx->blockX;
  const i32 top = line->box.top - ctx->blockY;
  i32 n = 0;
  i32 runBottom = -1;
  // Rows are walked from the highest number down, so strip 0 is the piece next to lower. Ink in
  // rows 10 to 14 with row 9 blank gives top 9 and bottom 15: both edges lie just outside the ink.
  for (i32 y = lower - 1 - ctx->blockY; y >= top; y--) {
    const bool blank = BlankRow(ctx, y, left, right);
    if (!blank && runBottom < 0) {
      if (n == kMaxVertChars) return -1;
      runBottom = y;
    }
    if (blank && runBottom >= 0) {
      ctx->stripLeft[n] = left;
      ctx->stripRight[n] = right;
      ctx->stripTop[n] = y;
      ctx->stripBottom[n] = runBottom + 1;
      n++;
      runBottom = -1;
    }
  }
  // Ink that reaches the line's top row meets no blank row to close it, so its run is closed here.
  if (runBottom >= 0) {
    ctx->stripLeft[n] = left;
    ctx->stripRight[n] = right;
    ctx->stripTop[n] = top;
    ctx->stripBottom[n] = runBottom + 1;
    n++;
  }
  return n;
}

void ReadPiece(EnginePara* para, const LayoutNode* line, CharCell* cell) {
  const i32 q = (line->box.right - line->box.left) / 4;
  if (CellWidth(*cell) > q) {
    EngCharRecog(para, cell, 90);
    return;
  }
  const i32 mid = (cell->box.left + cell->box.right) / 2;
  const i32 lineMid = (line->box.left + line->box.right) / 2;
  const bool dash = CellHeight(*cell) > q || (CellHeight(*cell) > CellWidth(*cell) && std::abs(mid - lineMid) < q);
  *cell = CharCell{{static_cast<u16>(dash ? '-' : '.'), 0, 0, 0}, 100, 1, cell->box};
}

// New word counts from word first on over cells [begin, end): each ":",
// "." or "@" a word of its own while the line's word nodes last.
void RebuildWords(LayoutContext* ctx, LayoutNode* line, i32 first, i32 begin, i32 end) {
  const i32 nodes = line->count < 40 ? line->count : 40;
  i32 w = first;
  i32 b = begin;
  // One pass can use two word nodes and the rest after the loop one more, hence the room for
  // three. Cells 10 to 15 with ":" at 12 become words of 2, 1 and 3 cells.
  for (i32 i = begin + 1; i < end && w + 2 < nodes; i++) {
    if (!In(CodeAt(ctx, i), u":.@")) continue;
    if (i > b) {
      line->child[w]->tag = b;
      line->child[w++]->count = i - b;
    }
    line->child[w]->tag = i;
    line->child[w++]->count = 1;
    b = i + 1;
  }
  if (b < end || w == first) {
    line->child[w]->tag = b;
    line->child[w++]->count = end - b;
  }
  line->count = w;
}

}  // namespace

void RecogVertLine(EnginePara* para, LayoutNode* line, i32 start, i32* end) {
  if (para == nullptr || line == nullptr || end == nullptr || line->count <= 0) return;
  LayoutContext* ctx = &para->layout;
  if (start < 0 || *end > ctx->cellCount || start >= *end) return;
  CharCell* cells = ctx->cells;
  if (GetData(ctx, &line->box) == 0 || ctx->blockPixels == nullptr) {
    for (i32 i = start; i < *end; i++) {
      cells[i].code[0] = 0;
      cells[i].conf = 0;
    }
    return;
  }
  i32 c0 = start;
  i32 firstWord = 0;
  i32 lower = line->box.bottom;
  // The search stops where fewer than two cells would follow the colon. w follows the word that
  // holds cell i, so the value's first word is the one after it.
  for (i32 i = start, w = 0, wordEnd = start + line->child[0]->count; i <= *end - 3; i++) {
    while (i >= wordEnd && w + 1 < line->count) wordEnd += line->child[++w]->count;
    if (!ColonShape(cells[i])) continue;
    c0 = i + 1;
    firstWord = w + 1;
    // Cutting starts at the first cell after the colon, which keeps the label and the colon as
    // they were read.
    lower = cells[c0].box.bottom;
    break;
  }
  const i32 n = CutRows(ctx, line, lower);
  const i32 m = *end - c0;
  // Fewer pieces than cells, or no room for more, leaves the old reading in place. This has to be
  // decided before the loop below wipes the cells.
  if (n < 0 || n < m || (n > m && !InsertCells(ctx, *end, n - m))) return;
  *end += n - m;
  const i32 bx = ctx->blockX;
  const i32 by = ctx->blockY;
  for (i32 k = 0; k < n; k++) {
    CharCell& cell = cells[c0 + k];
    cell = CharCell{};
    cell.box = BoundBox{static_cast<i16>(ctx->stripLeft[k] + bx), static_cast<i16>(ctx->stripRight[k] + bx),
                        static_cast<i16>(ctx->stripTop[k] + by), static_cast<i16>(ctx->stripBottom[k] + by)};
    BoundCharBox(ctx, &cell.box);
  }
  for (i32 k = 0; k < n; k++) ReadPiece(para, line, &cells[c0 + k]);
  // A colon in the last word, or past the middle of the words, leaves too few nodes for the value;
  // the words are then recounted from the label's start.
  if (firstWord >= line->count || firstWord > line->count / 2) firstWord = 0;
  RebuildWords(ctx, line, firstWord, firstWord == 0 ? start : c0, *end);
}
