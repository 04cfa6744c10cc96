/*
 * Tests whether a word's readings join up from its first block to its last, and prepares the
 * rereading of a word in which an oversized run breaks that chain. Reach does the joining for
 * WORD_HasPath and for both WORD_NeedsPieces forms, which differ only in where their lambda looks
 * up a reading. WORD_PieceForm then supplies finer blocks. Once a matrix has been filled for
 * those, WORD_ChoosePieces prunes the flagged readings in place.
 */
#include "core/word_pieces.h"

#include "core/ink_box.h"

namespace {

constexpr i32 kNoCover = 0x7FFFFFFF;

bool Reads(MCELL* cells, i32 s, i32 e, i32 n) {
  const RCRESULT* list = WORD_Cell(cells, s, e, n)->result;
  return list != nullptr && list->nCand > 0;
}

i32 PointsOf(const ZelInk* ink, i32 first, i32 end) { return ink->strokeStart[end] - ink->strokeStart[first]; }

// reads(s, e): some reading covers blocks s..e.
template <class ReadsRun>
bool StartsReading(ReadsRun reads, i32 s, i32 n) {
  for (i32 e = s; e < n; ++e) {
    if (reads(s, e)) return true;
  }
  return false;
}

// reached[b]: some run of readings covers blocks 0..b-1.
template <class ReadsRun>
void Reach(ReadsRun reads, i32 n, bool* reached) {
  for (i32 b = 0; b <= n; ++b) reached[b] = b == 0;
  for (i32 s = 0; s < n; ++s) {
    if (!reached[s]) continue;
    // Readings only lead forward, so reached[s] is final when s comes up and one pass is enough.
    // With n = 3 and readings 0..1 and 2..2, block 0 sets reached[2], and block 2 then sets
    // reached[3].
    for (i32 e = s; e < n; ++e) reached[e + 1] = reached[e + 1] || reads(s, e);
  }
}

template <class ReadsRun>
bool NeedsPieces(ReadsRun reads, const ZelInk* ink, const CFORM* form) {
  const i32 n = form->nBlock;
  if (n < 1 || n > kMaxStrokeBoxes) return false;
  bool reached[kMaxStrokeBoxes + 1];
  Reach(reads, n, reached);
  if (reached[n]) return false;
  for (i32 s = 0; s < n; ++s) {
    if (!reached[s] || StartsReading(reads, s, n)) continue;
    // The gap s..t-1 stops the readings; a character too large to read
    // whole fills it, or begins with the reading that reached it.
    i32 t = s + 1;
    while (t < n && !StartsReading(reads, t, n)) ++t;
    for (i32 r = 0; r <= s; ++r) {
      // r == s tests the gap alone; a smaller r widens it by a reading r..s-1 that itself starts
      // at a reached block.
      if (r < s && !(reached[r] && reads(r, s - 1))) continue;
      const i32 first = form->bound[r];
      const i32 end = form->bound[t];
      // A run of one stroke cannot be cut further, so its size does not matter.
      if (end - first > 1 && PointsOf(ink, first, end) > kMaxCharPoints) return true;
    }
  }
  return false;
}

}  // namespace

bool WORD_HasPath(MCELL* cells, i32 n) {
  if (cells == nullptr || n < 1 || n > kMaxStrokeBoxes) return false;
  bool reached[kMaxStrokeBoxes + 1];
  Reach([&](i32 s, i32 e) { return Reads(cells, s, e, n); }, n, reached);
  return reached[n];
}

bool WORD_NeedsPieces(MCELL* cells, const ZelInk* ink, const CFORM* form) {
  if (cells == nullptr) return false;
  const i32 n = form->nBlock;
  return NeedsPieces([&](i32 s, i32 e) { return Reads(cells, s, e, n); }, ink, form);
}

bool WORD_NeedsPiecesOf(const u8* reads, const ZelInk* ink, const CFORM* form) {
  if (reads == nullptr) return false;
  const i32 n = form->nBlock;
  return NeedsPieces([&](i32 s, i32 e) { return reads[s * n + e] != 0; }, ink, form);
}

void WORD_ChoosePieces(MCELL* cells, const u8* marks, i32 n) {
  if (cells == nullptr || marks == nullptr || n < 1 || n > kMaxStrokeBoxes) return;
  // cost[b]: the least sum of first distances of readings that cover blocks
  // 0..b-1, and from[b] where the last of them starts.
  i32 cost[kMaxStrokeBoxes + 1];
  // Filled only together with a finite cost, so the walk back below may read it only when cost[n]
  // is finite.
  i32 from[kMaxStrokeBoxes + 1];
  for (i32 b = 0; b <= n; ++b) cost[b] = b == 0 ? 0 : kNoCover;
  for (i32 s = 0; s < n; ++s) {
    if (cost[s] == kNoCover) continue;
    for (i32 e = s; e < n; ++e) {
      if (!Reads(cells, s, e, n)) continue;
      const i32 c = cost[s] + WORD_Cell(cells, s, e, n)->result->cand[0].distance;
      // On equal sums the earlier start stays, which is the longer last reading.
      if (c < cost[e + 1]) {
        cost[e + 1] = c;
        from[e + 1] = s;
      }
    }
  }
  bool chosen[kMaxStrokeBoxes * kMaxStrokeBoxes] = {};
  // Without a cover of the whole word nothing is chosen, and every flagged reading is emptied.
  // With n = 3, from[3] = 1 and from[1] = 0, the walk marks cells 5 (blocks 1..2) and 0 (block 0).
  if (cost[n] != kNoCover) {
    for (i32 b = n; b > 0; b = from[b]) chosen[from[b] * n + b - 1] = true;
  }
  for (i32 k = 0; k < n * n; ++k) {
    if (marks[k] == 0 || chosen[k] || cells[k].result == nullptr) continue;
    cells[k].result->nCand = 0;
    cells[k].result->cand[0].distance = static_cast<u16>(kImpossibleDist);
    cells[k].distance = kImpossibleDist;
  }
}

CFORM* WORD_PieceForm(const ZelInk* ink, const CFORM* form, i32 maxPoints) {
  if (ink == nullptr || form == nullptr) return nullptr;
  i32 blocks = 0;
  for (i32 b = 0; b < form->nBlock; ++b) {
    const i32 first = form->bound[b];
    const i32 end = form->bound[b + 1];
    // An oversized block counts once per stroke. One that is a single stroke still counts 1, so it
    // alone never makes a new form.
    blocks += PointsOf(ink, first, end) > maxPoints ? end - first : 1;
  }
  if (blocks == form->nBlock) return nullptr;
  // The caller owns the new form; WORD_ReadAsPieces either hands it to the word or frees it.
  CFORM* pieces = WORD_NewCFORM(blocks);
  if (pieces == nullptr) return nullptr;
  i32 k = 0;
  pieces->bound[0] = form->bound[0];
  for (i32 b = 0; b < form->nBlock; ++b) {
    const i32 first = form->bound[b];
    const i32 end = form->bound[b + 1];
    if (PointsOf(ink, first, end) <= maxPoints) {
      pieces->box[k] = form->box[b];
      // One bound closes box k and opens the next, so k moves on here.
      pieces->bound[++k] = static_cast<u16>(end);
      continue;
    }
    for (i32 s = first; s < end; ++s) {
      pieces->box[k] = ZelInkBox(ink, ink->strokeStart[s], ink->strokeStart[s + 1]);
      pieces->bound[++k] = static_cast<u16>(s + 1);
    }
  }
  return pieces;
}
