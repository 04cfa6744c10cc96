/*
 * Runs the recognisers for one character or a written line and shapes their lists into the answer
 * handed out. Both entry points copy the caller's ink into s_workInk, check it, close its stroke
 * table and pick recognisers by the class bits of the mode. One character passes the gesture, dot,
 * Latin, kana and Hangul steps in that order, the last three merging into one result; a line is
 * answered by a gesture or by one line recogniser. The steps share engine state such as
 * _nOrgRecMode, _udInkC and _pcvtData, so calls must not overlap.
 */
#include "driver/zel_entry.h"

#include <cstring>

#include "core/area_unit.h"
#include "core/char_class.h"
#include "core/char_post.h"
#include "core/crange.h"
#include "core/engine_state.h"
#include "core/features.h"
#include "core/geometry.h"
#include "core/gesture.h"
#include "core/ink_tests.h"
#include "core/resample.h"
#include "core/user_sets.h"
#include "driver/alnum_recog.h"
#include "driver/entry_answers.h"
#include "driver/mix_similar.h"
#include "hangul/hangul_recog.h"
#include "kana/kana_recog.h"
#include "word/bar_case.h"
#include "word/word_recog.h"

RCRESULT _udHanResult;

namespace {

constexpr i32 kMaxInkStrokes = 99;
constexpr u32 kLatinClasses = 0x3C0;
constexpr u32 kLettersDigits = 0x1C0;
constexpr u32 kHangulSyllables = 0x30;
constexpr u32 kHangulAny = 0x10000031;
constexpr u32 kJasoClasses = 0x10000001;
constexpr u32 kKanaClasses = 0x84000000;
constexpr u32 kMixedGroup = 0x3F8;
constexpr u32 kGestureOption = 0x20000;
constexpr u32 kNoDotOptions = 0x110000;
constexpr u32 kDigitNoDotOptions = 0x284000;
constexpr u32 kDotClasses = 0x28C3C0;
constexpr u32 kLang23 = 1u << 22;
constexpr u32 kLang22 = 1u << 21;

// The engine's own copy of the ink: the stroke table is closed here, never
// in the caller's record.
ZelInk s_workInk;

// The counts are copied as given while the data stops at the limits: ink with 120 strokes copies
// 100 table entries and keeps the count 120, which InkCountsValid then refuses.
void CopyInk(const ZelInk* in, ZelInk* out) {
  out->nStrokes = in->nStrokes;
  out->nPoints = in->nPoints;
  const i32 s = in->nStrokes < kMaxInkStrokes ? in->nStrokes : kMaxInkStrokes;
  std::memcpy(out->strokeStart, in->strokeStart, sizeof(u16) * static_cast<size_t>(s + 1));
  const i32 p = in->nPoints < kZelMaxPoints ? in->nPoints : kZelMaxPoints;
  std::memcpy(out->points, in->points, sizeof(ZelPoint) * static_cast<size_t>(p));
}

bool InkCountsValid(const ZelInk* ink) {
  return ink->nStrokes >= 1 && ink->nPoints >= 1 && ink->nStrokes <= kMaxInkStrokes && ink->nPoints <= kZelMaxPoints;
}

// Stroke 0 starts at point 0 and the last stroke runs to the last point.
// A table that runs backwards or past the points is refused: the converters
// index points by it.
bool CloseStrokeTable(ZelInk* ink) {
  const i32 n = ink->nStrokes;
  ink->strokeStart[0] = 0;
  // A missing end entry is filled in only if the last stroke starts before the end: two strokes,
  // 10 points and the table 0, 4, 0 give 0, 4, 10. Equal neighbours pass the check below, so a
  // stroke may be empty.
  if (ink->strokeStart[n] != ink->nPoints) {
    if (ink->strokeStart[n - 1] >= ink->nPoints) return false;
    ink->strokeStart[n] = ink->nPoints;
  }
  for (i32 k = 0; k < n; ++k) {
    if (ink->strokeStart[k] > ink->strokeStart[k + 1]) return false;
  }
  return true;
}

bool IsMixedRequest(u32 m) {
  if ((m & 0xC0) && (m & 0x2000300)) return true;
  if ((m & 0x20003C0) && (m & kHangulAny)) return true;
  if ((m & RM_DIGIT) && (m & 0x2000200)) return true;
  return (m & kKanaClasses) && (m & 0x100003F1);
}

// Sets the nMixMode bit of every class present; returns the class bits.
u32 MarkMixedClasses(RCCONTEXT* ctx) {
  static constexpr u32 kMap[][2] = {
      {RM_UPPER, 0x10},  {RM_LOWER, 0x8},      {RM_DIGIT, 0x20},     {RM_EXTSYMBOL, 0x40},
      {RM_SYMBOL, 0x80}, {RM_HIRAGANA, 0x100}, {RM_KATAKANA, 0x200},
  };
  u32 classes = 0;
  for (const auto& row : kMap) {
    if (ctx->nRecMode & row[0]) {
      ctx->nMixMode |= row[1];
      classes |= row[0];
    }
  }
  // A class without a row is neither marked nor returned, so SetMixedMode leaves its bit in
  // nRecMode.
  return classes;
}

// Only one case asked: the other is added so that templates of both cases
// are read.
u32 WithBothCases(u32 m) {
  const u32 cases = m & RM_LETTERS;
  return (cases == RM_UPPER || cases == RM_LOWER) ? (m | RM_LETTERS) : m;
}

void SetSingle(RCRESULT* r, u16 code, u16 distance) {
  std::memset(r, 0, sizeof *r);
  r->nCand = 1;
  r->cand[0].code = code;
  r->cand[0].distance = distance;
}

// Every return of the one-character entry leaves the mode word as it began.
struct ModeRestore {
  RCCONTEXT* ctx;
  ~ModeRestore() { ctx->nRecMode = _nOrgRecMode; }
};

void LatinStep(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* result, bool* tookDot) {
  // Cleared in ctx itself, so the kana step sees the reduced mode too; HangulSteps builds its mode
  // afresh from _nOrgRecMode.
  ctx->nRecMode &= ~(RM_HANGUL_KSC | RM_HANGUL_ALL);
  // Case is widened only in this copy, so the post-processing below still sees the case that was
  // asked.
  RCCONTEXT local = *ctx;
  local.nRecMode = WithBothCases(local.nRecMode);
  RCRESULT list;
  list.nCand = 0;
  // A recogniser that finds nothing contributes no list.
  if (zelRecognizeAlnum(&local, &_udInkC, &list)) {
    CRANGE_ConvertAlnumDistance(&list, ink->nStrokes);
    mergeZelResult(result, &list);
  }
  u16 flag = 0;
  // A 1 here ends the whole recognition: the number rules and the kana and Hangul steps are
  // skipped.
  if (CHAR_EngPostProcessing(ctx, ink, result, nullptr, &_udInkC, &flag) == 1) {
    *tookDot = true;
    return;
  }
  CHAR_NumPostProcessing(ctx, &_udInkC, ink, result);
}

void KanaStep(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* result) {
  RCRESULT list;
  std::memset(&list, 0, sizeof list);
  InkRect box = InkCBox(&_udInkC);
  if (zelRecognizeKana(ctx, &_udInkC, &list, _pcvtData) == 1) {
    CRANGE_ConvertKanaDistance(&list, ink->nStrokes);
    mergeZelResult(result, &list);
  }
  // The size and place rules work on the merged result, and run even when the kana recogniser
  // found nothing.
  zelInsertSmallKanaBySize(result, &box, &_rtWritingArea, static_cast<u32>(_sizeRate));
  zelPostKanaByLocation(ctx, result, &box, &_rtWritingArea);
}

void HangulSteps(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* result) {
  if (_nOrgRecMode & kHangulSyllables) {
    // Each half starts from the saved mode and switches off the classes of the other half.
    ctx->nRecMode = _nOrgRecMode & ~kJasoClasses;
    if (zelRecognizeHangul(ctx, &_udInkC, &_udHanResult, nullptr) == 1) {
      mergeZelResult(result, &_udHanResult);
      // These rules compare syllables with letters, so they need the list in which both are
      // already merged.
      SimiarMixPairwise(ctx, &_udInkC, result);
    }
    CHAR_HanPostProcessing(ctx, ink, result, nullptr);
  }
  if (_nOrgRecMode & kJasoClasses) {
    ctx->nRecMode = _nOrgRecMode & ~kHangulSyllables;
    if (zelRecognizeHangulJasoIn(ctx, ink, 0, ink->nStrokes, &_udInkC, &_udHanResult) == 1) {
      CRANGE_ConvertDistance(&_udHanResult, 0);
      mergeZelResult(result, &_udHanResult);
      CHAR_HanPostProcessing(ctx, ink, result, nullptr);
    }
  }
}

}  // namespace

i32 CHAR_InitVar(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* result, InkC* inkC) {
  if (ctx == nullptr || result == nullptr || ink == nullptr || inkC == nullptr) return 0;
  if ((ctx->nRecMode & RM_HANGUL_ALL) && (ctx->nRecMode & 0xC)) ctx->nRecMode |= RM_UNICODE;
  // Must be set before the returns below, because zelRecognizeOneChar restores the mode from it
  // when set-up fails. It is taken after RM_UNICODE may have been added, so the restored mode
  // carries that bit as well.
  _nOrgRecMode = ctx->nRecMode;
  // Comes before CloseStrokeTable, which uses the stroke count as an index.
  if (!InkCountsValid(ink)) return 0;
  ClampCandCount(ctx);
  if (!CloseStrokeTable(ink)) return 0;
  result->nCand = 0;
  // Language id 23 is read as id 22.
  if (ctx->nEuroLang1 & kLang23) ctx->nEuroLang1 = (ctx->nEuroLang1 & ~kLang23) | kLang22;
  _pcvtData = &_cvtData;
  return Ink2InkC(inkC, ink);
}

i32 SetMixedMode(RCCONTEXT* ctx) {
  if (ctx == nullptr || !IsMixedRequest(ctx->nRecMode)) return 0;
  ctx->nRecMode &= ~MarkMixedClasses(ctx);
  return 1;
}

i32 SetOneCharMixedMode(RCCONTEXT* ctx) {
  if (ctx == nullptr || !IsMixedRequest(ctx->nRecMode)) return 0;
  MarkMixedClasses(ctx);
  return 1;
}

i32 zelRecognizeOneChar(RCCONTEXT* ctx, const ZelInk* ink, RCRESULT* result) {
  if (ctx == nullptr || ink == nullptr || result == nullptr) return 0;
  ZelInk* z = &s_workInk;
  CopyInk(ink, z);
  const WritingSizeScope size(z, false);
  if (!CHAR_InitVar(ctx, z, result, &_udInkC)) {
    ctx->nRecMode = _nOrgRecMode;
    return 0;
  }
  // Set up only now because _nOrgRecMode belongs to this call once CHAR_InitVar has run; the
  // failed path above restores by hand.
  ModeRestore restore{ctx};
  const i32 dot = IsDotSize(&_udInkC, kDotSpan);

  if (ctx->nRecMode & RM_GESTURE) {
    if (IsTooShort(&_udInkC, ctx)) ctx->nRecMode &= ~RM_GESTURE;
    if (ctx->nRecMode & RM_GESTURE) {
      const u16 g = zelRecognizeGesture(ctx, &_udInkC);
      if (g != 0) {
        SetSingle(result, g, 0);
        return 1;
      }
      // No gesture was found, so both bits go and the ink is read as text with the classes that
      // remain.
      ctx->nRecMode &= ~(RM_GESTURE | kGestureOption);
    }
  }

  const u32 m = ctx->nRecMode;
  const bool dotTest = !(m & kNoDotOptions) && !((m & kDigitNoDotOptions) && (m & RM_DIGIT)) && (m & kDotClasses);
  if (dotTest && dot) {
    if (_nUserCharSet != 0 && !IsUserCharSet(kDotCode)) return 1;
    SetSingle(result, kDotCode, 99);
    ConfirmSymbolByLocation(ctx, result, z);
    CRANGE_ConvertAlnumDistance(result, 1);
    return 1;
  }

  // A request for gestures alone ends here, with an empty list, when no gesture was found.
  if (ctx->nRecMode == 0 && ctx->reserved1 == 0) return 0;
  // Uses the variant that leaves nRecMode alone, since the class tests below still read it.
  SetOneCharMixedMode(ctx);

  if (ctx->nRecMode & kLatinClasses) {
    bool tookDot = false;
    LatinStep(ctx, z, result, &tookDot);
    if (tookDot) return 1;
  }
  if (ctx->nRecMode & kKanaClasses) KanaStep(ctx, z, result);
  // Ink of dot size is kept from the Hangul recognisers even where the dot answer above was not
  // allowed.
  if (!dot && (_nOrgRecMode & kHangulAny)) HangulSteps(ctx, z, result);
  // Done after the last merge and before the count is tested, so a list made up of empty slots
  // alone returns 0.
  KeepCharReadings(result);

  if (_nOrgRecMode & RM_UNICODE) {
    for (i32 i = 0; i < result->nCand && i < kMaxCands; ++i) {
      const u16 c = result->cand[i].code;
      // The table starts at 0x80, so code 0x85 reads its entry 5.
      if (c >= 0x80 && c <= 0x9F) result->cand[i].code = _latin1Symbol[c - 0x80];
    }
  }
  return result->nCand > 0 ? 1 : 0;
}

namespace {

i32 LatinWords(RCCONTEXT* ctx, RCCONTEXT* local, ZelInk* z, RCRESULT* results, i32 p) {
  const u32 request = local->nRecMode;
  // zelRecognizeSentence does not call CHAR_InitVar, so the saved mode is set here, to the request
  // before the second case is added.
  _nOrgRecMode = request;
  local->nRecMode = WithBothCases(request);
  i32 n;
  if (((local->nRecMode & kLettersDigits) && !(local->nRecMode & 0x2000220)) || (local->nMixMode & 0x4)) {
    n = ARUNON_WordRecognition(local, ctx, z, results, static_cast<i16>(p), zelRecognizeAlnumSup);
  } else {
    // Symbols alone: the run-on recogniser follows as many paths as the
    // count it reads; it reads 20, as the second one does.
    const WeighEveryCandidate every(local);
    n = RUNON_WordRecognition(local, z, results, p, zelRecognizeAlnumSup);
  }
  // A single position means the ink was read as one character, so the one-character rules are
  // applied to the whole ink. The mode of ctx is saved around them, so a change they make does not
  // reach the caller.
  if (n == 1) {
    _pcvtData = &_cvtData;
    if (Ink2InkC(&_udInkC, z)) {
      const u32 mode = ctx->nRecMode;
      u16 flag = 0;
      CHAR_EngPostProcessing(ctx, z, &results[0], nullptr, &_udInkC, &flag);
      CHAR_NumPostProcessing(ctx, &_udInkC, z, &results[0]);
      ctx->nRecMode = mode;
    }
  }
  // The asked case must be back before the codes are adjusted by mode, or the added case would
  // count as requested.
  local->nRecMode = request;
  RUNON_ChangeCodeByRecMode(local, results, n);
  if (_nUserCharSet != 0) n = RemoveMismatchCandidateInUserSet(local, results, n);
  return n;
}

}  // namespace

i32 zelRecognizeSentence(RCCONTEXT* ctx, const ZelInk* ink, RCRESULT* results, i32 maxPos) {
  if (maxPos < 1 || ctx == nullptr || ink == nullptr || results == nullptr) return 0;
  if (!InkCountsValid(ink)) return 0;
  ClampCandCount(ctx);
  ZelInk* z = &s_workInk;
  CopyInk(ink, z);
  if (!CloseStrokeTable(z)) return 0;
  const WritingSizeScope size(z, true);
  // Classes are moved and cleared in this copy, so the caller's mode fields stay untouched by it.
  RCCONTEXT local = *ctx;
  SetMixedMode(&local);

  if (local.nRecMode & RM_GESTURE) {
    _pcvtData = &_cvtData;
    // A stroke too short for a gesture is read by the word recognisers, as
    // the one-character entry does.
    if (Ink2InkC(&_udInkC, z) && !IsTooShort(&_udInkC, &local)) {
      const u16 g = zelRecognizeGesture(&local, &_udInkC);
      if (g != 0) {
        SetSingle(&results[0], g, 0);
        ctx->nCand = local.nCand;
        return 1;
      }
    }
    local.nRecMode &= ~(RM_GESTURE | kGestureOption);
  }

  const i32 p = maxPos < kMaxCands ? maxPos : kMaxCands;
  i32 n;
  if (local.nRecMode & kLatinClasses) {
    n = LatinWords(ctx, &local, z, results, p);
  } else if (!(local.nRecMode & kKanaClasses)) {
    // kMixedGroup is the sum of the seven bits MarkMixedClasses can set, so a request whose
    // classes were moved out of nRecMode is caught here.
    if (local.nMixMode & kMixedGroup) {
      // Every candidate string is composed, whatever the count asked: the
      // bar rule reads the other bar where it stands, and the caller takes
      // the first strings, so the first answer is the same for every count.
      {
        const WeighEveryCandidate every(&local);
        n = MIXRUNON_Recognize(&local, z, results, p, zelRecognizeAlnum);
      }
      WORD_BarCaseByWord(ctx->nRecMode, results, n < p ? n : p, kMaxCands);
      RUNON_ChangeCodeByRecMode(ctx, results, n < p ? n : p);
    } else {
      n = zelRecognizeSentenceIn(&local, z, results, p);
    }
  } else {
    n = zelRecognizeSentenceKana(&local, z, results, p < 10 ? p : 10);
  }
  // The candidate count goes back to the caller even when nothing was read.
  ctx->nCand = local.nCand;
  if (n <= 0) return 0;
  // n can be larger than p, the number of positions the recogniser was given, so only the smaller
  // one is used on results.
  const i32 positions = n < p ? n : p;
  // Returns the number of positions, not of strings; it is 0 when no string is left.
  return KeepLineReadings(results, positions) > 0 ? positions : 0;
}

i32 zelRecognizeAlnumSup(RCCONTEXT* ctx, InkC* inkC, RCRESULT* result) {
  if (result == nullptr) return 0;
  // The return value is dropped on purpose of the count test below: a list whose first slot is
  // empty still goes on to the word recognisers if it has entries, and KeepLineReadings removes
  // strings with empty slots at the end.
  zelRecognizeAlnum(ctx, inkC, result);
  return result->nCand > 0 ? 1 : 0;
}

i32 zelSetRamBuff(void*, i32) { return 1; }
