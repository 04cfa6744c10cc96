// A written line of kana: blocks of strokes, grouped into words, each word
// cut into characters by the path search over a matrix of segment readings.
#include "kana/kana_sentence.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/engine_state.h"
#include "core/features.h"
#include "core/int_math.h"
#include "core/path_search.h"
#include "core/resample.h"
#include "core/work_memory.h"
#include "kana/kana_blocks.h"
#include "kana/kana_recog.h"

// Reads a line of kana from stroke boxes to candidate lists. zelRecognizeSentenceKana measures the
// ink, has KANA_WordBlockSegment group neighbouring strokes into a linked list of blocks, and cuts
// that list into words. For each word KANA_CharacterSegmentation reads every run of blocks as one
// kana and accumulates the distances, and the matrices together give the results. The steps pass
// boxes, ink and work data through globals, so calls must not overlap, and the block step needs
// both the line box and the stroke boxes set beforehand.
InkRect _udWordRectBound;

namespace {

InkRect InkBox(const ZelInk* ink) {
  InkRect r{32767, 32767, 0, 0};
  // The entry after the last stroke marks the end of its points; the index is held inside the
  // table.
  const i32 end = ink->strokeStart[ink->nStrokes < kZelMaxStrokeStarts ? ink->nStrokes : kZelMaxStrokeStarts - 1];
  for (i32 i = ink->strokeStart[0]; i < end && i < kZelMaxPoints; ++i) {
    const i16 x = to_i16(ink->points[i].x), y = to_i16(ink->points[i].y);
    if (x < r.left) r.left = x;
    if (x > r.right) r.right = x;
    if (y < r.top) r.top = y;
    if (y > r.bottom) r.bottom = y;
  }
  return r;
}

}  // namespace

// Walks the strokes in writing order, growing the current box until a stroke does not belong to
// it. Returns the head of the list, or null for a stroke count out of range or a failed insertion.
BLOCK* KANA_WordBlockSegment(const RCCONTEXT* ctx, const ZelInk* ink, i32 gap, i32 size, u16* count) {
  if (ctx == nullptr || ink == nullptr || count == nullptr) return nullptr;
  const i32 n = ink->nStrokes;
  if (n > kMaxStrokeBoxes || n < 1) return nullptr;
  *count = 0;
  const InkRect& W = _udWordRectBound;
  const i32 H3 = (W.bottom - W.top) / 3;
  const i32 mid = (W.top + W.bottom) / 2;
  InkRect cur = _udRectBound[0];
  i32 first = 0;
  BLOCK* head = nullptr;
  BLOCK* P = nullptr;
  bool failed = false;
  // Appends strokes first to k - 1 as a block behind P and starts the next block at stroke k. On
  // failure it only sets the flag, which ends the loop.
  auto close = [&](i32 k, const InkRect& next) {
    BLOCK* b = WORD_InsertBlock(P, &cur, 0, static_cast<u16>(first), static_cast<u16>(k));
    if (b == nullptr) {
      failed = true;
      return;
    }
    if (head == nullptr) head = b;
    P = b;
    ++*count;
    cur = next;
    first = k;
  };
  for (i32 k = 1; k < n && !failed; ++k) {
    const InkRect B = _udRectBound[k];
    const i32 curW = SpanWidth(cur), curH = SpanHeight(cur);
    // Small and high means under a third of the line height, ending above its middle and less than
    // twice as wide as tall. In a line from 0 to 90, a stroke 20 high, 30 wide and ending at 40
    // qualifies.
    const bool smallHigh = curH < H3 && cur.bottom < mid && curW < 2 * curH;
    if (KANA_IsOverapXY(&cur, &B, gap)) {
      // A second small stroke high in the line after a small one: a mark.
      const bool afterMark = P != nullptr && P->first == k - 2 && P->last == k - 1 && first == k - 1 &&
                             SpanHeight(P->box) < H3 && P->box.bottom < mid && smallHigh;
      // WORD_MakeRect also does the joining, so afterMark is tested first to leave the current box
      // untouched when the stroke must start a new block.
      if (afterMark || !WORD_MakeRect(ctx, &cur, &B, size, 0)) close(k, B);
    } else if (smallHigh && SpanHeight(B) < H3 && B.bottom < mid && 2 * SpanHeight(B) > SpanWidth(B) &&
               B.left < cur.right + gap) {
      const InkRect& Q = _udRectBound[k >= 2 ? k - 2 : 0];
      // Two small high strokes are joined as a pair when the stroke before them is tall or low.
      // For k = 1, Q is the current stroke itself, already small and high, so the two are split.
      if (SpanHeight(Q) >= H3 || Q.bottom >= mid) {
        // If the following stroke belongs with B and starts near its bottom, B opens a new
        // character instead of completing the pair.
        const bool nextInside =
            k + 1 < n && KANA_IsContain(B, _udRectBound[k + 1]) && abs_i32(_udRectBound[k + 1].top - B.bottom) <= H3;
        if (nextInside)
          close(k, B);
        else
          WORD_MakeRect(ctx, &cur, &B, size, 0);
      } else {
        close(k, B);
      }
    } else {
      close(k, B);
    }
  }
  // The loop closes a block only when a later stroke arrives, so the last one is closed here; its
  // second argument is just a filler.
  if (!failed) close(n, cur);
  if (failed) {
    WORD_FreeBlock(head);
    *count = 0;
    return nullptr;
  }
  return head;
}

// Returns a matrix the caller owns, with one candidate list per run of blocks, or null when memory
// runs out. A run without a reading keeps an empty list and kImpossibleDist.
MCELL* KANA_CharacterSegmentation(const RCCONTEXT* ctx, const ZelInk* ink, const CFORM* cform, i32 size) {
  if (ctx == nullptr || ink == nullptr || cform == nullptr || cform->nBlock < 1) return nullptr;
  const i32 n = cform->nBlock;
  auto* cells = static_cast<MCELL*>(ZEL_Calloc(static_cast<size_t>(n) * (n + 1), sizeof(MCELL)));
  // Allocated without throwing: a failure ends the segmentation like any other.
  std::unique_ptr<bool[]> skipped(new (std::nothrow) bool[static_cast<size_t>(n) + 1]());
  if (skipped == nullptr) ZEL_NoMemory();
  if (cells == nullptr || skipped == nullptr) {
    std::free(cells);
    return nullptr;
  }
  std::memset(&_udInkC, 0, sizeof _udInkC);
  // Works on a copy so that asking for the full number of candidates does not change the caller's
  // context.
  RCCONTEXT local = *ctx;
  local.nCand = kMaxCands;
  for (i32 i = 0; i < n; ++i) {
    if (skipped[i]) continue;
    for (i32 j = i; j < n; ++j) {
      auto* list = static_cast<RCRESULT*>(ZEL_Calloc(1, sizeof(RCRESULT)));
      if (list == nullptr) {
        WORD_FreeMatrix(cells, n);
        return nullptr;
      }
      // Cleared for each segment, so that no stroke data of the previous one leaks into this
      // reading.
      std::memset(&_cvtData, 0, sizeof _cvtData);
      _pcvtData = &_cvtData;
      const bool copied = WORD_CopyInkToRecdata(ink, &_udInkC, cform->bound[i], cform->bound[j + 1]) != 0;
      if (copied && _udInkC.nStrokes <= kMaxCvtStrokes) zelRecognizeKana(&local, &_udInkC, list, &_cvtData);
      // Must come before d is read, since it changes the distances in the list.
      if (list->nCand > 0) KANA_DistRegulation(&_udInkC, cform, size, i, j, list);
      i32 d = kImpossibleDist;
      if (list->nCand > 0) {
        d = list->cand[0].distance;
      } else {
        list->nCand = 0;
        list->cand[0].distance = kImpossibleDist;
      }
      // A lone simple stroke reads too well as anything.
      if (copied && _udInkC.nStrokes == 1 && list->nCand > 0 && KANA_IsSimpleStrokeCode(list->cand[0].code) &&
          d < 150) {
        // Lifts the reading to a floor of 150: a distance of 90 gets 60 added.
        zelAddResScore(list, 150 - d);
        d = 150;
      }
      *WORD_Cell(cells, i, j, n) = MCELL{list, clamp_i16(d), 0};
    }
    bool reachable = false;
    // Column i is complete at this point. If no segment ends at block i with a possible reading,
    // no path could go on from there, so the next start is filled as unknown and not recognised.
    for (i32 k = 0; k <= i; ++k) reachable = reachable || WORD_Cell(cells, k, i, n)->distance != kImpossibleDist;
    if (!reachable && i + 1 < n) {
      WORD_FillUnknown(cells, i + 1, n);
      skipped[i + 1] = true;
    }
  }
  KANA_RegByBlockLocation(cells, cform, size);
  KANA_RegByCompositionRule(cells, cform, size);
  // Comes last because the accumulated distances build on the cell distances that both rule passes
  // may still raise.
  WORD_CalcCharAccDist(cells, n);
  return cells;
}

i16 zelRecognizeSentenceKana(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* results, i32 maxPositions) {
  if (ctx == nullptr || ink == nullptr || results == nullptr || maxPositions < 1) return 0;
  // The upper limit keeps strokeStart[nStrokes], the end of the last stroke, inside the table.
  if (ink->nStrokes < 1 || ink->nStrokes >= kZelMaxStrokeStarts) return 0;
  _nWordCount = 0;
  _udWordRectBound = InkBox(ink);
  i16 maxW = 0, maxH = 0;
  WORD_CharSizeEstimation(_udRectBound, ink, &maxW, &maxH);
  const i32 s = maxW > maxH ? maxW : maxH;
  // A quarter of the size, rounded: 101 gives 25 and 102 gives 26.
  const i32 gap = s / 4 + (s % 4 >= 2 ? 1 : 0);
  u16 count = 0;
  _pudBasicBlock = KANA_WordBlockSegment(ctx, ink, gap, s, &count);
  if (_pudBasicBlock == nullptr) return 0;
  const i32 h = WORD_AverageHeight(_pudBasicBlock, maxH), w = WORD_AverageWidth(_pudBasicBlock, maxW);
  // Average size weighted two to one towards the larger side: a height of 90 and a width of 60
  // give 80.
  const i32 S = (2 * (h > w ? h : w) + (h > w ? w : h)) / 3;
  BLOCK* block = _pudBasicBlock;
  while (block != nullptr && _nWordCount < kMaxWords) {
    i16 n = 0;
    BLOCK* next = WORD_GetNextBlockSegment(ctx, block, &n, kNoWordBreak, S);
    CFORM* cform = WORD_Blklist2cForm(block, n);
    MCELL* cells = cform != nullptr ? KANA_CharacterSegmentation(ctx, ink, cform, S) : nullptr;
    _udMList[_nWordCount] = MATRIXLST{static_cast<u16>(n), cform, cells};
    ++_nWordCount;
    // A word without blocks would not move the loop forward, so it ends here.
    if (n < 1) break;
    block = next;
  }
  const i16 r = WORD_MATRIX2RCRESULT(ctx, _udMList, _nWordCount, results, maxPositions);
  // Small forms are offered by size only for a single position, where the line box is that
  // character's box.
  if (r == 1) zelInsertSmallKanaBySize(&results[0], &_udWordRectBound, &_rtWritingArea, static_cast<u32>(_sizeRate));
  // Only after the results are written, because they are drawn from the matrices released here.
  WORD_FreeSentenceLattice();
  return r;
}
