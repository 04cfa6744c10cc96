// Rules over a filled kana segmentation matrix: where a segment lies against
// the character before it, and い read across two blocks.
#include "core/kana_tables.h"
#include "kana/kana_blocks.h"
#include "kana/kana_sentence.h"

namespace {

// Adjusts a filled matrix in which cell (i, j) holds the reading of blocks i to j.
// KANA_RegByBlockLocation compares each segment with the box of a character before it, found by
// KANA_GetPrevBestCharRect, and penalises those lying too high. The cell's count serves as a flag
// that its box may be such a reference, so starts are handled from left to right.
// KANA_RegByCompositionRule then makes some two-block readings dearer. Penalties change both the
// list and the cell's own distance, which have to agree.
bool Listed(const MCELL* c) { return c->result != nullptr && c->result->nCand > 0; }

void Add(MCELL* c, i32 x) {
  zelAddResScore(c->result, x);
  c->distance = static_cast<i16>(c->result->cand[0].distance);
}

}  // namespace

// Looks at the flagged segments ending at block j and takes the lowest distance, the longest
// segment on ties. The result points into that cell's list and is null when the best exceeds 666.
const InkRect* KANA_GetPrevBestCharRect(MCELL* cells, i32 n, i32 j) {
  if (cells == nullptr || j < 0 || j >= n) return nullptr;
  const MCELL* best = nullptr;
  for (i32 k = 0; k <= j; ++k) {
    const MCELL* c = WORD_Cell(cells, k, j, n);
    if (!Listed(c) || c->count == 0 || !KANA_IsNormalSizeCode(c->result->cand[0].code)) continue;
    if (best == nullptr || c->distance < best->distance) best = c;
  }
  if (best == nullptr || best->distance > 666) return nullptr;
  return &best->result->cand[0].box;
}

void KANA_RegByBlockLocation(MCELL* cells, const CFORM* cform, i32 size) {
  if (cells == nullptr || cform == nullptr) return;
  const i32 n = cform->nBlock;
  for (i32 t = 0; t < n; ++t) {
    InkRect R;
    GetBoundRect(&R, cform, 0, t);
    MCELL* c = WORD_Cell(cells, 0, t, n);
    // The first character is a reference only if it reads well and is taller than half the size:
    // for size 100, a height of 51 passes and 50 does not.
    c->count = Listed(c) && c->result->cand[0].distance <= 665 && size < 2 * (R.bottom - R.top) ? 1 : 0;
  }
  for (i32 i = 1; i < n; ++i) {
    const InkRect* found = nullptr;
    // Steps back over block ends without a usable reference. Those cells start before i, so
    // earlier passes have already set their flags.
    for (i32 j = i - 1; j >= 0 && found == nullptr; --j) found = KANA_GetPrevBestCharRect(cells, n, j);
    if (found == nullptr) continue;
    const InkRect pr = *found;
    for (i32 j = i; j < n; ++j) {
      MCELL* c = WORD_Cell(cells, i, j, n);
      c->count = 0;
      if (!Listed(c) || c->distance == kImpossibleDist) continue;
      InkRect R;
      GetBoundRect(&R, cform, i, j);
      const i32 w = R.right + 1 - R.left, h = R.bottom + 1 - R.top;
      const i32 m = cform->bound[j + 1] - cform->bound[i];
      const u16 code = c->result->cand[0].code;
      // A single flat stroke is not judged by height, nor does it become a reference.
      if (m == 1 && w > h) continue;
      if (3 * w < size && 3 * h < size) {
        // Small: only a kana with a small form, sitting low, may be written so.
        if (3 * R.bottom < pr.top + 2 * pr.bottom || GetSmallKana(code) == code) Add(c, 999);
        continue;
      }
      // With the previous box from 0 to 100, a bottom above 50 costs 666, 50 to 59 costs 333, and
      // 60 or lower passes.
      if (m < 3 && code != 0x30FC && (w > h ? w : h) <= size) {
        if (pr.top + pr.bottom > 2 * R.bottom) {
          Add(c, 666);
          continue;
        }
        if (5 * R.bottom < 2 * pr.top + 3 * pr.bottom) {
          Add(c, 333);
          continue;
        }
      }
      // Only a segment starting in the upper third of the previous box, or above it, becomes a
      // reference for later ones.
      if (3 * R.top <= 2 * pr.top + pr.bottom) c->count = 1;
    }
  }
}

void KANA_RegByCompositionRule(MCELL* cells, const CFORM* cform, i32) {
  if (cells == nullptr || cform == nullptr) return;
  const i32 n = cform->nBlock;
  for (i32 i = 0; i + 1 < n; ++i) {
    MCELL* c = WORD_Cell(cells, i, i + 1, n);
    if (c->result == nullptr || c->distance >= kImpossibleDist) continue;
    // Two strokes over two blocks means one stroke in each. bound has an entry past the last
    // block, so i + 2 is a valid index here.
    if (cform->bound[i + 2] - cform->bound[i] != 2 || !Listed(c) || c->result->cand[0].code != 0x3044) continue;
    const MCELL* right = WORD_Cell(cells, i + 1, i + 1, n);
    // If the right stroke alone reads well as another kana, the joined reading costs 300 more; the
    // two codes below are exempt.
    if (!Listed(right) || right->result->cand[0].distance > 221) continue;
    const u16 rc = right->result->cand[0].code;
    if (rc == 0x3064 || rc == 0x309D) continue;
    zelAddResScore(c->result, 300);
    c->distance = static_cast<i16>(c->distance + 300);
  }
}
