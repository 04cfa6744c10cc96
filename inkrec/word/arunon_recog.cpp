/*
 * Reads an ink as a row of characters without knowing where one ends. ARUNON_WordRecognition makes
 * a block per stroke, splits the blocks into words, and for each word fills a matrix whose cell
 * (s, e) holds the candidates for blocks s to e read as one character. Penalties then correct
 * cells against their neighbours, and the lattice code turns the matrices into output positions.
 * The block boxes come from _udRectBound, which must already hold the stroke bounds. The scratch
 * ink, word list and word count are globals, so a nested call would overwrite them.
 */
#include <cstdlib>
#include <cstring>

#include "core/char_class.h"
#include "core/features.h"
#include "core/ink_box.h"
#include "core/ink_tests.h"
#include "core/path_search.h"
#include "core/qlib.h"
#include "core/resample.h"
#include "core/work_memory.h"
#include "disambig/euro_lang.h"
#include "word/arunon.h"
#include "word/bar_case.h"
#include "word/mark_pairs.h"
#include "word/runon_dot.h"
#include "word/runon_lattice.h"

namespace {

constexpr i16 kDotDistance = 200;
constexpr i32 kDotNearPenalty = 300;
constexpr i32 kCompositePenalty = 1000;
constexpr i32 kCompositePartLimit = 700;
constexpr i32 kMarkPenalty = 600;

// A two-part letter whose parts must read as one of the listed codes.
struct CompositeRow {
  u16 code;
  // Matched against bits 8 to 11 of a candidate's flags; it separates rows with the same code,
  // such as the two for 0x428.
  u8 nibble;
  u8 firstBlocks;
  u8 lastBlocks;
  u8 strict;
  u16 firstCodes[3];
  u16 lastCodes[3];
};

constexpr CompositeRow kComposite[] = {
    {0x428, 1, 1, 1, 0, {0x421, 0x441, 0x433}, {0x418, 0x438, 0}},
    {0x428, 2, 1, 1, 0, {0x418, 0x438, 0}, {0x421, 0x441, 0}},
    {0x430, 1, 1, 1, 0, {0x421, 0x441, 0}, {0x421, 0x441, 0x433}},
    {0x448, 1, 1, 1, 0, {0x421, 0x441, 0}, {0x418, 0x438, 0}},
    {0x448, 2, 1, 1, 0, {0x418, 0x438, 0}, {0x421, 0x441, 0}},
};

// bound[i] is the first stroke of block i, so bound needs an entry after the last block.
i32 StrokesOf(const CFORM* cform, i32 s, i32 e) { return cform->bound[e + 1] - cform->bound[s]; }

void SetEmpty(MCELL* cell) {
  cell->result = nullptr;
  cell->distance = kImpossibleDist;
}

bool HasReading(const MCELL* cell) { return cell->result != nullptr && cell->result->nCand > 0; }

// Reads blocks s..e into a new list; null when it gives no reading, and
// *failed when memory ran out.
RCRESULT* ReadSegment(const RCCONTEXT* work, const ZelInk* ink, const CFORM* cform, i32 size, i32 s, i32 e,
                      MCELL* matrix, bool* failed, AlnumReader read) {
  const i32 first = cform->bound[s];
  const i32 end = cform->bound[e + 1];
  // A run that is too long or cannot be copied counts as unreadable, not as a failure, so *failed
  // stays as it was.
  if (end - first > kArunonMaxSegStrokes || !WORD_CopyInkToRecdata(ink, &_udInkC, first, end)) return nullptr;
  auto* result = static_cast<RCRESULT*>(ZEL_Calloc(1, sizeof(RCRESULT)));
  if (result == nullptr) {
    *failed = true;
    return nullptr;
  }
  if (IsDot(work, &_udInkC, ink, first, end)) {
    const InkRect box = InkCBox(&_udInkC);
    result->nCand = 1;
    result->cand[0] = {kDotCode, kDotDistance, 0, box};
    RUNON_SetCurrentBound(&box, _pcvtData);
    // An i or j dot close to its stem is no full stop.
    if (WORD_IsConnectedBlk(cform, s, e, size / 10, 0, kArunonMaxSegStrokes)) {
      zelAddResScore(result, kDotNearPenalty);
    }
  } else {
    // The reader works on a copy, so nothing it changes in the context's own fields reaches the
    // next segment.
    RCCONTEXT local = *work;
    if (!read(&local, &_udInkC, result)) result->nCand = 0;
  }
  // Regulation looks at cells in rows s - 1 and s - 2, so those rows must be finished. It can also
  // empty the list, hence the second count test.
  if (result->nCand > 0) ARUNON_DistRegulation(work, &_udInkC, cform, size, s, e, result, matrix);
  if (result->nCand < 1) {
    std::free(result);
    return nullptr;
  }
  return result;
}

// A part of a composite letter that reads well as something else makes the
// composite unlikely.
bool PartRefutes(const MCELL* part, const u16* codes) {
  // An unread part, or one worse than 700, proves nothing against the composite.
  return HasReading(part) && part->distance <= kCompositePartLimit &&
         !ARUNON_IsCodeInList(codes, 3, part->result->cand[0].code);
}

}  // namespace

void ARUNON_CheckComposites(const CFORM* cform, MCELL* matrix) {
  const i32 n = cform->nBlock;
  for (i32 k = 1; k <= 3; ++k) {
    for (i32 s = 0; s + k < n; ++s) {
      const i32 e = s + k;
      MCELL* cell = WORD_Cell(matrix, s, e, n);
      if (!HasReading(cell)) continue;
      const CandEntry& top = cell->result->cand[0];
      const i32 nibble = (top.flags & 0x0F00) >> 8;
      for (const CompositeRow& row : kComposite) {
        if (row.code != top.code || row.nibble != nibble ||
            StrokesOf(cform, s, e) != row.firstBlocks + row.lastBlocks) {
          continue;
        }
        const i32 firstEnd = s + row.firstBlocks - 1;
        const i32 lastStart = e - row.lastBlocks + 1;
        // The parts share one charge: when both refute the letter it still pays 1000, not 2000.
        // For 0x448 with nibble 1, a first block read as 0x43E at 300 is enough, since only 0x421
        // and 0x441 are listed.
        if (row.firstCodes[0] != 0 && firstEnd <= e && PartRefutes(WORD_Cell(matrix, s, firstEnd, n), row.firstCodes)) {
          zelAddResScore(cell->result, kCompositePenalty);
        } else if (row.lastCodes[0] != 0 && lastStart >= s &&
                   PartRefutes(WORD_Cell(matrix, lastStart, e, n), row.lastCodes)) {
          zelAddResScore(cell->result, kCompositePenalty);
        }
        break;
      }
    }
  }
}

namespace {

// The best reading among cells (r, c) for r in rows and c in cols; null
// when there is none.
const MCELL* BestOf(MCELL* matrix, i32 n, i32 r0, i32 r1, i32 c0, i32 c1, i32* rBest, i32* cBest) {
  const MCELL* best = nullptr;
  for (i32 r = r0; r <= r1; ++r) {
    for (i32 c = c0; c <= c1; ++c) {
      const MCELL* cell = WORD_Cell(matrix, r, c, n);
      if (HasReading(cell) && (best == nullptr || cell->distance < best->distance)) {
        best = cell;
        *rBest = r;
        *cBest = c;
      }
    }
  }
  return best;
}

}  // namespace

// A one-stroke letter that sits under or over its neighbour as a cedilla,
// an ogonek or an accent would is more likely that mark than a letter.
void ARUNON_PenaliseMarkStrokes(const RCCONTEXT* rc, const CFORM* cform, MCELL* matrix) {
  const i32 n = cform->nBlock;
  for (i32 s = 0; s < n; ++s) {
    MCELL* cell = WORD_Cell(matrix, s, s, n);
    if (!HasReading(cell) || StrokesOf(cform, s, s) != 1) continue;
    const u16 code = cell->result->cand[0].code;
    if (!IsUpperAlpha(code) && !IsLowerAlpha(code) && !IsEuropeanAlphabet(code)) continue;
    i32 r = 0;
    i32 c = 0;
    // The neighbour is the best character ending just before s, whatever its length; the one
    // starting after s serves only when that gives none.
    const MCELL* ref = s > 0 ? BestOf(matrix, n, 0, s - 1, s - 1, s - 1, &r, &c) : nullptr;
    if ((ref == nullptr || ref->result->cand[0].code == 0) && s < n - 1) {
      ref = BestOf(matrix, n, s + 1, s + 1, s + 1, n - 1, &r, &c);
    }
    if (ref == nullptr) continue;
    const u16 refCode = ref->result->cand[0].code;
    InkRect R;
    GetBoundRect(&R, cform, r, c);
    const InkRect& b = cform->box[s];
    // Positive when the boxes are apart, zero or negative when they share columns: 10..50 and
    // 60..70 give 60 - 50 = 10, that is 9 empty columns.
    const i32 gap = (b.left > R.left ? b.left : R.left) - (b.right < R.right ? b.right : R.right);
    const i32 rh = R.bottom + 1 - R.top;
    const u16 marked = MarkedLetter(refCode);
    // For a neighbour reaching from 0 down to 90, the stroke must start below 60 and have fewer
    // than 91 / 5 empty columns between.
    const bool cedilla = (rc->nEuroLang1 & 0x7FFFFFFF) && marked != 0 && zelIsValidEuroAlpha(rc, marked, 1) &&
                         3 * b.top > R.top + 2 * R.bottom && 5 * (gap - 1) < rh;
    // Stricter than the cedilla: the stroke starts past three quarters of the height and must
    // share a column with the neighbour.
    const bool below = (rc->nEuroLang2 & kEuroLang2Cyrillic) && 3 * R.bottom + R.top < 4 * b.top && gap - 1 < 0;
    const bool above = 3 * b.bottom < R.bottom + 2 * R.top && 3 * (gap - 1) < rh;
    if (!cedilla && !below && !above) continue;
    zelAddResScore(cell->result, kMarkPenalty);
    // The penalty can leave no candidate; the cell must then look unread, or later code would find
    // a list without a top entry.
    if (cell->result->nCand < 1) {
      std::free(cell->result);
      SetEmpty(cell);
    } else {
      cell->distance = static_cast<i16>(cell->result->cand[0].distance);
    }
  }
}

i32 ARUNON_IsCodeInList(const u16* list, i32 n, u16 code) {
  if (list == nullptr) return 0;
  for (i32 i = 0; i < n && list[i] != 0; ++i) {
    if (list[i] == code) return 1;
  }
  return 0;
}

BLOCK* ARUNON_BlockSegment(const RCCONTEXT*, const ZelInk* ink, i16* count) {
  *count = 0;
  if (ink->nStrokes > kMaxStrokeBoxes) return nullptr;
  // A dummy head lets the first block be linked like the others; only head.next is handed out, and
  // the caller owns that list.
  BLOCK head{};
  BLOCK* prev = &head;
  for (i32 s = 0; s < ink->nStrokes; ++s) {
    prev = WORD_InsertBlock(prev, &_udRectBound[s], 0, static_cast<u16>(s), static_cast<u16>(s + 1));
    if (prev == nullptr) {
      WORD_FreeBlock(head.next);
      *count = 0;
      return nullptr;
    }
    ++*count;
  }
  return head.next;
}

MCELL* ARUNON_CharacterSegmentation(const RCCONTEXT* rc, const ZelInk* ink, const CFORM* cform, i32 size,
                                    AlnumReader read) {
  RCCONTEXT work = *rc;
  if (work.nCand < kMaxCands) work.nCand = kMaxCands;
  const i32 n = cform->nBlock;
  if (n < 1) return nullptr;
  auto* matrix = static_cast<MCELL*>(ZEL_Malloc(sizeof(MCELL) * static_cast<size_t>(n * (n + 1))));
  if (matrix == nullptr) return nullptr;
  QLIB_memset(matrix, 0, static_cast<i32>(sizeof(MCELL)) * n * (n + 1));
  // A zeroed distance would make an unread segment look perfect.
  for (i32 i = 0; i < n * (n + 1); ++i) SetEmpty(&matrix[i]);
  _pcvtData = &_cvtData;
  QLIB_memset(&_udInkC, 0, sizeof _udInkC);
  QLIB_memset(&_cvtData, 0, sizeof _cvtData);

  for (i32 s = 0; s < n;) {
    for (i32 e = s; e < n; ++e) {
      bool failed = false;
      RCRESULT* result = ReadSegment(&work, ink, cform, size, s, e, matrix, &failed, read);
      if (failed) {
        WORD_FreeMatrix(matrix, n);
        return nullptr;
      }
      if (result == nullptr) continue;
      MCELL* cell = WORD_Cell(matrix, s, e, n);
      cell->result = result;
      cell->distance = static_cast<i16>(result->cand[0].distance);
    }
    // No character ends at block s: none can start at s + 1.
    bool reached = false;
    // If none of 0..2, 1..2 and 2..2 was read, for instance, no path arrives at block 3, so row 3
    // is filled as unknown and reading resumes at row 4.
    for (i32 k = 0; k <= s; ++k) reached = reached || HasReading(WORD_Cell(matrix, k, s, n));
    if (!reached && s + 1 < n) {
      WORD_FillUnknown(matrix, s + 1, n);
      s += 2;
    } else {
      s += 1;
    }
  }
  // Both penalty passes need a full matrix and must run before the distances are accumulated.
  ARUNON_CheckComposites(cform, matrix);
  if (work.nRecMode & RM_LETTERS) ARUNON_PenaliseMarkStrokes(&work, cform, matrix);
  WORD_CalcCharAccDist(matrix, n);
  return matrix;
}

i32 ARUNON_WordRecognition(RCCONTEXT* rc, RCCONTEXT* rcOut, ZelInk* ink, RCRESULT* results, i16 maxPos,
                           AlnumReader read) {
  if (rc == nullptr || rcOut == nullptr || ink == nullptr || results == nullptr || maxPos < 1) return 0;
  _nWordCount = 0;
  if (ink->nStrokes < 1 || ink->nStrokes > kMaxStrokeBoxes) return 0;
  // Raised for the whole run and lowered on each way out below.
  _bAlnumWordRec = 1;
  i16 w = 0;
  i16 h = 0;
  WORD_CharSizeEstimation(_udRectBound, ink, &w, &h);
  i16 nBlocks = 0;
  _pudBasicBlock = ARUNON_BlockSegment(rc, ink, &nBlocks);
  BLOCK* blocks = _pudBasicBlock;
  if (blocks == nullptr) {
    _bAlnumWordRec = 0;
    return 0;
  }
  h = WORD_AverageHeight(blocks, h);
  w = WORD_AverageWidth(blocks, w);
  const i32 big = w > h ? w : h;
  const i32 small = w > h ? h : w;
  // The longer side counts twice: 30 by 60 gives (120 + 30) / 3 = 50.
  const i32 size = (2 * big + small) / 3;
  const i32 gap = (rc->nRecMode & RM_WORDSPACE) ? WORD_AverageHorizontalGap(blocks, size) : kNoWordBreak;

  BLOCK* word = blocks;
  while (word != nullptr && _nWordCount < kMaxWords) {
    i16 count = 0;
    BLOCK* next = WORD_GetNextBlockSegment(rc, word, &count, gap, size);
    if (count < 1) break;
    CFORM* cform = WORD_Blklist2cForm(word, count);
    if (cform == nullptr) break;
    // The row is counted before the matrix is built, so the list holds cform even if that fails
    // and leaves cell null.
    MATRIXLST& row = _udMList[_nWordCount++];
    row.nBlock = static_cast<u16>(count);
    row.cform = cform;
    row.cell = ARUNON_CharacterSegmentation(rc, ink, cform, size, read);
    word = next;
  }
  const i32 written = WORD_MATRIX2RCRESULT(rcOut, _udMList, _nWordCount, results, maxPos);
  WORD_BarCaseByWord(rcOut->nRecMode, results, written, rcOut->nCand);
  // The results are written from the matrices, so these may go only now.
  WORD_FreeSentenceLattice();
  _nWordCount = 0;
  _bAlnumWordRec = 0;
  return written;
}
