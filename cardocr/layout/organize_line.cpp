// The card's lines become text blocks: columns and paragraphs of
// neighbouring lines, each kept in reading order (larger y first, a row's
// lines from the left; vertical columns from larger x).
#include <cstring>

#include "layout/layout.h"
#include "layout/layout_box.h"
#include "layout/layout_steps.h"

namespace {

// Sorts a card's lines into text blocks held in the context's slots. OrganizeLine cleans the
// lines, fills one block per orientation, then splits by columns, splits by distance, merges
// neighbours and splits by columns again. Both splitting passes build new blocks behind the
// current ones, and ReplaceBlocks then moves them to the front. Blocks store pointers into the
// caller's line array, whose unused tail supplies the nodes for lines that BreakOneLine cuts in
// two. InsertLine keeps reading order and the line limit below.
constexpr i32 kBlockLines = 30;
// Limits the sub-blocks opened in one BreakBlock pass, counted over all source blocks together.
constexpr i32 kMaxSubBlocks = 24;

// The test is strict, so a square box counts as vertical.
bool Horizontal(const LayoutNode* line) { return SpanH(line->box) < SpanW(line->box); }
// The first line alone sets a block's orientation, and an empty block is not horizontal.
bool HorizontalBlock(const TextBlock& b) { return b.lineCount > 0 && Horizontal(b.line[0]); }

// At least 10 high and over twice as wide as high: letters, apart or
// touching, where a bullet or a speck is about square and a dash thin.
bool SmallLetterRun(const LayoutNode& word) { return SpanH(word.box) >= 10 && SpanW(word.box) > 2 * SpanH(word.box); }

// Needs at least one word, because child[0] is read without a test.
BoundBox BoxOfWords(const LayoutNode& line) {
  BoundBox b = line.child[0]->box;
  for (i32 i = 1; i < line.count; i++) b = UnionBox(b, line.child[i]->box);
  return b;
}

// Whether L reads after K in a block of the given orientation.
bool ReadsAfter(const LayoutNode* L, const LayoutNode* K, bool horizontal) {
  const BoundBox& l = L->box;
  const BoundBox& k = K->box;
  if (horizontal) {
    const i32 h = SpanH(l);
    // L lies mostly past K towards larger y and so reads first. With K's bottom at 140 and L 40
    // high, this holds from a top of 121, whatever the columns.
    if (l.top > k.bottom - h / 2) return false;
    // L is a later row while it reaches at most half its own height into K and not past K's
    // middle. For K from 100 to 140 and L 40 high, that is a bottom up to 120; beyond it they
    // share a row and the left edges decide.
    const bool above = l.bottom <= MidRow(k) && l.bottom <= k.top + h / 2 && l.top < k.top;
    return above || k.left <= l.left;
  }
  const i32 w = SpanW(l);
  if (l.left > k.right - w / 2) return false;
  const bool leftOf = l.right <= MidCol(k) && l.right <= k.left + w / 2 && l.left < k.left;
  return leftOf || l.bottom <= k.bottom;
}

// Inserts a line in reading order; -6 when the block is or becomes full.
i32 InsertLine(TextBlock* block, LayoutNode* line) {
  if (block->lineCount >= kBlockLines) return -6;
  if (block->lineCount == 0) {
    block->box = line->box;
    block->line[0] = line;
    block->lineCount = 1;
    return 1;
  }
  const bool hor = Horizontal(block->line[0]);
  // Works back from the end, shifting lines up until one is found that the new line reads after.
  // In the same row, equal left edges put the new line second.
  i32 at = block->lineCount;
  while (at > 0 && !ReadsAfter(line, block->line[at - 1], hor)) {
    block->line[at] = block->line[at - 1];
    at--;
  }
  block->line[at] = line;
  block->lineCount++;
  block->box = UnionBox(block->box, line->box);
  // The thirtieth line is stored and still gives -6, so a negative result does not mean that the
  // line was left out.
  return block->lineCount >= kBlockLines ? -6 : 1;
}

TextBlock* Slot(LayoutContext* ctx, i32 i) { return i >= 0 && i < kMaxBlocks ? ctx->textBlocks[i] : nullptr; }

bool SlotsReady(LayoutContext* ctx) {
  for (i32 i = 0; i < kMaxBlocks; i++)
    if (ctx->textBlocks[i] == nullptr) return false;
  return true;
}

// Moves blocks [from, end) to the front of the list.
void ReplaceBlocks(LayoutContext* ctx, i32 from, i32 end) {
  // The order must be ascending: the ranges can overlap, and since slot i - from is not above i,
  // each block is read before it is overwritten.
  for (i32 i = from; i < end; i++) *ctx->textBlocks[i - from] = *ctx->textBlocks[i];
  ctx->textBlockCount = end - from;
}

// Only the caller's end is lowered; ctx->textBlockCount stays as it was until the caller stores
// the new count.
void RemoveBlock(LayoutContext* ctx, i32 b, i32* end) {
  for (i32 i = b; i + 1 < *end; i++) *ctx->textBlocks[i] = *ctx->textBlocks[i + 1];
  (*end)--;
}

// The first new block in [from, end) that overlaps L in columns and whose
// top lies less than 48 below L's bottom; -1 without one.
i32 BlockUnder(LayoutContext* ctx, i32 from, i32 end, const BoundBox& l) {
  // The first match in slot order wins, not the nearest. For a line bottom at 150, a block top at
  // 197 passes and 198 fails; there is no lower limit, so blocks at smaller y pass too.
  for (i32 k = from; k < end; k++) {
    const BoundBox& b = ctx->textBlocks[k]->box;
    if (ColsOverlap(b, l) && b.top - l.bottom < 48) return k;
  }
  return -1;
}

// The middle of one box must fall strictly inside the other's columns. A slight overlap at the
// ends is not enough, but a short line beside a long one passes.
bool NearInColumns(const BoundBox& s, const BoundBox& l) {
  const i32 ml = MidCol(l);
  const i32 ms = MidCol(s);
  return (ml > s.left && ml < s.right) || (ms > l.left && ms < l.right);
}

bool NearInRows(const BoundBox& s, const BoundBox& l) {
  const i32 ml = MidRow(l);
  const i32 ms = MidRow(s);
  return (ml > s.top && ml < s.bottom) || (ms > l.top && ms < l.bottom);
}

// Whether line L belongs with sub-block S of a block.
bool CloseTo(const TextBlock& S, const LayoutNode* L, bool crowded, bool* below) {
  const BoundBox& s = S.box;
  const BoundBox& l = L->box;
  // Reading order puts line[0] nearest to a line at larger y, and the last line nearest to one at
  // smaller y, so each gap is measured against the line next to it.
  const LayoutNode* first = S.line[0];
  const LayoutNode* last = S.line[S.lineCount - 1];
  *below = false;
  if (Horizontal(L)) {
    const i32 hl = SpanH(l);
    if (s.bottom < l.top) {
      const i32 gap = l.top - s.bottom;
      return 4 * gap < 3 * SpanH(first->box) && 4 * gap < 3 * hl && gap <= 29;
    }
    if (RowsOverlap(s, l)) return true;
    if (s.top > l.bottom && NearInColumns(s, l)) {
      *below = true;
      const i32 gap = s.top - l.bottom;
      const i32 hk = SpanH(last->box);
      if (4 * gap < 3 * hk && 4 * gap < 3 * hl && gap < 30) return true;
      return crowded && gap < hk && gap < hl && gap < 36;
    }
    return false;
  }
  // Vertical lines follow the same rules with columns for rows, but get no wider gap when crowded
  // and leave below unset.
  const i32 wl = SpanW(l);
  if (s.right < l.left) {
    const i32 gap = l.left - s.right;
    return 4 * gap < 3 * SpanW(first->box) && 4 * gap < 3 * wl && gap <= 29;
  }
  if (ColsOverlap(s, l)) return true;
  if (s.left > l.right && NearInRows(s, l)) {
    const i32 gap = s.left - l.right;
    return 4 * gap < 3 * SpanW(last->box) && 4 * gap < 3 * wl && gap < 30;
  }
  return false;
}

}  // namespace

i32 AddLineToBlock(TextBlock* block, LayoutNode* line, i32 width, i32 height) {
  (void)height;
  if (!Horizontal(line)) {
    for (i32 k = block->lineCount - 1; k >= 0; k--) {
      LayoutNode* K = block->line[k];
      const i32 mid = MidCol(K->box);
      // A vertical line that continues K's column at a similar width is joined to K, so no new
      // line is used. For a width of 40, K may be 31 to 49 wide, and the joined line holds at most
      // 40 words.
      if (mid > line->box.left && mid < line->box.right && 4 * std::abs(SpanW(K->box) - width) < width &&
          K->count + line->count <= 40) {
        for (i32 i = 0; i < line->count; i++) K->child[K->count++] = line->child[i];
        K->box = UnionBox(K->box, line->box);
        block->box = UnionBox(block->box, K->box);
        return 1;
      }
    }
  }
  return InsertLine(block, line);
}

// Feeds B's lines one by one through InsertLine, so A stays in reading order. B is not changed and
// the caller has to remove it; after -6 the lines already inserted stay in A.
i32 CombineBlocks(LayoutContext* ctx, i32 a, i32 b) {
  TextBlock* A = Slot(ctx, a);
  TextBlock* B = Slot(ctx, b);
  if (A == nullptr || B == nullptr || A->lineCount < 1 || B->lineCount < 1) return -6;
  for (i32 i = 0; i < B->lineCount; i++)
    if (InsertLine(A, B->line[i]) < 0) return -6;
  return 1;
}

i32 BreakOneLine(TextBlock* block, i32 h, LayoutNode** spare, const LayoutNode* spareEnd) {
  if (!HorizontalBlock(*block) || block->lineCount <= 2) return 1;
  i32 R = 0;
  i32 C = 0;
  bool found = false;
  // The first line that starts right of the end of the line before it marks the gap between two
  // columns: R is where the left one ends, C where the right one starts.
  for (i32 i = 0; i + 1 < block->lineCount && !found; i++) {
    if (block->line[i + 1]->box.left > block->line[i]->box.right) {
      R = block->line[i]->box.right;
      C = block->line[i + 1]->box.left;
      found = true;
    }
  }
  if (!found) return 1;
  i32 bridges = 0;
  i32 bridge = -1;
  for (i32 i = 0; i < block->lineCount; i++) {
    const BoundBox& l = block->line[i]->box;
    // With R 200, C 240 and h 30, a bridge starts before 140 and ends past 300. A line from 210 to
    // 400 moves C to 210 instead, and the lines after it are tested against that value.
    if (l.left < R - 2 * h && l.right > C + 2 * h) {
      bridges++;
      bridge = i;
    } else if (l.left >= R - 2 * h && l.left < C && l.right > C + 2 * h) {
      C = l.left;
    }
  }
  // Only a single bridge is cut. With several, or once C has moved back to R or past it, the block
  // stays whole.
  if (C <= R || bridges != 1 || *spare >= spareEnd || block->lineCount >= kBlockLines) return 1;
  LayoutNode* L = block->line[bridge];
  const i32 hl = SpanH(L->box);
  i32 cut = -1;
  i32 widest = -1;
  for (i32 k = 1; k < L->count; k++) {
    if (L->child[k - 1]->box.right >= C || L->child[k]->box.left <= R) continue;
    const i32 gap = L->child[k]->box.left - L->child[k - 1]->box.right;
    if (gap > widest) {
      widest = gap;
      cut = k;
    }
  }
  if (cut < 0 || 8 * widest < 3 * hl || 4 * std::abs(L->child[cut]->box.left - C) > hl) return 1;
  // The spare node is taken only after all tests, so a refused cut uses none up.
  LayoutNode* N = (*spare)++;
  N->count = 0;
  N->tag = L->tag;
  for (i32 k = cut; k < L->count; k++) N->child[N->count++] = L->child[k];
  L->count = cut;
  L->box = BoxOfWords(*L);
  N->box = BoxOfWords(*N);
  // N is the right-hand part of the same row, so it goes directly after L. The block's words are
  // unchanged, and so its box is left alone.
  for (i32 i = block->lineCount; i > bridge + 1; i--) block->line[i] = block->line[i - 1];
  block->line[bridge + 1] = N;
  block->lineCount++;
  return 1;
}

i32 BreakBlockInHoriDir(LayoutContext* ctx, i32 blockIndex) {
  TextBlock* src = Slot(ctx, blockIndex);
  if (src == nullptr || src->lineCount < 1) return 1;
  // New blocks start behind the existing ones. Shifts in open touch only slots from here on, so
  // src stays in place.
  const i32 from = ctx->textBlockCount;
  i32 end = from;
  auto open = [&](i32 at, LayoutNode* line) {
    if (end >= kMaxBlocks) return -6;
    for (i32 k = end; k > at; k--) *ctx->textBlocks[k] = *ctx->textBlocks[k - 1];
    TextBlock* nb = ctx->textBlocks[at];
    nb->lineCount = 0;
    end++;
    return InsertLine(nb, line);
  };
  i32 rc = open(from, src->line[0]);
  const i32 blockWidth = SpanW(src->box);
  for (i32 i = 1; i < src->lineCount && rc >= 0; i++) {
    LayoutNode* L = src->line[i];
    const BoundBox& l = L->box;
    const i32 h = SpanH(l);
    i32 target = -1;
    bool leftNeighbour = false;
    for (i32 k = from; k < end && !leftNeighbour; k++) {
      const BoundBox& b = ctx->textBlocks[k]->box;
      leftNeighbour = b.right < l.left && RowsOverlap(b, l) && l.left - b.right < 73;
    }
    // A small line close to the right of a new block continues a row: if no block fits its
    // columns, it joins the last one and opens no column. In a block 400 wide, small means at most
    // 100 wide and under 49 high.
    if (h < 49 && 4 * SpanW(l) <= blockWidth && leftNeighbour) {
      target = BlockUnder(ctx, from, end, l);
      if (target < 0) target = end - 1;
    } else {
      target = BlockUnder(ctx, from, end, l);
    }
    if (target < 0) {
      // No block fits L itself, so later lines in the same columns, give or take half a line
      // height, are asked for theirs.
      for (i32 j = i + 1; j < src->lineCount && target < 0; j++) {
        const BoundBox& m = src->line[j]->box;
        if (m.right + h / 2 < l.left || m.left - h / 2 > l.right) continue;
        target = BlockUnder(ctx, from, end, m);
      }
    }
    if (target >= 0) {
      rc = AddLineToBlock(ctx->textBlocks[target], L, SpanW(l), h);
      continue;
    }
    // Columns run from the left, so the new block goes before the first one that lies wholly to
    // the right of L and whose middle is at smaller y than L's bottom.
    i32 at = end;
    for (i32 k = from; k < end; k++) {
      const BoundBox& b = ctx->textBlocks[k]->box;
      if (b.left > l.right && MidRow(b) < l.bottom) {
        at = k;
        break;
      }
    }
    rc = open(at, L);
  }
  ctx->textBlockCount = end;
  return rc < 0 ? -6 : 1;
}

i32 BreakBlockInOtherDir(LayoutContext* ctx, LayoutNode** spare, const LayoutNode* spareEnd) {
  const i32 n0 = ctx->textBlockCount;
  for (i32 i = 0; i < n0; i++) {
    TextBlock* b = ctx->textBlocks[i];
    if (HorizontalBlock(*b) && b->lineCount > 1) {
      if (b->lineCount > 2) BreakOneLine(b, SpanH(b->line[0]->box), spare, spareEnd);
      const i32 start = ctx->textBlockCount;
      BreakBlockInHoriDir(ctx, i);
      i32 end = ctx->textBlockCount;
      for (i32 x = start; x < end; x++) {
        // After a merge x has grown and may overlap blocks it missed before, so y starts again
        // right after x.
        for (i32 y = x + 1; y < end; y++) {
          const BoundBox& bx = ctx->textBlocks[x]->box;
          const BoundBox& by = ctx->textBlocks[y]->box;
          if (!RowsOverlap(bx, by) || !ColsOverlap(bx, by)) continue;
          CombineBlocks(ctx, x, y);
          RemoveBlock(ctx, y, &end);
          y = x;
        }
      }
      // A single pass over neighbours: a block can move back several places but forward only one.
      for (i32 x = start; x + 1 < end; x++) {
        TextBlock& A = *ctx->textBlocks[x];
        TextBlock& B = *ctx->textBlocks[x + 1];
        const bool rightOf = A.box.left >= B.box.right && A.box.bottom > B.line[0]->box.top;
        const bool aboveOf = A.box.bottom <= B.box.top && ColsOverlap(A.box, B.box);
        if (rightOf || aboveOf) std::swap(A, B);
      }
      ctx->textBlockCount = end;
    } else if (ctx->textBlockCount < kMaxBlocks) {
      *ctx->textBlocks[ctx->textBlockCount++] = *b;
    }
  }
  ReplaceBlocks(ctx, n0, ctx->textBlockCount);
  return 1;
}

i32 BreakBlock(LayoutContext* ctx) {
  const i32 n0 = ctx->textBlockCount;
  i32 end = n0;
  i32 rc = 1;
  for (i32 i = 0; i < n0; i++) {
    const TextBlock& blk = *ctx->textBlocks[i];
    if (blk.lineCount < 1) continue;
    const BoundBox firstBox = blk.line[0]->box;
    // Crowded means that a neighbouring block reaches into this one's rows, which lets CloseTo
    // accept wider gaps.
    const bool crowded = (i + 1 < n0 && ctx->textBlocks[i + 1]->box.bottom > firstBox.top) ||
                         (i > 0 && RowsOverlap(ctx->textBlocks[i - 1]->box, blk.box));
    const i32 from = end;
    for (i32 k = 0; k < blk.lineCount; k++) {
      LayoutNode* L = blk.line[k];
      i32 target = -1;
      i32 belowPick = -1;
      // A close sub-block in L's row or at smaller y is taken at once; one at larger y is kept
      // back and used only if no other fits.
      for (i32 s = from; s < end && target < 0; s++) {
        bool below = false;
        if (!CloseTo(*ctx->textBlocks[s], L, crowded, &below)) continue;
        if (!below) {
          target = s;
        } else if (belowPick < 0 && ctx->textBlocks[s]->box.top > L->box.bottom) {
          belowPick = s;
        }
      }
      if (target < 0) target = belowPick;
      if (target >= 0) {
        if (AddLineToBlock(ctx->textBlocks[target], L, SpanW(L->box), SpanH(L->box)) < 0) rc = -6;
        continue;
      }
      // This return comes before ReplaceBlocks, so the block list and its count stay as they were
      // on entry.
      if (end - n0 >= kMaxSubBlocks || end >= kMaxBlocks) return -6;
      // A new sub-block goes before the first one that reads after it.
      i32 at = end;
      for (i32 s = from; s < end && at == end; s++)
        if (ReadsAfter(ctx->textBlocks[s]->line[0], L, Horizontal(L))) at = s;
      for (i32 s = end; s > at; s--) *ctx->textBlocks[s] = *ctx->textBlocks[s - 1];
      end++;
      TextBlock* sb = ctx->textBlocks[at];
      sb->lineCount = 0;
      InsertLine(sb, L);
    }
  }
  ReplaceBlocks(ctx, n0, end);
  return rc;
}

i32 OrganizeLine(LayoutContext* ctx, LayoutNode* lines, i32 n) {
  // The array must have room for kLineNodeCount nodes even when n is smaller, because the tail is
  // used as spare nodes. The slot check lets the later passes use slots without null tests.
  if (n < 1 || lines == nullptr || !SlotsReady(ctx)) return -6;
  n = std::min(n, kLineNodeCount);
  for (i32 i = 0; i < n;) {
    LayoutNode& L = lines[i];
    if (L.count >= 2 && L.child[1]->box.left > L.child[0]->box.right) {
      // Bullets and stray marks before a line's first word. A run of
      // small letters as low as a bullet ("www", "emma") is a word.
      while (L.count >= 1) {
        const BoundBox& w0 = L.child[0]->box;
        bool drop = SpanH(w0) <= 17 && !SmallLetterRun(*L.child[0]);
        if (!drop && L.count >= 2) {
          const BoundBox& w1 = L.child[1]->box;
          // Before a word at least 25 high, a mark also goes if the word's middle row misses it,
          // or if it is small and far off: at 20 high it is dropped at a gap of 41 and kept at 40.
          const i32 mid = MidRow(w1);
          drop = SpanH(w1) >= 25 &&
                 (mid < w0.top || mid > w0.bottom || (SpanH(w0) <= 23 && w1.left - w0.right > 2 * SpanH(w0)));
        }
        if (!drop) break;
        std::memmove(L.child, L.child + 1, sizeof(LayoutNode*) * static_cast<size_t>(L.count - 1));
        L.count--;
      }
    }
    bool keep = L.count > 0;
    if (keep) {
      L.box = BoxOfWords(L);
      keep = SpanH(L.box) >= 22 && SpanW(L.box) >= 24;
    }
    if (!keep) {
      // Whole nodes move down here, so pointers to lines may be taken only after this loop.
      std::memmove(lines + i, lines + i + 1, sizeof(LayoutNode) * static_cast<size_t>(n - i - 1));
      n--;
      continue;
    }
    i++;
  }
  if (n < 1) return -6;
  CombineLines(lines, &n);

  TextBlock* b0 = ctx->textBlocks[0];
  TextBlock* b1 = ctx->textBlocks[1];
  b0->lineCount = 0;
  b1->lineCount = 0;
  const bool hor0 = Horizontal(&lines[0]);
  for (i32 i = 0; i < n; i++) {
    TextBlock* to = Horizontal(&lines[i]) == hor0 ? b0 : b1;
    // Each block starts with at most 29 lines, one short of the count at which InsertLine reports
    // a full block.
    if (to->lineCount >= kBlockLines - 1) return -6;
    to->box = to->lineCount == 0 ? lines[i].box : UnionBox(to->box, lines[i].box);
    to->line[to->lineCount++] = &lines[i];
  }
  ctx->textBlockCount = b1->lineCount == 0 ? 1 : 2;

  LayoutNode* spare = lines + n;
  const LayoutNode* spareEnd = lines + kLineNodeCount;
  BreakBlockInOtherDir(ctx, &spare, spareEnd);
  BreakBlock(ctx);
  i32 count = ctx->textBlockCount;
  // A merged pair stays at i, so the grown block is compared with the next one before moving on.
  for (i32 i = 0; i + 1 < count;) {
    const TextBlock& A = *ctx->textBlocks[i];
    const TextBlock& B = *ctx->textBlocks[i + 1];
    const BoundBox& a = A.box;
    const BoundBox& b = B.box;
    bool merge = false;
    if (HorizontalBlock(A) && HorizontalBlock(B)) {
      const bool overlap = (a.left < MidCol(b) && MidCol(a) > b.left) || (a.right > MidCol(b) && b.right > MidCol(a));
      merge = overlap && a.top - b.bottom <= 24;
    } else if (A.lineCount > 0 && B.lineCount > 0 && !HorizontalBlock(A) && !HorizontalBlock(B)) {
      merge = RowsOverlap(a, b) && a.left - b.right <= 24;
    }
    if (!merge) {
      i++;
      continue;
    }
    CombineBlocks(ctx, i, i + 1);
    RemoveBlock(ctx, i + 1, &count);
  }
  // The merges lowered only the local count, and the next pass reads it from ctx. That pass splits
  // columns that merging has joined, using the spare nodes still left.
  ctx->textBlockCount = count;
  BreakBlockInOtherDir(ctx, &spare, spareEnd);
  return 1;
}
