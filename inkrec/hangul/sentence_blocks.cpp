// Strokes grouped into blocks: strokes that overlap horizontally, or that a
// block's box takes in (a final consonant under its syllable), stay
// together. Within a word, small, stacked or trailing blocks are merged.
#include <cstdlib>

#include "core/area_unit.h"
#include "halcyon/int_math.h"
#include "hangul/hangul_recog.h"
#include "hangul/sentence.h"

namespace {

// Cuts a line's strokes into a linked list of blocks, each a run of consecutive strokes, and later
// joins neighbouring blocks of one word. WORD_BlockSegment reads the stroke boxes in _udRectBound,
// which must already describe the same ink, and extends the open block while strokes overlap it or
// WORD_Contain accepts them. WORD_MergeBasicBlock then makes two passes, first judging pairs with
// the block after them in view, then pairs alone. The merge checks look up strokes by index in
// _udRectBound, so it must stay unchanged until merging is done.
constexpr u32 kMixSegmentation = 0x3;
constexpr u32 kJasoClasses = RM_JASO_CONSONANT | RM_JASO_VOWEL;

bool MergesAllowed(const RCCONTEXT* rc) { return !(rc->nMixMode & kMixSegmentation) && !(rc->nRecMode & kJasoClasses); }

// A positive gapLimit asks for real overlap: with a right edge of 100 and a limit of 10, a stroke
// starting at 90 joins and one at 91 does not.
bool Overlaps(const InkRect& block, const InkRect& r, i32 gapLimit) { return r.left <= block.right - gapLimit; }

// The builder of one segmentation: the open block and the list made so far.
struct Blocks {
  BLOCK* head = nullptr;
  BLOCK* tail = nullptr;
  InkRect box{};
  i32 first = 0;
  u16 count = 0;
  bool failed = false;

  // end is exclusive and becomes the first stroke of the next block, so blocks leave no stroke
  // out. On failure the list made so far stays in head for the caller to free.
  void Close(i32 end, const InkRect& next) {
    BLOCK* b = WORD_InsertBlock(tail, &box, WORD_DecideHV(box), static_cast<u16>(first), static_cast<u16>(end));
    if (b == nullptr) {
      failed = true;
      return;
    }
    if (head == nullptr) head = b;
    tail = b;
    ++count;
    box = next;
    first = end;
  }
};

// Takes block b's successor into b.
void Absorb(BLOCK* a, const InkRect& box, i16 kind) {
  // The successor is freed, so pointers to it go stale, while a itself stays valid.
  BLOCK* b = a->next;
  a->box = box;
  a->last = b->last;
  a->hv = kind;
  a->next = b->next;
  std::free(b);
}

}  // namespace

i16 WORD_DecideHV(InkRect box) {
  // Sides in hundredths of a unit, each counting its end pixel as a hundredth
  // of the writing area: a whole unit made a copy twice as large in an area
  // twice as large a little more elongated, and a stroke turned vertical.
  const i64 w = ExtentWithEndColumn(SpanWidth(box));
  const i64 h = ExtentWithEndColumn(SpanHeight(box));
  // The limit is a ratio of 10 to 3: sides of 2000 and 500 give 6000 > 5000 and count as wide,
  // 1500 and 500 do not.
  if (w * 3 > h * 10) return 1;
  if (w * 10 < h * 3) return 2;
  return 0;
}

i32 WORD_Contain(const RCCONTEXT* rc, InkRect a, InkRect b) {
  if ((rc->nMixMode & kMixSegmentation) && SpanHeight(b) < 8 && SpanWidth(b) < 8) return 0;
  const bool startsOrEndsLeft = b.left < a.left || b.right < a.right;
  // This comes before the tall tests, so a stroke wholly below the block is taken in even when
  // either box is tall.
  if (startsOrEndsLeft && a.bottom <= b.top) return 1;
  // Beside a tall block, a stroke is refused unless it starts in the block's bottom quarter: for a
  // block from 0 to 100, a top below 75 is refused.
  if (WORD_DecideHV(a) == 2 && b.top < a.bottom - SpanHeight(a) / 4) return 0;
  if (WORD_DecideHV(b) == 2 && b.top + SpanHeight(b) / 4 < a.bottom) return 0;
  if (startsOrEndsLeft) return 1;
  i32 narrower = Min(SpanWidth(a), SpanWidth(b));
  if (narrower == 0) narrower = 1;
  // Here b reaches at least as far right as a, so the overlap must exceed 70% of the narrower box:
  // for a width of 20, 15 passes and 14 does not.
  return 7 * narrower < 10 * (a.right - b.left) ? 1 : 0;
}

BLOCK* WORD_BlockSegment(RCCONTEXT* rc, ZelInk* ink, i32 gapLimit, i32 size, u16* count) {
  *count = 0;
  const i32 n = ink->nStrokes;
  if (n < 1 || n > kMaxStrokeBoxes) return nullptr;
  const InkRect* R = _udRectBound;
  Blocks blocks;
  blocks.box = R[0];
  i32 good = 0;
  bool goodTested = false;
  for (i32 k = 1; k < n && !blocks.failed; ++k) {
    if (Overlaps(blocks.box, R[k], gapLimit) || WORD_Contain(rc, blocks.box, R[k])) {
      // A stroke that belongs to the block still opens a new one when the block already has
      // kMaxBlockStrokes strokes or the enlarged box is refused.
      if (k - blocks.first >= kMaxBlockStrokes || !WORD_MakeRect(rc, &blocks.box, &R[k], size, good)) {
        blocks.Close(k, R[k]);
      }
      continue;
    }
    // A stroke lying wholly above the one before it closes the block without looking ahead.
    if (!(R[k - 1].top < R[k].bottom)) {
      blocks.Close(k, R[k]);
      continue;
    }
    // A later stroke that comes back over the block pulls the ones between in.
    i32 found = -1;
    for (i32 j = k + 1; j < n && j - blocks.first < kMaxBlockStrokes; ++j) {
      const InkRect& prev = R[j - 1];
      // A jump back of more than one and a half sizes may be a new written line: for size 40, over
      // 60 units. It is followed only if the ink is under three sizes wide so far and reads well
      // as one syllable.
      if ((rc->nRecMode & RM_LINESPACE) && prev.left > R[j].right && 3 * size < 2 * (prev.right - R[j].left)) {
        if (prev.right - R[0].left >= 3 * size) break;
        // Recognition is run at most once per call, and its answer also goes to the later
        // WORD_MakeRect calls.
        if (!goodTested) {
          good = IsGoodOneHangul(rc, ink);
          goodTested = true;
        }
        if (!good) break;
      }
      if (Overlaps(blocks.box, R[j], gapLimit) || WORD_Contain(rc, blocks.box, R[j])) {
        found = j;
        break;
      }
    }
    if (found < 0) {
      blocks.Close(k, R[k]);
      continue;
    }
    // The box grows on a copy, so if one stroke in between does not fit, the open block closes at
    // k with its old box.
    InkRect grown = blocks.box;
    bool all = true;
    for (i32 j = k; j <= found && all; ++j) all = WORD_MakeRect(rc, &grown, &R[j], size, good) != 0;
    if (all) {
      blocks.box = grown;
      k = found;
    } else {
      blocks.Close(k, R[k]);
    }
  }
  if (!blocks.failed) blocks.Close(n, blocks.box);
  if (blocks.failed) {
    WORD_FreeBlock(blocks.head);
    return nullptr;
  }
  *count = blocks.count;
  return blocks.head;
}

// Decides whether b belongs to a; c only serves as evidence of what follows and is not merged.
i32 WORD_ThreeBlockCheck(const RCCONTEXT* rc, const BLOCK* a, const BLOCK* b, const BLOCK* c, i16 avgH, i16 ref) {
  if (!MergesAllowed(rc)) return 0;
  const InkRect& A = a->box;
  const InkRect& B = b->box;
  const InkRect& C = c->box;
  if (b->hv == 1 && c->hv != 2 && _udRectBound[a->last - 1].top < _udRectBound[b->first].bottom &&
      B.right - C.left < 2) {
    return 1;
  }
  InkRect r = _udRectBound[c->first];
  // A flat first stroke says little about where c sits, so the second stroke's box is added when
  // there is one.
  if (SpanWidth(r) > 4 * SpanHeight(r) && c->last - c->first >= 2)
    WORD_MakeRect(rc, &r, &_udRectBound[c->first + 1], 0, 0);
  const double near = 0.3 * ref;
  if (SpanHeight(B) <= avgH / 4 && r.bottom < B.top) {
    // A low b must be nearer to a than to c, with its height as allowance: gaps of 2 and 5 with
    // height 6 give 2 < 11. The gap to a must also stay under 0.3 of ref.
    return B.left - A.right < SpanHeight(B) - B.right + C.left && B.bottom - ref / 3 < r.top && B.left - A.right < near;
  }
  if (B.top <= A.bottom - SpanHeight(A) / 2 || r.bottom >= B.top) return 0;
  return B.left - A.right < near ? 1 : 0;
}

i32 WORD_ThreeBlockMerge(const RCCONTEXT* rc, BLOCK* a, i16 avgH, i16 ref) {
  BLOCK* b = a->next;
  if (b == nullptr || b->next == nullptr) return 0;
  InkRect u = a->box;
  // The union is built in a copy, so a refused check leaves a as it was.
  if (!WORD_MakeRect(rc, &u, &b->box, 0, 0) || !WORD_ThreeBlockCheck(rc, a, b, b->next, avgH, ref)) return 0;
  Absorb(a, u, kBlockThreeMerged);
  return 1;
}

i32 WORD_TwoBlockCheck(const RCCONTEXT* rc, const BLOCK* a, const BLOCK* b, bool edgeStep, bool firstStep, i16 avgH,
                       i16 avgW) {
  if (!MergesAllowed(rc)) return 0;
  if (edgeStep) {
    // In a word of two blocks the single step is both first and last, and only the first block's
    // size is tested.
    const InkRect& e = firstStep ? a->box : b->box;
    if (SpanHeight(e) < avgH / 3 || SpanWidth(e) < avgW / 3) return 1;
  }
  return a->box.bottom < b->box.top ? 1 : 0;
}

i32 WORD_TwoBlockMerge(const RCCONTEXT* rc, BLOCK* a, bool edgeStep, bool firstStep, i16 avgH, i16 avgW, i16 ref) {
  BLOCK* b = a->next;
  if (b == nullptr) return 0;
  InkRect u = a->box;
  if (!WORD_MakeRect(rc, &u, &b->box, ref, 0) || !WORD_TwoBlockCheck(rc, a, b, edgeStep, firstStep, avgH, avgW)) {
    return 0;
  }
  Absorb(a, u, 0);
  return 1;
}

i32 WORD_MergeBasicBlock(const RCCONTEXT* rc, BLOCK* first, i32 nBlock, i16 avgH, i16 avgW, i16 ref) {
  i32 merged = 0;
  BLOCK* a = first;
  // Each step either merges or advances, so the blocks left in the word shrink by one per step.
  // Stopping at nBlock - 2 keeps a, b and c inside the word, though the list runs on into the next
  // one.
  for (i32 step = 0; step < nBlock - 2 && a != nullptr; ++step) {
    if (WORD_ThreeBlockMerge(rc, a, avgH, ref)) {
      ++merged;
    } else {
      a = a->next;
    }
  }
  // The second pass counts the blocks that remain, for the same reason; it needs only two per
  // step.
  const i32 left = nBlock - merged;
  a = first;
  for (i32 step = 0; step < left - 1 && a != nullptr; ++step) {
    const bool edge = step == 0 || step == left - 2;
    if (WORD_TwoBlockMerge(rc, a, edge, step == 0, avgH, avgW, ref)) {
      ++merged;
    } else {
      a = a->next;
    }
  }
  return merged;
}
