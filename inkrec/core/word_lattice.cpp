/*
 * Owns the sentence lattice's storage and the helpers that build, score and free it. Linked blocks
 * are copied into an indexed form per word, whose matrix holds a reading for each run of blocks.
 * WORD_CalcCharAccDist then turns the single-reading distances into path totals, in place, and
 * writes choice lists into the lower cells. WORD_GetRowNthgrade and WORD_GetNblk make sense only
 * after that pass. Blocks, forms and matrices are heap memory, released through the matching free
 * functions.
 */
#include "core/word_lattice.h"

#include <cstdlib>

#include "core/geometry.h"
#include "core/int_math.h"
#include "core/qlib.h"
#include "core/resample.h"
#include "core/work_memory.h"

InkRect _udRectBound[kMaxStrokeBoxes];
BLOCK* _pudBasicBlock = nullptr;
i16 _nWordCount = 0;
MATRIXLST _udMList[kMaxWords];
BSEGMENT** _pudBSegment[kMaxWords];
const RECPARAM _udRecParam = {7};

namespace {

// Mean distance per reading in tenths: distance 45 over 2 readings gives 225. A count of 0 is
// taken as 1.
i32 Mean(const MCELL* cell) {
  const i32 count = cell->count == 0 ? 1 : cell->count;
  return cell->distance * 10 / count;
}

// Position p of the choice list of prefix x.
MCELL* Choice(MCELL* cells, i32 x, i32 p, i32 n) { return WORD_Cell(cells, n - x + p, n - 1 - x, n); }

}  // namespace

// Links the new block in after prev; with a null prev it stands alone. A null box leaves the
// rectangle zeroed.
BLOCK* WORD_InsertBlock(BLOCK* prev, const InkRect* box, i16 hv, u16 first, u16 last) {
  auto* block = static_cast<BLOCK*>(ZEL_Calloc(1, sizeof(BLOCK)));
  if (block == nullptr) return nullptr;
  block->first = first;
  block->last = last;
  if (box != nullptr) block->box = *box;
  block->hv = hv;
  if (prev != nullptr) {
    block->next = prev->next;
    prev->next = block;
  }
  return block;
}

i32 WORD_FreeBlock(BLOCK* list) {
  while (list != nullptr) {
    BLOCK* next = list->next;
    std::free(list);
    list = next;
  }
  return 1;
}

CFORM* WORD_NewCFORM(i32 n) {
  // nBlock is a u16, which sets the upper limit.
  if (n < 1 || n > 0xFFFF) return nullptr;
  auto* cform = static_cast<CFORM*>(ZEL_Calloc(1, sizeof(CFORM)));
  if (cform == nullptr) return nullptr;
  cform->nBlock = static_cast<u16>(n);
  // One entry more than blocks, because the last block needs an end bound.
  cform->bound = static_cast<u16*>(ZEL_Calloc(static_cast<size_t>(n) + 1, sizeof(u16)));
  cform->box = static_cast<InkRect*>(ZEL_Calloc(static_cast<size_t>(n), sizeof(InkRect)));
  if (cform->bound == nullptr || cform->box == nullptr) {
    // A half-built form can be freed this way: the record was zeroed, and free accepts null.
    WORD_FreeCFORM(cform);
    return nullptr;
  }
  return cform;
}

CFORM* WORD_Blklist2cForm(const BLOCK* block, i32 n) {
  if (block == nullptr) return nullptr;
  CFORM* cform = WORD_NewCFORM(n);
  if (cform == nullptr) return nullptr;
  // Later blocks contribute only their end, so each must start where the one before it stopped.
  // Blocks [0, 2) and [2, 5) give bounds 0, 2, 5.
  cform->bound[0] = block->first;
  for (i32 k = 0; k < n; ++k, block = block->next) {
    // A list shorter than n blocks describes no word.
    if (block == nullptr) {
      WORD_FreeCFORM(cform);
      return nullptr;
    }
    cform->bound[k + 1] = block->last;
    cform->box[k] = block->box;
  }
  return cform;
}

i32 WORD_FreeCFORM(CFORM* cform) {
  if (cform == nullptr) return 1;
  std::free(cform->bound);
  std::free(cform->box);
  std::free(cform);
  return 1;
}

// nBlock must still match the matrix, since it sets the row length. Clearing the pointers makes a
// second call harmless.
i32 WORD_FreeMATRIXLST(MATRIXLST* list, i32 n) {
  for (i32 w = 0; w < n; ++w) {
    MATRIXLST* item = &list[w];
    WORD_FreeCFORM(item->cform);
    item->cform = nullptr;
    WORD_FreeMatrix(item->cell, item->nBlock);
    item->cell = nullptr;
    item->pieces = false;
  }
  return 1;
}

// Each upper cell owns its reading, so no two cells may share one.
void WORD_FreeMatrix(MCELL* cells, i32 n) {
  if (cells == nullptr) return;
  // The lower cells hold choice lists, never a reading.
  for (i32 r = 0; r < n; ++r) {
    for (i32 c = r; c < n; ++c) std::free(WORD_Cell(cells, r, c, n)->result);
  }
  std::free(cells);
}

// Resets row r from the diagonal on. Old readings are overwritten, not freed, and count is left
// alone.
i32 WORD_FillUnknown(MCELL* cells, i32 r, i32 n) {
  for (i32 c = r; c < n; ++c) {
    MCELL* cell = WORD_Cell(cells, r, c, n);
    cell->result = nullptr;
    cell->distance = kImpossibleDist;
  }
  return 1;
}

void WORD_GetCLinMCELL(MCELL* cells, i32 r, i32 c, i32 n, i32 raw, i32* out) {
  MCELL* cell = WORD_Cell(cells, r, c, n);
  if (raw != 0) {
    *out = cell->distance;
    return;
  }
  // Stores the corrected count in the cell as well, so a later read sees 1.
  if (cell->count == 0) cell->count = 1;
  *out = cell->distance * 10 / cell->count;
}

// y counts from 1. The result is the first block of the last segment in a split of blocks 0..x; y
// = 1 gives the best split.
i16 WORD_GetRowNthgrade(MCELL* cells, i32 x, i32 y, i32 n) { return Choice(cells, x, y - 1, n)->count; }

// Number of readings along that split, the last one included.
i16 WORD_GetNblk(MCELL* cells, i32 x, i32 y, i32 n) {
  const i32 g = WORD_GetRowNthgrade(cells, x, y, n);
  return WORD_Cell(cells, g, x, n)->count;
}

// Finds the best split of every prefix 0..t by mean distance. Going up in t matters: each step
// builds on shorter prefixes already settled. It adds into the cells, so run it once per matrix.
// With readings 20 for block 0, 30 for block 1 and 60 for both, the split totals 50 over 2, mean
// 250, and beats 600.
void WORD_CalcCharAccDist(MCELL* cells, i32 n) {
  for (i32 t = 0; t < n; ++t) {
    // Lists start as 0..t. They sit strictly below the diagonal, and position t falls in the extra
    // row n.
    for (i32 p = 0; p <= t; ++p) Choice(cells, t, p, n)->count = static_cast<i16>(p);
    WORD_Cell(cells, 0, t, n)->count = 1;
    i32 best = 0;
    for (i32 k = 1; k <= t; ++k) {
      const i32 i = k - 1;
      const MCELL* prefix = WORD_Cell(cells, Choice(cells, i, 0, n)->count, i, n);
      MCELL* cell = WORD_Cell(cells, k, t, n);
      // Sums through impossible segments stay above 30000 instead of wrapping.
      cell->distance = clamp_i16(cell->distance + prefix->distance);
      cell->count = clamp_i16(cell->count + prefix->count + 1);
      // On a tie the earlier start stays, which means the longer last segment.
      if (Mean(cell) < Mean(WORD_Cell(cells, best, t, n))) best = k;
    }
    MCELL* head = Choice(cells, t, 0, n);
    MCELL* chosen = Choice(cells, t, best, n);
    // Swapping puts the best start at the head and keeps all the others in the list, unsorted.
    const i16 swap = head->count;
    head->count = chosen->count;
    chosen->count = swap;
  }
}

i16 WORD_CopyInkToRecdata(const ZelInk* ink, InkC* inkC, i32 first, i32 last) {
  if (first >= last) return 0;
  return Ink2InkC2(ink, first, last, inkC) ? 1 : 0;
}

// rects needs room for kMaxStrokeBoxes entries, as all are cleared. Without strokes both sizes
// come out as -32768.
void WORD_CharSizeEstimation(InkRect* rects, const ZelInk* ink, i16* maxWidth, i16* maxHeight) {
  if (rects == nullptr || ink == nullptr) return;
  QLIB_memset(rects, 0, sizeof(InkRect) * kMaxStrokeBoxes);
  i32 width = -32768;
  i32 height = -32768;
  const i32 strokes = ink->nStrokes < kMaxStrokeBoxes ? ink->nStrokes : kMaxStrokeBoxes;
  InkPoint points[kZelMaxPoints];
  for (i32 s = 0; s < strokes; ++s) {
    const i32 from = ink->strokeStart[s];
    // Points beyond kZelMaxPoints are cut off to fit the local array.
    const i32 to = ink->strokeStart[s + 1] < kZelMaxPoints ? ink->strokeStart[s + 1] : kZelMaxPoints;
    for (i32 i = from; i < to; ++i) points[i] = {to_i16(ink->points[i].x), to_i16(ink->points[i].y)};
    PREP_GetBoundingRectangle(points, from, to, &rects[s]);
    if (rects[s].right - rects[s].left > width) width = rects[s].right - rects[s].left;
    if (rects[s].bottom - rects[s].top > height) height = rects[s].bottom - rects[s].top;
  }
  *maxWidth = clamp_i16(width);
  *maxHeight = clamp_i16(height);
}

// Blocks narrower than minWidth are left out; if none remain, minWidth itself is the answer.
i16 WORD_AverageWidth(const BLOCK* list, i32 minWidth) {
  if (list == nullptr) return 0;
  i32 sum = 0;
  i32 count = 0;
  for (; list != nullptr; list = list->next) {
    const i32 w = list->box.right - list->box.left;
    if (w < minWidth) continue;
    sum += w;
    ++count;
  }
  return to_i16(count == 0 ? minWidth : sum / count);
}

// Midway between the tallest height and the mean of blocks over half of ref. For ref 40 and
// heights 10, 30, 50 the mean is 40, the tallest 50 and the result 45.
i16 WORD_AverageHeight(const BLOCK* list, i32 ref) {
  i32 sum = 0;
  i32 count = 0;
  i32 tallest = ref;
  for (; list != nullptr; list = list->next) {
    const i32 h = list->box.bottom - list->box.top;
    if (h > tallest) tallest = h;
    if (2 * h <= ref) continue;
    sum += h;
    ++count;
  }
  if (count == 0) return to_i16(2 * ref / 3);
  return to_i16((tallest + sum / count) / 2);
}

// An empty range returns the starting values, with left and top at 32767.
void GetBoundRect(InkRect* out, const CFORM* cform, i32 first, i32 last) {
  *out = InkRect{32767, 32767, 0, 0};
  for (i32 k = first; k <= last; ++k) {
    const InkRect& b = cform->box[k];
    if (b.top < out->top) out->top = b.top;
    if (b.left < out->left) out->left = b.left;
    if (b.right > out->right) out->right = b.right;
    if (b.bottom > out->bottom) out->bottom = b.bottom;
  }
}

void WORD_DivideDistance(RCRESULT* list, i32 d) {
  if (list == nullptr || d == 0 || list->nCand < 1) return;
  const i32 top = list->cand[0].distance;
  // Passes the difference that takes the top distance to top / d: for 90 and d = 3 it is -60.
  zelAddResScore(list, top / d - top);
}
