// Grouping of a line's blocks into words: box growth, word extent, the
// word-gap threshold and block connectivity.
#include <cstdlib>

#include "core/area_unit.h"
#include "core/int_math.h"
#include "core/qlib.h"
#include "core/word_lattice.h"
#include "core/work_memory.h"
#include "halcyon/int_math.h"

namespace {

constexpr u32 kMixLeftward = 0x4;
// Upper bound on the blocks WORD_GetNextBlockSegment puts in one word.
constexpr i32 kMaxWordBlocks = 50;
// Integer centres settle within a few rounds; the bound only guards a cycle.
constexpr i32 kMaxMeansRounds = 1000;

}  // namespace

// Grows rect to take in box and returns 1, or returns 0 with rect untouched. force lifts just the
// first test; both shape limits still apply.
i32 WORD_MakeRect(const RCCONTEXT* ctx, InkRect* rect, const InkRect* box, i32 h, i32 force) {
  if ((ctx->nRecMode & RM_LINESPACE) && h != 0 && box->right < rect->left && force == 0 &&
      2 * (rect->right - box->left) > 3 * h) {
    return 0;
  }
  const InkRect u{to_i16(Min(rect->top, box->top)), to_i16(Min(rect->left, box->left)),
                  to_i16(Max(rect->right, box->right)), to_i16(Max(rect->bottom, box->bottom))};
  // The union may be at most three times as wide as it is high.
  if (SpanWidth(u) > 3 * SpanHeight(u)) return 0;
  if (rect->right - box->left > 3 * Max(SpanWidth(*rect), SpanHeight(*rect))) return 0;
  *rect = u;
  return 1;
}

// Counts the blocks of the word starting at block and returns the first block of the next word, or
// null at the list's end. Each block is compared with its direct predecessor, not with the word's
// whole box.
BLOCK* WORD_GetNextBlockSegment(const RCCONTEXT* ctx, BLOCK* block, i16* count, i32 gapLimit, i32 size) {
  *count = 0;
  if (block == nullptr) return nullptr;
  *count = 1;
  const bool leftward = (ctx->nMixMode & kMixLeftward) != 0;
  const BLOCK* prev = block;
  for (BLOCK* b = block->next; b != nullptr; b = b->next) {
    const InkRect& p = prev->box;
    const InkRect& r = b->box;
    const i32 gap = leftward ? p.left - r.right : r.left - p.right;
    if (gap > gapLimit || *count >= kMaxWordBlocks) return b;
    // A jump back against the writing direction has a negative gap, so it needs its own test. With
    // size 40, a previous right edge of 200 and a new left edge of 139, 2 * 61 exceeds 120 and the
    // word ends.
    if (!leftward && r.right < p.left && 2 * (p.right - r.left) > 3 * size) return b;
    if (leftward && r.left < p.right && 2 * (p.left - r.right) > 3 * size) return b;
    ++*count;
    prev = b;
  }
  return nullptr;
}

// Ascending order; the gap code relies on it to find the narrowest value first and the widest
// last.
i32 zel_compare(const void* a, const void* b) {
  const i16 x = *static_cast<const i16*>(a);
  const i16 y = *static_cast<const i16*>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

i32 WORD_IsDifferent(const i16* a, const i16* b) { return a[0] != b[0] || a[1] != b[1] ? 1 : 0; }

// Refines both centres in place; centres[1] is the wide one. Values 1, 2, 20 with centres 1 and 20
// settle at once, since 3 / 2 is 1 in integers.
i32 WORD_K_Means(i16* centres, const i16* values, i32 n) {
  for (i32 round = 0; round < kMaxMeansRounds; ++round) {
    i32 sum[2] = {0, 0};
    i32 count[2] = {0, 0};
    for (i32 i = 0; i < n; ++i) {
      // A tie goes to the wide centre.
      const i32 side = abs_i32(values[i] - centres[1]) <= abs_i32(values[i] - centres[0]) ? 1 : 0;
      sum[side] += values[i];
      ++count[side];
    }
    i16 next[2] = {centres[0], centres[1]};
    for (i32 s = 0; s < 2; ++s) {
      // A side that drew no values keeps its centre, which also avoids a division by zero.
      if (count[s] > 0) next[s] = to_i16(sum[s] / count[s]);
    }
    const bool changed = WORD_IsDifferent(centres, next);
    centres[0] = next[0];
    centres[1] = next[1];
    if (!changed) break;
  }
  return 0;
}

i16 WORD_AverageHorizontalGap(const BLOCK* list, i32 size) {
  if (list == nullptr) return 0;
  i32 blocks = 0;
  for (const BLOCK* b = list; b != nullptr; b = b->next) ++blocks;
  // One slot per block suffices: the seed value plus at most one gap per neighbouring pair.
  auto* gaps = static_cast<i16*>(ZEL_Malloc(static_cast<size_t>(blocks) * sizeof(i16)));
  if (gaps == nullptr) return kNoWordBreak;
  i32 n = 0;
  // The seed gives the narrow group a member even when the line has a single gap.
  gaps[n++] = 1;
  for (const BLOCK* b = list; b->next != nullptr; b = b->next) {
    const i32 gap = b->next->box.left - b->box.right;
    if (gap > 0) gaps[n++] = clamp_i16(gap);
  }
  i32 threshold = kNoWordBreak;
  if (n > 1) {
    QLIB_qsort(gaps, static_cast<u32>(n), sizeof(i16), zel_compare);
    // When even the widest gap is under a third of size, the line is one word.
    if (gaps[n - 1] >= size / 3) {
      // Clipping keeps one huge gap from dragging the wide centre away, and leaves the array
      // sorted.
      for (i32 i = n - 1; i > 0 && gaps[i] > size; --i) gaps[i] = to_i16(size);
      i16 centres[2] = {gaps[0], gaps[n - 1]};
      WORD_K_Means(centres, gaps, n);
      for (i32 i = 0; i < n; ++i) {
        // Finds the smallest gap nearer the wide centre. For size 30 and gaps 1, 3, 4, 25 the
        // centres end at 2 and 25, so the threshold is 24 and a gap of 25 exceeds it. The floor of
        // 2 * size / 3 keeps smaller gaps inside a word.
        if (abs_i32(gaps[i] - centres[1]) < abs_i32(gaps[i] - centres[0])) {
          threshold = Max(gaps[i] - 1, 2 * size / 3);
          break;
        }
      }
    }
  }
  std::free(gaps);
  return clamp_i16(threshold);
}

i32 WORD_IsConnectedBlk(const CFORM* cform, i32 first, i32 last, i32 gapLimit, i32 side, i32 maxSpan) {
  const i32 n = cform->nBlock;
  // A run covering the whole word has no neighbours to touch.
  if (first == 0 && last == n - 1) return 0;
  InkRect r;
  GetBoundRect(&r, cform, first, last);
  // Counts strokes from the start of block a through the first stroke of block b. With bounds 0,
  // 2, 3 the span of blocks 0 to 1 is 3.
  auto span = [cform](i32 a, i32 b) { return cform->bound[b] - cform->bound[a] + 1; };
  i32 lo = first;
  while (lo > 0 && span(lo - 1, last) <= maxSpan) --lo;
  i32 hi = last;
  while (hi < n - 1 && span(first, hi + 1) <= maxSpan) ++hi;
  for (i32 k = lo; k <= hi; ++k) {
    if (k >= first && k <= last) continue;
    const InkRect& b = cform->box[k];
    // Side 1 ignores blocks lying to the left of the run, side 2 those to the right.
    if (side == 1 && b.left < r.left && b.right < r.right) continue;
    if (side == 2 && b.left > r.left && b.right > r.right) continue;
    const i32 gap = Max(b.left, r.left) - Min(b.right, r.right) - 1;
    // The empty columns are the step between the edges less one column: a
    // unit in an area 100 high, the area's hundredth in another.
    if (kReferenceAreaParts * (gap + 1) - WritingAreaHeight() <= kReferenceAreaParts * gapLimit) return 1;
    // -gap is the overlap width, so this holds when the narrower box lies wholly within the
    // other's columns. It matters for a negative gapLimit: at -5, a block 3 wide inside the run
    // fails the test above but still connects.
    if (gap < 0 && gap + Min(b.right + 1 - b.left, r.right + 1 - r.left) == 0) return 1;
  }
  return 0;
}
