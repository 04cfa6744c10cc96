/*
 * Reads a line of mixed writing by cutting it into words, each word into blocks of strokes, and
 * trying runs of neighbouring blocks as single characters. MIXRUNON_Recognize drives it: sizes and
 * gaps come first, then ReadWord fills a matrix per word whose cell (s, e) holds the candidates
 * for blocks s to e, and last a path search over the matrices writes the results. A word with no
 * path through its matrix is read a second time as pieces. ReadWord works through shared globals
 * (_udInkC, _cvtData), so words are read strictly one after another.
 */
#include <cstdlib>
#include <cstring>

#include "core/features.h"
#include "core/resample.h"
#include "core/word_pieces.h"
#include "core/work_memory.h"
#include "hangul/hangul_recog.h"
#include "word/mixed.h"
#include "word/word_recog.h"

namespace {

constexpr i32 kMaxRunStrokes = 16;
constexpr i32 kMinCellDistance = 39;
constexpr i32 kLeadingRunLimit = 59;
// The worst top distance an ordinary read keeps, tested after the penalties: a top of 100 with 5
// added makes 105, and the run is dropped.
constexpr i32 kMaxCellDistance = 104;
// A piece keeps every reading; twenty of them still sum within a path's score.
constexpr i32 kMaxPieceDistance = 999;

// nMixMode class bit, the nRecMode bits it asks for.
constexpr u32 kMixClasses[][2] = {
    {0x10, RM_UPPER},  {0x8, RM_LOWER},      {0x20, RM_DIGIT},     {0x40, RM_EXTSYMBOL},
    {0x80, RM_SYMBOL}, {0x100, RM_HIRAGANA}, {0x200, RM_KATAKANA},
};

// The Hangul Syllables range of Unicode; lone jamo lie outside it and so count as non-syllables
// below.
bool IsSyllable(u16 c) { return c >= 0xAC00 && c <= 0xD7A3; }

bool IsThinMark(u16 c) {
  switch (c) {
    case 0x27:
    case 0x28:
    case 0x29:
    case 0x2F:
    case 0x31:
    case 0x49:
    case 0x5C:
    case 0x60:
    case 0x6C:
    case 0x7B:
    case 0x7C:
    case 0x7D: return true;
    default: return false;
  }
}

// Spacing limits cut from the character size by integer division: size 57 gives 5, 11 and -11.
struct Thresholds {
  i32 tenth;
  i32 fifth;
  i32 negFifth;
};

// A run whose blocks touch their neighbours is likely part of a wider
// character; how much more so depends on how closely they touch.
void ConnectionPenalty(const CFORM* cform, i32 s, i32 e, const Thresholds& t, RCRESULT* list) {
  bool leadingLatin = false;
  // Goes down from the top and stops at the first reading above 59. Whatever the flag's name, any
  // non-syllable sets it: digits, symbols and lone jamo too.
  for (i32 i = 0; i < list->nCand && list->cand[i].distance <= kLeadingRunLimit; ++i) {
    if (!IsSyllable(list->cand[i].code)) leadingLatin = true;
  }
  i32 penalty = 0;
  // These parts add up, to 20 at most for a thin mark; any other run gets 5 at most.
  if (list->cand[0].distance <= kLeadingRunLimit && leadingLatin) {
    if (WORD_IsConnectedBlk(cform, s, e, t.tenth, 0, kMaxRunStrokes)) penalty += 5;
    if (IsThinMark(list->cand[0].code) && WORD_IsConnectedBlk(cform, s, e, t.fifth, 1, 6)) penalty += 5;
    if (WORD_IsConnectedBlk(cform, s, e, t.negFifth, 0, kMaxRunStrokes)) penalty += 10;
  } else if (WORD_IsConnectedBlk(cform, s, e, t.negFifth, 0, kMaxRunStrokes)) {
    penalty = 5;
  }
  if (penalty != 0) zelAddResScore(list, penalty);
}

// Fills the matrix of one word; null when memory runs out. Read as pieces
// (overCap, n x n marks, not null), a run also keeps a reading past the cap
// where the word needs it to be covered.
MCELL* ReadWord(RCCONTEXT* rc, ZelInk* ink, const CFORM* cform, i32 size, const Thresholds& t, AlnumReader read,
                u8* overCap) {
  const i32 n = cform->nBlock;
  auto* cells = static_cast<MCELL*>(ZEL_Calloc(static_cast<size_t>(n * (n + 1)), sizeof(MCELL)));
  if (cells == nullptr) return nullptr;
  // The copy asks for at least kMaxCands candidates, so that a small count from the caller does
  // not shorten the lists the path search chooses from; the caller's context keeps its own count.
  RCCONTEXT copy = *rc;
  if (copy.nCand < kMaxCands) copy.nCand = kMaxCands;
  std::memset(&_udInkC, 0, sizeof _udInkC);
  std::memset(&_cvtData, 0, sizeof _cvtData);
  _pcvtData = &_cvtData;
  const i32 cap = overCap != nullptr ? kMaxPieceDistance : kMaxCellDistance;
  for (i32 s = 0; s < n;) {
    for (i32 e = s; e < n; ++e) {
      MCELL* cell = WORD_Cell(cells, s, e, n);
      // A run given up on below keeps this distance and the null result left by the zeroed
      // allocation.
      cell->distance = kImpossibleDist;
      const i32 first = cform->bound[s];
      const i32 end = cform->bound[e + 1];
      // Blocks s..e hold the strokes first..end-1; a run of more than 16 is not tried.
      if (end - first > kMaxRunStrokes || !Ink2InkC2(ink, first, end, &_udInkC)) continue;
      auto* list = static_cast<RCRESULT*>(ZEL_Malloc(sizeof(RCRESULT)));
      if (list == nullptr) {
        WORD_FreeMatrix(cells, n);
        return nullptr;
      }
      if (!MIXMAIN_RecognizeOneChar(&copy, ink, cform, s, e, &_udInkC, &_cvtData, list, size, read) ||
          list->nCand < 1) {
        std::free(list);
        continue;
      }
      // Lifts the list when its top is better than 39: a top of 30 gets 9 more.
      if (list->cand[0].distance < kMinCellDistance) zelAddResScore(list, kMinCellDistance - list->cand[0].distance);
      ConnectionPenalty(cform, s, e, t, list);
      if (list->nCand < 1 || list->cand[0].distance > cap) {
        std::free(list);
        continue;
      }
      // The cell owns the list from here on; WORD_FreeMatrix releases it.
      cell->result = list;
      cell->distance = static_cast<i16>(list->cand[0].distance);
      if (overCap != nullptr) overCap[s * n + e] = list->cand[0].distance > kMaxCellDistance ? 1 : 0;
    }
    // When no run ends at block s, no path can start a character at s + 1. That row is filled as
    // unknown and skipped, which saves its recognitions: with nothing ending at block 2, the loop
    // goes on at block 4.
    bool reached = false;
    for (i32 k = 0; k <= s; ++k) reached = reached || WORD_Cell(cells, k, s, n)->result != nullptr;
    if (!reached && s + 1 < n) {
      WORD_FillUnknown(cells, s + 1, n);
      s += 2;
    } else {
      s += 1;
    }
  }
  if (overCap != nullptr) WORD_ChoosePieces(cells, overCap, n);
  WORD_CalcCharAccDist(cells, n);
  return cells;
}

// Cuts the strokes into blocks of strokes that overlap or nearly touch.
BLOCK* MakeBlocks(const RCCONTEXT* rc, const ZelInk* ink, InkRect* boxes, i32 size) {
  // A quarter of the size, rounded to nearest: size 100 gives q = 25 and t = 35. The next stroke
  // then joins when it starts more than 35 left of the box's right edge and less than 25 below its
  // bottom. A stroke written back to the left passes the first test too.
  const i32 q = size / 4 + (size % 4 >= 2 ? 1 : 0);
  const i32 t = q * 7 / 5;
  // A dummy on the stack, so the first block is linked like the others; the list proper starts at
  // head.next.
  BLOCK head{};
  BLOCK* prev = &head;
  InkRect box = boxes[0];
  i32 first = 0;
  // Runs one step past the last stroke to close the final block; a block covers strokes
  // first..i-1.
  for (i32 i = 1; i <= ink->nStrokes; ++i) {
    if (i < ink->nStrokes && boxes[i].left < box.right - t && boxes[i].top < box.bottom + q) {
      WORD_MakeRect(rc, &box, &boxes[i], size, 0);
      continue;
    }
    prev = WORD_InsertBlock(prev, &box, 0, static_cast<u16>(first), static_cast<u16>(i));
    if (prev == nullptr) {
      WORD_FreeBlock(head.next);
      return nullptr;
    }
    if (i < ink->nStrokes) {
      box = boxes[i];
      first = i;
    }
  }
  return head.next;
}

}  // namespace

void MIXRUNON_FreeContext(MIXRUNONCTX* ctx) {
  if (ctx == nullptr) return;
  WORD_FreeBlock(ctx->blocks);
  std::free(ctx);
}

i32 MIXRUNON_Recognize(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* results, i32 maxPos, AlnumReader read) {
  if (ctx == nullptr || ink == nullptr || results == nullptr || maxPos < 1) return 0;
  // The bits are set in the caller's own context and stay set after the return.
  for (const auto& c : kMixClasses) {
    if (ctx->nMixMode & c[0]) ctx->nRecMode |= c[1];
  }
  if (ink->nStrokes < 1 || ink->nStrokes > kMaxStrokeBoxes) return 0;
  if (maxPos > kMaxWords) maxPos = kMaxWords;
  auto* m = static_cast<MIXRUNONCTX*>(ZEL_Calloc(1, sizeof(MIXRUNONCTX)));
  if (m == nullptr) return 0;
  i16 maxW = 0;
  i16 maxH = 0;
  WORD_CharSizeEstimation(m->strokeBox, ink, &maxW, &maxH);
  m->blocks = MakeBlocks(ctx, ink, m->strokeBox, maxW > maxH ? maxW : maxH);
  if (m->blocks == nullptr) {
    MIXRUNON_FreeContext(m);
    return 0;
  }
  const i32 h = WORD_AverageHeight(m->blocks, maxH);
  const i32 w = WORD_AverageWidth(m->blocks, maxW);
  // The larger side counts twice: h = 60 and w = 30 give 50.
  const i32 size = (2 * (h > w ? h : w) + (h > w ? w : h)) / 3;
  i32 gap = kNoWordBreak;
  if ((ctx->nRecMode & RM_WORDSPACE) &&
      !((ctx->nRecMode & (RM_HANGUL_ALL | RM_HANGUL_KSC)) && IsGoodOneHangul(ctx, ink))) {
    gap = WORD_AverageHorizontalGap(m->blocks, size);
  }
  if ((ctx->nRecMode & RM_SYMBOL) && gap < 15) gap = 15;
  const Thresholds t{size / 10, size / 5, -(size / 5)};

  i32 nWords = 0;
  for (BLOCK* b = m->blocks; b != nullptr && nWords < kMaxWords;) {
    i16 count = 0;
    BLOCK* next = WORD_GetNextBlockSegment(ctx, b, &count, gap, size);
    if (count < 1) break;
    CFORM* cform = WORD_Blklist2cForm(b, count);
    if (cform == nullptr) break;
    // The word is counted before it is read, so one whose matrix could not be built stays in the
    // list with a null cell.
    MATRIXLST& word = m->words[nWords++];
    word.nBlock = static_cast<u16>(count);
    word.cform = cform;
    word.cell = ReadWord(ctx, ink, cform, size, t, read, nullptr);
    if (word.cell != nullptr && !WORD_HasPath(word.cell, count)) {
      // Any word without a path is read again: its blocks too large for a
      // character are cut into their strokes, and runs keep their readings
      // past the cap where the word needs them; only a stroke nothing reads
      // leaves it without a path.
      WORD_ReadAsPieces(
          ink, &word, [&](const CFORM* form, u8* overCap) { return ReadWord(ctx, ink, form, size, t, read, overCap); });
    }
    b = next;
  }

  i32 written = 0;
  // With no candidates asked nothing is allocated, written stays 0 and the clean-up below still
  // runs.
  const i32 nCand = ctx->nCand < kMaxCands ? ctx->nCand : kMaxCands;
  auto* slots =
      nCand >= 1
          ? static_cast<MIXPATHSLOT*>(ZEL_Calloc(static_cast<size_t>(nWords * kMixPathSlots), sizeof(MIXPATHSLOT)))
          : nullptr;
  auto* cands = nCand >= 1
                    ? static_cast<MIXWORDCAND*>(ZEL_Calloc(static_cast<size_t>(nWords * nCand), sizeof(MIXWORDCAND)))
                    : nullptr;
  if (slots != nullptr && cands != nullptr) {
    for (i32 k = 0; k < nWords; ++k) {
      // Both arrays are single allocations cut into equal rows: with nCand 10, word 2 has its
      // candidates from index 20.
      m->paths[k] = slots + k * kMixPathSlots;
      m->cands[k] = cands + k * nCand;
    }
    written = MIXPATH_Matrix2Res(m, ctx, nWords, results, maxPos);
    for (i32 k = 0; k < nWords; ++k) MIXPATH_FreeSlots(m->paths[k], kMixPathSlots);
  }
  std::free(slots);
  std::free(cands);
  // The words live inside m, so their matrices must go before m does.
  WORD_FreeMATRIXLST(m->words, nWords);
  MIXRUNON_FreeContext(m);
  // Comes last because the tests before it, such as IsSyllable, rely on Unicode ranges.
  if (!(ctx->nRecMode & RM_UNICODE)) WORD_ChangeHangulCode(ctx, results, written);
  return written;
}
