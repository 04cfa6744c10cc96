// The Hangul line: strokes to blocks, blocks to words, and per word a cell
// matrix of every run of blocks read as a syllable or a lone jamo, which the
// path search turns into one position per character.
#include <cstdlib>
#include <cstring>

#include "core/area_unit.h"
#include "core/geometry.h"
#include "core/int_math.h"
#include "core/path_search.h"
#include "core/qlib.h"
#include "core/resample.h"
#include "core/word_pieces.h"
#include "core/work_memory.h"
#include "hangul/hangul_codes.h"
#include "hangul/hangul_recog.h"
#include "hangul/jamo_join.h"
#include "hangul/jaso_choice.h"
#include "hangul/sentence.h"

namespace {

constexpr u32 kJasoClasses = RM_JASO_CONSONANT | RM_JASO_VOWEL;
constexpr u32 kSyllableClasses = RM_HANGUL_ALL | RM_HANGUL_KSC;
constexpr u32 kMixSegmentation = 0x3;
constexpr i32 kMaxJamoBlocks = 4;
constexpr i32 kGoodOneDistance = 79;

bool IsCompoundFinal(u16 c) {
  return c == 0x3133 || c == 0x3135 || c == 0x3136 || (c >= 0x313A && c <= 0x3140) || c == 0x3144;
}

void Empty(RCRESULT* list) {
  list->nCand = 0;
  list->cand[0].distance = static_cast<u16>(kImpossibleDist);
}

// The lone jamo reading of strokes first..end-1 into jamo, empty when there
// is none or it is a compound final.
void ReadJamo(const RCCONTEXT* rc, ZelInk* ink, i32 first, i32 end, RCRESULT* jamo) {
  RCCONTEXT copy = *rc;
  if (!zelRecognizeHangulJasoIn(&copy, ink, first, end, &_udInkC, jamo) || jamo->nCand < 1 ||
      IsCompoundFinal(jamo->cand[0].code)) {
    Empty(jamo);
  }
}

// The reading of blocks s..e into list, empty when there is none;
// *syllableRead when a syllable reads them. With loneJamo (a word read as
// pieces), a run that nothing else reads takes its lone jamo reading where
// there is one; true when it does.
bool ReadRun(const RCCONTEXT* rc, ZelInk* ink, const CFORM* word, MCELL* cells, i32 s, i32 e, i16 ref, bool loneJamo,
             RCRESULT* list, bool* syllableRead) {
  const i32 n = word->nBlock;
  const i32 first = word->bound[s];
  const i32 end = word->bound[e + 1];
  InkRect box;
  GetBoundRect(&box, word, s, e);
  const u32 mode = rc->nRecMode;
  RCCONTEXT copy = *rc;
  // Whole lists cleared: an empty one is copied into the lattice, and the
  // gap measures read its box, which must not hold an earlier call's stack.
  RCRESULT jamo{};
  Empty(&jamo);
  if (e - s < kMaxJamoBlocks && (mode & kJasoClasses)) ReadJamo(&copy, ink, first, end, &jamo);
  *list = jamo;
  if (!(mode & kJasoClasses)) Empty(list);
  if (mode & kSyllableClasses) {
    RCRESULT syllable{};
    Empty(&syllable);
    copy = *rc;
    copy.nRecMode &= ~kJasoClasses;
    if (WORD_CopyInkToRecdata(ink, &_udInkC, first, end) &&
        (!zelRecognizeHangul(&copy, &_udInkC, &syllable, nullptr) || syllable.nCand < 1)) {
      Empty(&syllable);
    }
    *list = syllable;
    *syllableRead = syllable.nCand > 0;
    if ((mode & kJasoClasses) && (syllable.nCand > 0 || jamo.nCand > 0)) {
      // The choice measures the run in ink coordinates; the recognisers
      // left the copy in their own frame.
      WORD_CopyInkToRecdata(ink, &_udInkC, first, end);
      FindBestCand(list, box, cells, ink, word->bound, &_udInkC, &syllable, &jamo, static_cast<i16>(n),
                   static_cast<i16>(s), static_cast<i16>(e), ref);
    }
  }
  // A piece of a syllable too large to read whole is a jamo where the
  // choice between a syllable and a jamo took neither.
  bool piece = false;
  if (loneJamo && list->nCand < 1 && e - s < kMaxJamoBlocks) {
    piece = jamo.nCand > 0;
    if (piece) *list = jamo;
  }
  if (list->nCand > 0) list->cand[0].box = box;
  return piece;
}

// The cell matrix of one word (null for Hangul mixed with emoticons);
// *pieces when a run too large to read as one character stops its readings,
// or, where the list asks for syllables, stops the syllables' readings,
// though lone jamo of its own cover the word.
MCELL* ReadWord(RCCONTEXT* rc, ZelInk* ink, const CFORM* form, i16 ref, bool* pieces) {
  *pieces = false;
  if (rc->nMixMode & kMixSegmentation) return WORD_MixHanEmoticonSegmentation();
  const i32 n = form->nBlock;
  const bool both = (rc->nRecMode & kSyllableClasses) && (rc->nRecMode & kJasoClasses);
  auto* syllables = both ? static_cast<u8*>(ZEL_Calloc(static_cast<size_t>(n) * static_cast<size_t>(n), 1)) : nullptr;
  MCELL* cells = WORD_CharacterSegmentation(rc, ink, form, ref, nullptr, syllables);
  *pieces = WORD_NeedsPieces(cells, ink, form) || (cells != nullptr && WORD_NeedsPiecesOf(syllables, ink, form));
  std::free(syllables);
  return cells;
}

}  // namespace

MCELL* WORD_MixHanEmoticonSegmentation() { return nullptr; }

MCELL* WORD_CharacterSegmentation(RCCONTEXT* rc, ZelInk* ink, const CFORM* word, i16 ref, u8* loneJamo, u8* syllables) {
  const i32 n = word->nBlock;
  if (n < 1) return nullptr;
  RCCONTEXT copy = *rc;
  copy.nCand = kMaxCands;
  copy.nRecMode |= RM_UNICODE;
  auto* cells = static_cast<MCELL*>(ZEL_Calloc(static_cast<size_t>(n) * static_cast<size_t>(n + 1), sizeof(MCELL)));
  if (cells == nullptr) return nullptr;
  QLIB_memset(&_udInkC, 0, sizeof _udInkC);
  for (i32 s = 0; s < n; ++s) {
    for (i32 e = s; e < n; ++e) {
      auto* list = static_cast<RCRESULT*>(ZEL_Calloc(1, sizeof(RCRESULT)));
      if (list == nullptr) {
        WORD_FreeMatrix(cells, n);
        return nullptr;
      }
      MCELL* cell = WORD_Cell(cells, s, e, n);
      cell->result = list;
      Empty(list);
      const i32 strokes = word->bound[e + 1] - word->bound[s];
      if (strokes <= kMaxBlockStrokes && WORD_CopyInkToRecdata(ink, &_udInkC, word->bound[s], word->bound[e + 1])) {
        bool syllable = false;
        const bool piece = ReadRun(&copy, ink, word, cells, s, e, ref, loneJamo != nullptr, list, &syllable);
        if (loneJamo != nullptr) loneJamo[s * n + e] = piece ? 1 : 0;
        if (syllables != nullptr) syllables[s * n + e] = syllable ? 1 : 0;
      }
      if (list->nCand > 0) {
        cell->distance =
            static_cast<i16>(list->cand[0].distance < kImpossibleDist ? list->cand[0].distance : kImpossibleDist);
      } else {
        Empty(list);
        cell->distance = kImpossibleDist;
      }
    }
    // No character ends at block s: none can start at block s + 1.
    bool reached = false;
    for (i32 k = 0; k <= s; ++k) reached = reached || WORD_Cell(cells, k, s, n)->distance != kImpossibleDist;
    if (!reached && s + 1 < n) {
      WORD_FillUnknown(cells, s + 1, n);
      ++s;
    }
  }
  if (loneJamo != nullptr) WORD_ChoosePieces(cells, loneJamo, n);
  if ((copy.nRecMode & kJasoClasses) && (copy.nRecMode & kSyllableClasses)) {
    WORD_MixJasoEmoProcess(&copy, cells, static_cast<i16>(n), ref);
  }
  WORD_CalcCharAccDist(cells, n);
  return cells;
}

i32 IsGoodOneHangul(RCCONTEXT* rc, ZelInk* ink) {
  if (rc == nullptr || ink == nullptr || !Ink2InkC(&_udInkC, ink)) return 0;
  InkRect box;
  PREP_GetBoundingRectangle(_udInkC.points, 0, _udInkC.nPoints, &box);
  const u32 mode = rc->nRecMode;
  rc->nRecMode &= ~kJasoClasses;
  RCRESULT list;
  list.nCand = 0;
  const i32 got = zelRecognizeHangul(rc, &_udInkC, &list, nullptr);
  rc->nRecMode = mode;
  if (!got) return 0;
  bool good = false;
  for (i32 i = 0; i < list.nCand && i < kMaxCands; ++i) good = good || list.cand[i].distance <= kGoodOneDistance;
  return good && box.right - box.left < 2 * (box.bottom - box.top) ? 1 : 0;
}

void WORD_ChangeHangulCode(RCCONTEXT* rc, RCRESULT* lists, i32 n) {
  if (rc == nullptr || lists == nullptr) return;
  for (i32 k = 0; k < n; ++k) {
    for (i32 i = 0; i < lists[k].nCand && i < kMaxCands; ++i) {
      lists[k].cand[i].code = static_cast<u16>(CODE_UnicodeCodeChange(lists[k].cand[i].code, rc->nRecMode));
    }
  }
}

i32 zelRecognizeSentenceIn(RCCONTEXT* rc, ZelInk* ink, RCRESULT* result, i32 maxPos) {
  _nWordCount = 0;
  if (rc == nullptr || ink == nullptr || result == nullptr || maxPos < 1) return 0;
  if (ink->nStrokes < 1 || ink->nStrokes > kMaxStrokeBoxes) return 0;
  WORD_Preprocessing(ink, &_udZelWdata);
  i16 w = 0;
  i16 h = 0;
  WORD_CharSizeEstimation(_udRectBound, &_udZelWdata, &w, &h);
  const i32 s = w > h ? w : h;
  u16 count = 0;
  // The line's sizes are divided down in hundredths of the writing area:
  // divided in ink units, the copy twice as large in an area twice as large
  // kept a half unit the small one lost, and a word gap that was just wide
  // enough at one size was not at the other.
  _pudBasicBlock = WORD_BlockSegment(rc, ink, AreaRounded(s, 4), s, &count);
  if (_pudBasicBlock == nullptr) return 0;
  const i16 avgH = to_i16(AreaQuotient(WORD_AverageHeight(_pudBasicBlock, h), 1));
  const i16 avgW = to_i16(AreaQuotient(WORD_AverageWidth(_pudBasicBlock, w), 1));
  const i16 ref = to_i16(avgW > avgH ? AreaQuotient(avgH + 2 * avgW, 3) : AreaQuotient(avgW + 2 * avgH, 3));
  i32 gap = kNoWordBreak;
  if ((rc->nRecMode & RM_WORDSPACE) && !IsGoodOneHangul(rc, ink)) gap = WORD_AverageHorizontalGap(_pudBasicBlock, ref);
  for (BLOCK* block = _pudBasicBlock; block != nullptr && _nWordCount < kMaxWords;) {
    i16 nBlock = 0;
    BLOCK* next = WORD_GetNextBlockSegment(rc, block, &nBlock, gap, ref);
    const i32 merged = WORD_MergeBasicBlock(rc, block, nBlock, avgH, avgW, ref);
    CFORM* form = WORD_Blklist2cForm(block, nBlock - merged);
    if (form == nullptr) break;
    MATRIXLST& row = _udMList[_nWordCount];
    row.nBlock = static_cast<u16>(nBlock - merged);
    row.cform = form;
    bool pieces = false;
    row.cell = ReadWord(rc, ink, form, ref, &pieces);
    row.pieces = false;
    if (pieces) {
      // A syllable too large to read whole is read as its pieces, alike
      // whether or not the list asks for lone jamo: each run a syllable or
      // a lone jamo of either kind, as fits it better. Only a stroke
      // nothing reads leaves the word without a path.
      RCCONTEXT both = *rc;
      if (both.nRecMode & kSyllableClasses) both.nRecMode |= kJasoClasses;
      WORD_ReadAsPieces(ink, &row, [&](const CFORM* pieceForm, u8* loneJamo) {
        return WORD_CharacterSegmentation(&both, ink, pieceForm, ref, loneJamo, nullptr);
      });
      // Its lone jamo are the syllable's pieces, not jamo written alone:
      // the path search weighs them as a list of syllables alone does.
      row.pieces = (rc->nRecMode & kSyllableClasses) != 0;
    }
    ++_nWordCount;
    block = next;
  }
  const i32 n = WORD_MATRIX2RCRESULT(rc, _udMList, _nWordCount, result, maxPos);
  WORD_FreeSentenceLattice();
  // The cells hold Unicode; only the positions written are the caller's.
  if (!(rc->nRecMode & RM_UNICODE)) WORD_ChangeHangulCode(rc, result, n);
  return n;
}
