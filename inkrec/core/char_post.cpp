// Post-processing of one character: the dot read late, superscript digits,
// the wide dash of a Hangul vowel; and the rules over a string result.
#include "core/char_post.h"

#include <cstring>

#include "core/char_class.h"
#include "core/engine_state.h"
#include "core/ink_tests.h"

namespace {

constexpr u32 kNoDotOptions = 0x110000;
constexpr u16 kHangulEu = 0x3161;

// Moves code and distance together, so after a swap the distances may no longer ascend.
void SwapEntries(RCRESULT* r, i32 a, i32 b) {
  const CandEntry t = r->cand[a];
  r->cand[a] = r->cand[b];
  r->cand[b] = t;
}

}  // namespace

i32 CHAR_EngPostProcessing(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* result, void*, InkC* inkC, u16* flag) {
  if (ctx == nullptr || ink == nullptr || result == nullptr || inkC == nullptr) return 0;
  const u32 m = ctx->nRecMode;
  // Either option bit switches the dot test off. A confirmed dot replaces the whole list, gets the
  // fixed distance 35, and is then placed by location; the case step is skipped and the requested
  // mode is put back.
  if (!(m & kNoDotOptions) && (m & 0x3C0) && IsDotPostConfirm(inkC, static_cast<i16>(result->cand[0].distance))) {
    result->nCand = 1;
    result->cand[0].code = kDotCode;
    result->cand[0].distance = 35;
    ConfirmSymbolByLocation(ctx, result, ink);
    ctx->nRecMode = _nOrgRecMode;
    return 1;
  }
  // Location is settled before case, because the case step works on whatever code is then on top.
  // It checks the area height for itself.
  if (_rtWritingArea.bottom - _rtWritingArea.top > 15) ConfirmSymbolByLocation(ctx, result, ink);
  ConfirmUpperLowerCode(ctx, inkC, result, flag);
  return 0;
}

i32 VerifySquareNumber(InkC* inkC, RCRESULT* result) {
  if (result->nCand <= 0) return 1;
  const InkRect box = InkCBox(inkC);
  // Rows grow downwards, so a bottom above the middle means the upper half. In an area from 0 to
  // 100, a 2 ending at row 40 gives way to its superscript if that is in the list.
  const i32 mid = (_rtWritingArea.top + _rtWritingArea.bottom) / 2;
  i16 q = 0;
  // Written wholly in the upper half: the superscript.
  i32 k = GetIndexOfSquareNum(result->cand[0].code);
  if (k < 10 && box.bottom < mid && InCandsResult(result, _SquareNumTbl[k][1], &q)) SwapEntries(result, 0, q);
  // The opposite test cannot undo the first swap, since one box bottom is not on both sides of the
  // middle. Exactly at the middle nothing changes.
  k = GetIndexOfNumber(result->cand[0].code);
  if (k < 10 && box.bottom > mid && InCandsResult(result, _SquareNumTbl[k][0], &q)) SwapEntries(result, 0, q);
  return 1;
}

i32 CHAR_NumPostProcessing(RCCONTEXT* ctx, InkC* inkC, ZelInk*, RCRESULT* result) {
  if ((ctx->nRecMode & RM_DIGIT) && (ctx->nRecMode & RM_SYMBOL)) VerifySquareNumber(inkC, result);
  RemoveDupCands(result);
  return 0;
}

i32 CHAR_HanPostProcessing(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* result, InkC*) {
  const u32 m = ctx->nRecMode;
  if (!(m & RM_JASO_VOWEL) || !(m & RM_SYMBOL) || result->nCand <= 0) return 0;
  const u16 top = result->cand[0].code;
  i16 q = 0;
  if ((top != '_' && top != '-') || !InCandsResult(result, kHangulEu, &q)) return 0;
  // A dash wider than a third of the area is the vowel eu.
  const InkRect box = ZelInkBox(ink, ink->strokeStart[0], ink->strokeStart[1]);
  // Only the first stroke is measured. In an area 300 wide a dash must exceed 100. Just the codes
  // trade places, so the distances keep their order.
  if (3 * (box.right - box.left) > _rtWritingArea.right - _rtWritingArea.left) {
    result->cand[q].code = top;
    result->cand[0].code = kHangulEu;
  }
  return 0;
}

void RUNON_ChangeCodeByRecMode(const RCCONTEXT* ctx, RCRESULT* results, i32 n) {
  if (ctx == nullptr || results == nullptr || n < 1) return;
  const u32 cases = ctx->nRecMode & RM_LETTERS;
  // Acts only when one case is asked, and uses plain case conversion without the Turkish pairs of
  // ChangeCodeByRecogMode.
  if (cases != RM_UPPER && cases != RM_LOWER) return;
  for (i32 p = 0; p < n; ++p) {
    for (i32 i = 0; i < results[p].nCand && i < kMaxCands; ++i) {
      u16& c = results[p].cand[i].code;
      if (cases == RM_UPPER && IsLowerMode(c)) c = ToUpper(c);
      if (cases == RM_LOWER && IsUpperMode(c)) c = ToLower(c);
    }
  }
}

i32 RemoveMismatchCandidateInUserSet(const RCCONTEXT* ctx, RCRESULT* results, i32 n) {
  if (ctx == nullptr || results == nullptr || n < 1) return n;
  i32 p = 0;
  while (p < n) {
    // Judges a position by its top candidate alone. A user set must be present, since an empty one
    // matches nothing and would drop all positions.
    if (IsUserCharSet(results[p].cand[0].code)) {
      ++p;
      continue;
    }
    // Closes the gap and clears the stale last copy. p stays put because the next position has
    // moved into it: of three with a bad middle one, two remain.
    for (i32 k = p; k < n - 1; ++k) results[k] = results[k + 1];
    std::memset(&results[n - 1], 0, sizeof results[n - 1]);
    --n;
  }
  return n;
}
