// Brings the words of every line back in step with the cells: emptied cells
// go, words closer than the line's spacing merge, and words split at
// punctuation so later stages see addresses and labels apart.
#include <algorithm>

#include "linerec/case_analysis.h"
#include "linerec/cell_array.h"
#include "linerec/label_cells.h"
#include "linerec/linerec.h"
#include "linerec/words.h"
#include "records/box_bounds.h"

namespace {

// Lines beyond this number are neither measured nor merged, but are still cleaned and split.
constexpr i32 kStatLines = 96;
constexpr i32 kLineWords = 40;

// avg has one entry more than the others because a line is compared with the one after it.
struct GapStats {
  i32 avg[kMaxLines + 1];
  i32 min[kMaxLines];
  i32 max[kMaxLines];
};

void RemoveWord(LayoutNode* line, i32 w) {
  for (i32 i = w; i + 1 < line->count; i++) line->child[i] = line->child[i + 1];
  line->count--;
}

// On a full line or a bad position it changes nothing and returns false.
bool InsertWord(LayoutNode* line, i32 at, LayoutNode* word) {
  if (line->count >= kLineWords || at < 0 || at > line->count) return false;
  for (i32 i = line->count; i > at; i--) line->child[i] = line->child[i - 1];
  line->child[at] = word;
  line->count++;
  return true;
}

// Drops the word's emptied cells without a box; false when the word went.
bool CleanWord(LayoutContext* ctx, LayoutNode* line, i32 w, i32 f) {
  LayoutNode* word = line->child[w];
  word->tag = f;
  for (i32 i = f; i < f + word->count && i < ctx->cellCount;) {
    const CharCell& c = ctx->cells[i];
    // Both conditions are needed: a cell without a reading whose box still has an area stays,
    // since there may be ink to read again.
    const bool blank = c.code[0] == 0 || c.conf == 0;
    if (!blank || (c.box.left != c.box.right && c.box.top != c.box.bottom)) {
      i++;
      continue;
    }
    // The next cell moves to index i, so i must not advance.
    RemoveCell(ctx, i);
    // The word's last cell takes the word with it, so cleaning does not leave an empty word
    // behind.
    if (word->count == 1) {
      RemoveWord(line, w);
      return false;
    }
    word->count--;
  }
  return true;
}

// Gaps beside punctuation, and gaps as large as either cell's height, say nothing about letter
// spacing and would spoil the average.
bool Measured(const CharCell& a, const CharCell& b, i32 g) {
  return g > 0 && !IsPunc(a.code[0]) && !IsPunc(b.code[0]) && g < CellHeight(a) && g < CellHeight(b);
}

void MeasureLine(const LayoutContext* ctx, const LayoutNode* line, GapStats* st, i32 k) {
  i32 sum = 0;
  i32 n = 0;
  for (i32 w = 0; w + 1 < line->count; w++) {
    // Relies on the tags that CleanWord has just set for the whole line.
    const i32 a = line->child[w]->tag + line->child[w]->count - 1;
    const i32 b = line->child[w + 1]->tag;
    if (a < 0 || a >= ctx->cellCount || b >= ctx->cellCount) continue;
    const i32 g = ctx->cells[b].box.left - ctx->cells[a].box.right;
    if (!Measured(ctx->cells[a], ctx->cells[b], g)) continue;
    sum += g;
    n++;
    st->min[k] = std::min(st->min[k], g);
    st->max[k] = std::max(st->max[k], g);
  }
  // Rounded to the nearest: gaps of 5 and 8 give 7. An average of 0 means that nothing was
  // measured.
  st->avg[k] = n > 0 ? (sum + n / 2) / n : 0;
}

// Uneven gaps suggest words broken apart. With an average of 6, a minimum of 3 and a maximum of
// 12, the spread of 9 exceeds the average and the line merges. Even gaps merge only if they are
// tight beside those of a smaller next line.
bool WantsMerge(i32 avg, i32 mn, i32 mx, i32 size, i32 avgN, i32 sizeN) {
  const i32 spread = mx - mn;
  if (avg < spread) return true;
  if (avg / 2 < spread && (avg < avgN || size > 5 * sizeN / 4)) return true;
  return (avg <= 2 * avgN / 3 && size > sizeN) || (avgN > avg && size > 3 * sizeN / 2);
}

void MergeLineWords(LayoutContext* ctx, LayoutNode* line, const GapStats& st, i32 k) {
  const i32 avg = st.avg[k];
  const i32 mn = st.min[k];
  const i32 mx = st.max[k];
  const i32 size = ctx->lineHeight[k];
  const i32 avgN = st.avg[k + 1];
  const i32 mnN = k + 1 < kMaxLines ? st.min[k + 1] : 100;
  const i32 sizeN = k + 1 < kMaxLines ? ctx->lineHeight[k + 1] : 0;
  if (!WantsMerge(avg, mn, mx, size, avgN, sizeN)) return;
  i32 threshold = mx;
  // The largest gap as threshold joins all measured gaps; this milder one joins only the small
  // ones. A minimum of 4 and an average of 9 give 7.
  if ((mnN / 2 < mx || avgN == 0) && (2 * avgN / 3 < avg || size <= 5 * sizeN / 4)) threshold = (mn + avg + 1) / 2;
  // A line height of 30 caps the threshold at 10, whatever the gaps say.
  threshold = std::min(threshold, size / 3);
  for (i32 j = 0; j + 1 < line->count;) {
    const i32 a = line->child[j]->tag + line->child[j]->count - 1;
    const i32 b = line->child[j + 1]->tag;
    if (a < 0 || a >= ctx->cellCount || b >= ctx->cellCount) break;
    const i32 g = ctx->cells[b].box.left - ctx->cells[a].box.right;
    const bool close = g > 0 && g <= threshold && !IsPunc(ctx->cells[a].code[0]) && !IsPunc(ctx->cells[b].code[0]);
    // j stays where it is after a merge, so the grown word is tested against its new neighbour.
    if (close && CombineWord(line, j)) continue;
    j++;
  }
}

// Word nodes for splits come after the highest one in use and end where
// the word-node area ends.
struct NodePool {
  LayoutNode* next = nullptr;
  LayoutNode* end = nullptr;

  LayoutNode* Take() {
    if (next == nullptr || next >= end) return nullptr;
    *next = LayoutNode{};
    return next++;
  }
};

NodePool PoolOf(LayoutContext* ctx) {
  NodePool pool;
  if (ctx->wordNodes == nullptr) return pool;
  LayoutNode* end = ctx->wordNodes + kWordNodeCount;
  // The cells may begin inside the node area; the pool must end before them or new words would
  // overwrite cells.
  LayoutNode* cellsAt = reinterpret_cast<LayoutNode*>(ctx->cells);
  if (cellsAt > ctx->wordNodes && cellsAt < end) end = cellsAt;
  LayoutNode* next = ctx->wordNodes;
  for (i32 b = 0; b < ctx->textBlockCount && b < kMaxBlocks; b++) {
    const TextBlock* block = ctx->textBlocks[b];
    for (i32 j = 0; block != nullptr && j < block->lineCount && j < 30; j++) {
      const LayoutNode* line = block->line[j];
      for (i32 w = 0; w < line->count && w < kLineWords; w++) {
        LayoutNode* word = line->child[w];
        // Only the highest node in use counts. Nodes freed by merging lower down are not taken
        // again.
        if (word >= next && word < end) next = word + 1;
      }
    }
  }
  pool.next = next;
  pool.end = end;
  return pool;
}

// Takes its box from the cells. It returns nullptr when the pool is empty and does not touch the
// line, so a caller can stop before changing anything.
LayoutNode* NewWord(LayoutContext* ctx, NodePool* pool, i32 tag, i32 count) {
  LayoutNode* word = pool->Take();
  if (word == nullptr) return nullptr;
  word->tag = tag;
  word->count = count;
  BoundWord(ctx, word);
  return word;
}

bool Separator(const LayoutContext* ctx, i32 f, i32 n, i32 l) {
  const u16 c = CodeAt(ctx, f + l);
  if (IsPunc(c) || c == '@' || c == ':') return true;
  if (c != '(') return false;
  // A bracket splits the word only if its partner follows at least two cells later and before the
  // last cell: in "12(34)5" it does.
  for (i32 m = l + 2; m < n - 1; m++) {
    if (CodeAt(ctx, f + m) == ')') return true;
  }
  return false;
}

// Whether the mark's lowest ink, up to the first blank row above it,
// reaches row y (rows run upside down); a box not bound to its ink, with
// a neighbour's stroke above the mark, counts by that lowest ink alone.
bool MarkReaches(LayoutContext* ctx, const CharCell& c, i32 y) {
  // Without pixels the answer is yes, which leaves the decision to the box test the caller has
  // already made.
  if (GetDataChar(ctx, &c) != 1 || ctx->blockPixels == nullptr) return true;
  const auto rowInk = [&](i32 row) { return BlockInkIn(ctx, c.box.left + 1, c.box.right, row, row + 1); };
  i32 row = c.box.top + 1;
  while (row < c.box.bottom && !rowInk(row)) row++;
  while (row < c.box.bottom && rowInk(row)) row++;
  return row > y;
}

// Tells SplitWord how far to move on: to the next word, past a split-off tail, or past a separator
// and the rest behind it. kStop ends the pass for the whole card.
enum class SplitStep { kNext, kSkipOne, kSkipTwo, kStop };

SplitStep SplitOne(LayoutContext* ctx, NodePool* pool, LayoutNode* line, i32 w) {
  LayoutNode* word = line->child[w];
  const i32 f = word->tag;
  const i32 n = word->count;
  CharCell* cells = ctx->cells;
  if (f + n > ctx->cellCount) return SplitStep::kStop;
  // The bracket becomes a word of its own and the rest is visited as the next word, so it can be
  // split further.
  if (CodeAt(ctx, f) == '(' && line->count < kMaxWordCells) {
    LayoutNode* rest = NewWord(ctx, pool, f + 1, n - 1);
    if (rest == nullptr) return SplitStep::kStop;
    word->count = 1;
    word->box.right = cells[f].box.right;
    InsertWord(line, w + 1, rest);
    return SplitStep::kNext;
  }
  const i32 mid = (word->box.top + word->box.bottom) / 2;
  for (i32 i = f; i < f + n && i < ctx->cellCount; i++) {
    CharCell& c = cells[i];
    // Commas and points that stay short of the word's middle row are ordinary and are kept.
    if ((c.code[0] != ',' && c.code[0] != '.') || c.box.bottom < mid) continue;
    if (!MarkReaches(ctx, c, mid)) continue;
    // A flat mark across the middle between two letters is a hyphen
    // that the shape rule took for a period (small and blurred, a
    // quarter wider than high); a high mark is dropped.
    const bool inside = i > f && i < f + n - 1;
    // Width 10 at height 8 is just flat enough, 40 against 40.
    const bool flat = 4 * CellWidth(c) >= 5 * CellHeight(c);
    c.code[0] = inside && flat && c.box.top < mid ? '-' : 0;
  }
  // This split adds two words, so the line must have two free places and one to spare.
  if (n >= 3 && line->count <= kLineWords - 3) {
    for (i32 l = 1; l < n - 1; l++) {
      if (!Separator(ctx, f, n, l)) continue;
      LayoutNode* sep = NewWord(ctx, pool, f + l, 1);
      // Both nodes are taken before the word is shortened, so a pool that runs out leaves the word
      // whole.
      LayoutNode* rest = sep == nullptr ? nullptr : NewWord(ctx, pool, f + l + 1, n - l - 1);
      if (rest == nullptr) return SplitStep::kStop;
      word->count = l;
      word->box.right = cells[f + l - 1].box.right;
      InsertWord(line, w + 1, sep);
      InsertWord(line, w + 2, rest);
      return SplitStep::kSkipTwo;
    }
  }
  const u16 last = CodeAt(ctx, f + n - 1);
  // SplitWord passes only words of two or more cells, so at least one cell remains in front of the
  // mark.
  if ((last == ':' || last == '@' || last == ')' || IsPunc(last)) && line->count < kMaxWordCells) {
    LayoutNode* tail = NewWord(ctx, pool, f + n - 1, 1);
    if (tail == nullptr) return SplitStep::kStop;
    word->count = n - 1;
    word->box.right = cells[f + n - 2].box.right;
    InsertWord(line, w + 1, tail);
    return SplitStep::kSkipOne;
  }
  return SplitStep::kNext;
}

}  // namespace

i32 CombineWord(LayoutNode* line, i32 j) {
  if (line == nullptr || j < 0 || j + 1 >= line->count || j + 1 >= kLineWords) return 0;
  LayoutNode* a = line->child[j];
  const LayoutNode* b = line->child[j + 1];
  // Refuses a word that ends left of its neighbour's right edge or a sum above the cell limit; the
  // line is then unchanged.
  if (b->box.right < a->box.right || a->count + b->count > kMaxWordCells) return 0;
  a->box.right = b->box.right;
  a->box.bottom = std::max(a->box.bottom, b->box.bottom);
  a->box.top = std::min(a->box.top, b->box.top);
  // Only the count grows, so the cells of b must directly follow those of a.
  a->count += b->count;
  RemoveWord(line, j + 1);
  return 1;
}

void BoundWord(LayoutContext* ctx, LayoutNode* word) {
  if (ctx == nullptr || word == nullptr || word->count <= 0 || word->tag < 0) return;
  const i32 end = std::min(word->tag + word->count, ctx->cellCount);
  // An empty range leaves the old box in place.
  if (word->tag >= end) return;
  BoundBox box = ctx->cells[word->tag].box;
  for (i32 i = word->tag + 1; i < end; i++) {
    const BoundBox& b = ctx->cells[i].box;
    box.left = std::min(box.left, b.left);
    box.top = std::min(box.top, b.top);
    box.right = std::max(box.right, b.right);
    box.bottom = std::max(box.bottom, b.bottom);
  }
  word->box = box;
}

void SplitWord(LayoutContext* ctx) {
  if (ctx == nullptr) return;
  NodePool pool = PoolOf(ctx);
  i32 f = 0;
  for (i32 b = 0; b < ctx->textBlockCount && b < kMaxBlocks; b++) {
    TextBlock* block = ctx->textBlocks[b];
    for (i32 j = 0; block != nullptr && j < block->lineCount && j < 30; j++) {
      LayoutNode* line = block->line[j];
      for (i32 w = 0; w < line->count && w < kLineWords;) {
        LayoutNode* word = line->child[w];
        // f is the number of cells passed so far. A word whose tag disagrees no longer matches the
        // cells, and the pass ends rather than cut at wrong places.
        if (word->tag != f) return;
        const i32 n = word->count;
        if (n <= 1) {
          f += std::max(n, 0);
          w++;
          continue;
        }
        const SplitStep step = SplitOne(ctx, &pool, line, w);
        if (step == SplitStep::kStop) return;
        if (step == SplitStep::kNext) {
          // word->count is read after the step, because splitting off an opening bracket has
          // reduced it to 1.
          f += word->count;
          w++;
        } else {
          // The pieces together still cover the n cells the word had before, so f moves past all
          // of them.
          f += n;
          w += step == SplitStep::kSkipTwo ? 3 : 2;
        }
      }
    }
  }
  // Moves the shared mark past the nodes taken here, so that later words do not reuse them.
  if (pool.next != nullptr && pool.next > ctx->lists.nextWord) ctx->lists.nextWord = pool.next;
}

// Needs two passes: a merge compares a line with the next one, so the gaps of all lines must be
// measured first. Splitting comes last, as merging depends on words still separated only by space.
void ReArrangeWords(LayoutContext* ctx) {
  if (ctx == nullptr || ctx->cells == nullptr) return;
  GapStats st{};
  std::fill_n(st.min, kMaxLines, 100);
  i32 f = 0;
  i32 k = 0;
  for (i32 b = 0; b < ctx->textBlockCount && b < kMaxBlocks; b++) {
    TextBlock* block = ctx->textBlocks[b];
    for (i32 j = 0; block != nullptr && j < block->lineCount && j < 30; j++, k++) {
      LayoutNode* line = block->line[j];
      for (i32 w = 0; w < line->count && w < kLineWords;) {
        // When the word went, the next one has moved into place w and is cleaned in its turn.
        if (!CleanWord(ctx, line, w, f)) continue;
        f += line->child[w]->count;
        w++;
      }
      if (line->count >= 2 && k < kStatLines) MeasureLine(ctx, line, &st, k);
    }
  }
  if (k < kMaxLines) {
    st.avg[k] = 0;
    ctx->lineHeight[k] = 0;
  }
  const i32 lastBlock = std::min(ctx->textBlockCount, kMaxBlocks) - 1;
  f = 0;
  k = 0;
  for (i32 b = 0; b <= lastBlock; b++) {
    TextBlock* block = ctx->textBlocks[b];
    for (i32 j = 0; block != nullptr && j < block->lineCount && j < 30; j++, k++) {
      LayoutNode* line = block->line[j];
      const bool lastLine = b == lastBlock && j == block->lineCount - 1;
      // The last line has no follower to compare with, and lines of ten or more words are left as
      // they are.
      if (k < kStatLines && !lastLine && line->count > 1 && line->count <= 9 && st.avg[k] != 0) {
        for (i32 w = 0, g = f; w < line->count; g += line->child[w]->count, w++) {
          // MergeLineWords finds its gaps through the tags, so they are checked first; a mismatch
          // ends the work, splitting included.
          if (line->child[w]->tag != g) return;
        }
        MergeLineWords(ctx, line, st, k);
      }
      for (i32 w = 0; w < line->count && w < kLineWords; w++) {
        if (line->child[w]->tag != f) return;
        f += line->child[w]->count;
      }
    }
  }
  SplitWord(ctx);
}

// Follows a change in the number of cells: one word takes the change and the tags of all later
// words move along.
void AdjustWordPos(LayoutContext* ctx, i32 pos, i32 delta) {
  if (ctx == nullptr || delta == 0) return;
  i32 i = 0;
  bool grown = false;
  for (i32 b = 0; b < ctx->textBlockCount && b < kMaxBlocks; b++) {
    TextBlock* block = ctx->textBlocks[b];
    for (i32 j = 0; block != nullptr && j < block->lineCount && j < 30; j++) {
      LayoutNode* line = block->line[j];
      for (i32 w = 0; w < line->count && w < kLineWords; w++) {
        LayoutNode* word = line->child[w];
        if (grown) {
          word->tag = static_cast<i16>(word->tag + delta);
          continue;
        }
        // A position on the border belongs to the earlier word. With words of 4 and 3 cells, pos 4
        // and delta 1, the first grows to 5 and the second's tag moves up by 1.
        if (i + word->count >= pos) {
          // Checked before anything is written, so a word that would grow too long leaves all
          // counts and tags unchanged.
          if (word->count + delta > kMaxWordCells) return;
          word->count += delta;
          grown = true;
          continue;
        }
        i += word->count;
      }
    }
  }
}
