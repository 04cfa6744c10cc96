/*
 * Reads a word whose characters run together by cutting its strokes into segments and finding the
 * best chain of them. For each end stroke the recogniser reads the runs of up to six strokes that
 * finish there, lets the rule functions correct the candidates and merges them into the lattice.
 * The last row's paths are then post-processed and written out position by position, each with a
 * second reading of its strokes. Segments pass through the globals _udInkC, _udSegCand and
 * _pcvtData, so each step relies on the one before it.
 */
#include <cstring>

#include "core/char_post.h"
#include "core/features.h"
#include "core/ink_tests.h"
#include "core/resample.h"
#include "core/word_lattice.h"
#include "disambig/euro_lang.h"
#include "word/runon_dot.h"
#include "word/runon_lattice.h"
#include "word/runon_post.h"
#include "word/runon_rules.h"
#include "word/word_recog.h"

namespace {

constexpr u32 kLanguage118 = 0x4000;
constexpr u32 kNoDotOptions = 0x110000;
constexpr u32 kLettersDigits = 0x1C0;
constexpr i32 kDotDistance = 99;
constexpr i32 kMaxSegStrokes = 6;

// The word flag is up exactly while a run-on recognition runs.
struct RunningWord {
  RunningWord() {
    _bAlnumWordRec = 1;
    _bRunonLatticeLive = 1;
  }
  // Runs on every return after the guard is built, so an unread line cannot leave the flags up.
  ~RunningWord() {
    _bAlnumWordRec = 0;
    _bRunonLatticeLive = 0;
  }
};

void SetDot(RCRESULT* r) {
  std::memset(r, 0, sizeof *r);
  r->nCand = 1;
  r->cand[0].code = kDotCode;
  r->cand[0].distance = kDotDistance;
}

InkRect GlobalBox() {
  const CvtBox& b = _pcvtData->box;
  return {static_cast<i16>(b.minY), static_cast<i16>(b.minX), static_cast<i16>(b.maxX), static_cast<i16>(b.maxY)};
}

void EmptySlot(CandEntry* c) {
  c->code = kEmptyCode;
  c->distance = kNoMatchDist;
  c->flags = 0;
  c->box = {0, 0, 0, 0};
}

// The segment is strokes e - k to e. The rules edit _udSegCand in place, so a later rule sees the
// candidates as the earlier ones left them.
void ApplyRegulations(RCCONTEXT* rc, const ZelInk* ink, i32 e, i32 k, i32 maxHeight, u16* lastCode,
                      const InkRect& prevBox, const InkRect& curBox, u16 prevCode, i16* umlautFlags) {
  const u32 mode = rc->nRecMode;
  const bool cases = (mode & RM_LETTERS) != 0;
  if ((mode & kLettersDigits) && rc->nEuroLang1 == 0 && rc->nEuroLang2 == 0) {
    RUNON_AlnumDistRegulation(e, k, rc, &_udInkC, lastCode, prevBox, curBox, prevCode);
  }
  // The row index stops at 6, so e = 9 still looks into row 6.
  if (mode & RM_ANY_SYMBOL) RUNON_SymbolDistRegulation(e, k, rc, e < 6 ? e : 6, &_udInkC, ink, lastCode);
  if (rc->nEuroLang1 & 0x7FBF7FFF) RUNON_LatinDistRegulation(e, k, rc, ink, maxHeight, *lastCode);
  if ((rc->nEuroLang2 & kEuroLang2Cyrillic) && cases) RUNON_CyrillicDistRegulation(e, k, rc, ink, maxHeight);
  if ((rc->nEuroLang2 & 0x3FF) && cases) RUNON_ConfirmUmlautChar(ink, rc, e, k, umlautFlags);
}

// Writes position p from the final paths and a second reading of the
// best path's character p.
void WritePosition(RCCONTEXT* rc, const ZelInk* ink, RUNONPATH** row, i32 p, RCRESULT* out, AlnumReader read) {
  const i32 n = rc->nCand;
  RUNONPATH* best = row[0];
  for (i32 i = 0; i < n; ++i) {
    const RUNONPATH* path = row[i];
    // Paths may differ in length: a shorter one has no character at p and gives an empty slot.
    if (path->distance >= kRunonEmptyPath || p >= RUNON_PathLength(path)) {
      EmptySlot(&out->cand[i]);
    } else {
      out->cand[i] = {path->codes[p], static_cast<u16>(path->distance & 0xFFFF), 0, {0, 0, 0, 0}};
    }
  }
  for (i32 i = n; i < kMaxCands; ++i) EmptySlot(&out->cand[i]);
  // Turns the stroke counts into running totals in place, so positions must be written once each
  // and in rising order from 0. Counts 2, 1, 3 become 2, 3, 6, and position 2 then covers strokes
  // 3 to 5.
  if (p > 0) best->strokes[p] = static_cast<u8>(best->strokes[p] + best->strokes[p - 1]);
  const i32 start = p == 0 ? 0 : best->strokes[p - 1];
  const i32 end = best->strokes[p];
  out->cand[0].box =
      RUNON_InkBox(ink, ink->strokeStart[start], ink->strokeStart[end < ink->nStrokes ? end : ink->nStrokes]);
  if (WORD_CopyInkToRecdata(ink, &_udInkC, start, end) &&
      RUNON_MatchLetter(rc, &_udInkC, _udSegCand, ink, start, end, read) && _udSegCand[0].code != kEmptyCode) {
    out->cand[0].distance = static_cast<u16>(_udSegCand[0].distance);
    i32 place = 1;
    for (i32 i = 0; i < n && place < kMaxCands && _udSegCand[i].code != kEmptyCode; ++i) {
      // The path's own code stays first, whatever the second reading prefers, and is not listed
      // twice. Slots the reading does not reach keep the codes of the other paths.
      if (_udSegCand[i].code == out->cand[0].code) continue;
      out->cand[place].code = _udSegCand[i].code;
      out->cand[place].distance = static_cast<u16>(_udSegCand[i].distance);
      ++place;
    }
  }
  out->nCand = kMaxCands;
}

}  // namespace

// A segment read alone with a very good distance enters the lattice at 99,
// and the distances below it must keep rising.
void RUNON_SmoothTopDistances() {
  // A confirmed segment at 32 also becomes 99. From 40, 80, 150 the list becomes 99, 134, 150: 80
  // is below 99 and is raised to 99 + 35, and the first pair already in order ends the loop.
  if (_udSegCand[0].distance <= 64) _udSegCand[0].distance = 99;
  for (i32 i = 0; i + 1 < kRunonPathLen; ++i) {
    if (_udSegCand[i].distance <= _udSegCand[i + 1].distance) break;
    _udSegCand[i + 1].distance = _udSegCand[i].distance + 35;
  }
}

// Fills all kRunonPathLen entries of cand, the unused ones as empty, so nothing from the segment
// before remains.
i32 RUNON_MatchLetter(RCCONTEXT* rc, InkC* inkc, RUNONPATH* cand, const ZelInk* ink, i32 first, i32 end,
                      AlnumReader read) {
  RCRESULT result;
  std::memset(&result, 0, sizeof result);
  i32 found = 0;
  if (IsDot(rc, inkc, ink, first, end)) {
    SetDot(&result);
    const InkRect box = RUNON_InkBox(ink, ink->strokeStart[first], ink->strokeStart[end]);
    // The reader is not called for a dot, so the box that later steps take from _pcvtData is set
    // here.
    RUNON_SetCurrentBound(&box, _pcvtData);
    found = 1;
  } else {
    found = read(rc, inkc, &result);
  }
  const i32 n = rc->nCand < kRunonPathLen ? rc->nCand : kRunonPathLen;
  if (found) ConfirmUpperLowerCode(rc, inkc, &result, nullptr);
  for (i32 i = 0; i < n; ++i) {
    const bool real = found && i < result.nCand;
    cand[i].code = real ? result.cand[i].code : kEmptyCode;
    cand[i].distance = real ? result.cand[i].distance : kNoMatchDist;
  }
  for (i32 i = n; i < kRunonPathLen; ++i) {
    cand[i].code = kEmptyCode;
    cand[i].distance = kNoMatchDist;
  }
  return found;
}

i32 RUNON_WordRecognition(RCCONTEXT* rc, ZelInk* ink, RCRESULT* out, i32 maxPos, AlnumReader read) {
  if (rc == nullptr || ink == nullptr || out == nullptr || maxPos < 1) return 0;
  if (ink->nStrokes < 1 || ink->nStrokes > kRunonMaxStrokes) return 0;
  i16 umlautFlags[kRunonMaxStrokes] = {};
  InkRect prevBox{0, 0, 0, 0};
  InkRect curBox{0, 0, 0, 0};
  u16 prevCode = kEmptyCode;
  u16 curCode = kEmptyCode;
  u16 lastCode = ' ';
  RunningWord running;

  const u32 mode = rc->nRecMode;
  if (!(mode & kLanguage118) && (mode & kLettersDigits) && (mode & RM_SYMBOL)) return 0;
  ClampCandCount(rc);
  if (static_cast<i16>(rc->nCand) < 1) rc->nCand = 1;
  RUNON_AllocResult();
  _nRunonCurEnd = 0;
  RUNON_InitResult(0, kRunonRows);
  _pcvtData = &_cvtData;

  if (!(mode & kNoDotOptions) && Ink2InkC(&_udInkC, ink) && IsDotSize(&_udInkC, kDotSpan)) {
    SetDot(&out[0]);
    ConfirmSymbolByLocation(rc, &out[0], ink);
    return 1;
  }
  const i32 maxHeight = ((rc->nEuroLang2 & 0x3FF) || (rc->nEuroLang1 & 0x7FBF7FFF)) ? RUNON_GetMaxHeight(ink) : 0;

  const i32 strokes = ink->nStrokes;
  for (i32 e = 0; e < strokes; ++e) {
    RUNON_ResetResultBuffer(e);
    _nRunonCurEnd = e;
    const i32 r = e < kRunonRows - 1 ? e : kRunonRows - 1;
    // k counts the strokes before e in the segment: e = 4 and k = 2 take strokes 2, 3 and 4.
    for (i32 k = 0; k <= e && k < kMaxSegStrokes; ++k) {
      // A flagged stroke is not read alone, but longer segments may still contain it.
      if (k == 0 && umlautFlags[e]) continue;
      if (!WORD_CopyInkToRecdata(ink, &_udInkC, e - k, e + 1)) {
        // A stroke the compact ink cannot hold leaves the line unread; strokes
        // that pass it only together are no character, nor are longer runs.
        if (k == 0) return 0;
        // The break skips the hand-over at the end of the inner loop, so it is done here for the
        // next end stroke.
        prevBox = curBox;
        prevCode = curCode;
        break;
      }
      RUNON_MatchLetter(rc, &_udInkC, _udSegCand, ink, e - k, e + 1, read);
      // Only the one-stroke reading is kept for the neighbour rules, so prevBox and prevCode
      // describe an earlier stroke read alone, for every k of this end.
      if (k == 0) {
        curBox = GlobalBox();
        curCode = _udSegCand[0].code;
      }
      ApplyRegulations(rc, ink, e, k, maxHeight, &lastCode, prevBox, curBox, prevCode, umlautFlags);
      lastCode = _udSegCand[0].code;
      if (k == e || k == kMaxSegStrokes - 1) {
        prevBox = curBox;
        prevCode = curCode;
      }
      RUNON_SmoothTopDistances();
      const CvtBox& b = _pcvtData->box;
      RUNONPATH* seg = &_udSegCand[0];
      RUNON_SetResult(seg, seg->distance, seg->context, seg->contextStart, b.minX, b.cx, b.maxX, b.minY, b.cy, b.maxY);
      RUNON_PathMergingDP(rc, e, k, r);
    }
  }

  const i32 last = strokes - 1 < kRunonRows - 1 ? strokes - 1 : kRunonRows - 1;
  // The pointers are swapped, not copied over, so each row stays in the table exactly once while
  // the last row's paths move to where the code below takes them.
  RUNONPATH** t = _pppRes[last];
  _pppRes[last] = _pppRes[0];
  _pppRes[0] = t;
  // The rows are no longer in end-stroke order: the second readings below
  // must not take them for the lattice.
  _bRunonLatticeLive = 0;
  RUNON_PostProcessing(rc, ink);

  RUNONPATH** row = _pppRes[0];
  if (row[0]->codes[0] == kEmptyCode || row[0]->distance >= kRunonEmptyPath) {
    out[0].nCand = 0;
    out[0].cand[0].code = kEmptyCode;
    return 0;
  }
  const i32 len = RUNON_PathLength(row[0]);
  i32 written = 0;
  for (i32 p = 0; p < len && p < maxPos; ++p) {
    WritePosition(rc, ink, row, p, &out[p], read);
    ++written;
  }
  if (written < maxPos) out[written].nCand = 0;
  // _udInkC holds the strokes WritePosition copied last, which are those of this one position.
  if (written == 1 && !(mode & kNoDotOptions) &&
      IsDotPostConfirm(&_udInkC, static_cast<i16>(out[0].cand[0].distance))) {
    SetDot(&out[0]);
  }
  return written;
}
