// Upper or lower case of a letter decided by its size in the writing area
// and by the case the application asked for.
#include "core/case_confirm.h"
#include "core/char_class.h"
#include "core/engine_state.h"
#include "core/int_math.h"
#include "core/symbol_location.h"
#include "core/user_sets.h"
#include "disambig/euro_lang.h"
#include "disambig/viet_tone.h"

namespace {

constexpr u32 kLangTurkish = 1u << 28;
constexpr u16 kDottedCapitalI = 0x0130;
constexpr u16 kDotlessI = 0x0131;

// True for exactly one of the two case bits. Both bits, or neither, leave the case open, and
// ConfirmUpperLowerCode then offers a capital beside the small letter.
bool OneCaseAsked(u32 m) {
  const u32 cases = m & RM_LETTERS;
  return cases == RM_UPPER || cases == RM_LOWER;
}

// Letters whose capital is the small letter written larger.
bool SizeDecidesCase(u16 c) {
  // Lists small letters of ASCII and Latin-1 only, each with its capital 32 codes lower.
  // ConfirmUpperLowerCode computes the capital as c - 32 on that ground, so a letter from another
  // block cannot simply be added here.
  switch (c) {
    case 0x63:
    case 0x6F:
    case 0x73:
    case 0x75:
    case 0x76:
    case 0x77:
    case 0x7A:
    case 0xE7:
    case 0xED: return true;
    default: return (c >= 0xF2 && c <= 0xF6) || (c >= 0xF9 && c <= 0xFD);
  }
}

// The templates are read in both cases; a letter turned to the requested
// case must still belong to a user set that covers its class.
bool OutsideUserSet(const RCCONTEXT* ctx, u16 c) {
  if (_nUserCharSet == 0) return false;
  // A class absent from the user set stays unrestricted. With the set {A, B}, C is outside because
  // capitals are covered, while 5 passes because no digit is listed.
  return IsUserSetMode(GetUserSetMode(0, ctx), c, ctx) && !IsUserCharSet(c);
}

i32 AreaHeight() { return _rtWritingArea.bottom + 1 - _rtWritingArea.top; }

}  // namespace

i32 zelIsUpperSize(u16 code, InkRect area, InkRect box, i16 rate) {
  const i32 boxH = box.bottom + 1 - box.top;
  const i32 areaH = area.bottom + 1 - area.top;
  bool up;
  // The rate is a percentage of the area height: a box of 60 rows in an area of 100 is upper at
  // rate 50, since 6000 >= 5000. From 328 rows on, both sides are scaled down by ten and rate / 10
  // truncates, so 55 then counts as 50.
  if (boxH < 328) {
    up = 100 * boxH >= rate * areaH;
  } else {
    up = 10 * boxH >= (rate / 10) * areaH;
  }
  // The small thorn is the taller form.
  if (code == 0xFE || code == 0xDE) up = !up;
  return up ? 1 : 0;
}

i32 HasSameShapeUpper(u16 code) {
  // Folding first lets either case of a letter be passed. This set differs from SizeDecidesCase: p
  // and x can be swapped by size but are not offered as a pair, and 0xED and 0xFD are the reverse.
  const u16 c = ToLower(code);
  switch (c) {
    case 'c':
    case 'o':
    case 'p':
    case 's':
    case 'u':
    case 'v':
    case 'w':
    case 'x':
    case 'z':
    case 0xE7:
    case 0xF8:
    case 0xFE:
    case 0x0107:
    case 0x010D:
    case 0x0151:
    case 0x015B:
    case 0x015F:
    case 0x0161:
    case 0x0169:
    case 0x016B:
    case 0x016F:
    case 0x0171:
    case 0x0173:
    case 0x017A:
    case 0x017C:
    case 0x017E:
    case 0x01A1:
    case 0x01B0:
    case 0x0432:
    case 0x0454:
    case 0x0455:
    case 0x0459:
    case 0x045A:
    case 0x045C:
    case 0x045E:
    case 0x045F:
    case 0x0491:
    case 0x049B:
    case 0x04A3:
    case 0x04AF:
    case 0x04B1:
    case 0x04BB:
    case 0x04D9:
    case 0x04E9: return 1;
    default: break;
  }
  if ((c >= 0xF2 && c <= 0xF6) || (c >= 0xF9 && c <= 0xFC)) return 1;
  if ((c >= 0x0436 && c <= 0x0441) || (c >= 0x0443 && c <= 0x044F)) return 1;
  return (c >= 0x1ECD && c <= 0x1EF1) ? 1 : 0;
}

void ChangeCodeByRecogMode(RCRESULT* result, const RCCONTEXT* ctx) {
  const u32 m = ctx->nRecMode;
  if ((m & 0x2C0) == RM_SYMBOL) return;
  const bool turkish = (ctx->nEuroLang1 & kLangTurkish) != 0;
  for (i32 i = 0; i < result->nCand && i < kMaxCands; ++i) {
    u16& c = result->cand[i].code;
    // Only the upper bit is tested, so a mode with both bits would raise the whole list.
    // ConfirmUpperLowerCode therefore checks OneCaseAsked before it calls this. Codes change in
    // place; distances and order stay.
    if (!(m & RM_UPPER)) {
      if (IsUpperMode(c)) c = ToLower(c);
    } else if (IsLowerMode(c)) {
      if (turkish && c == 'i')
        c = kDottedCapitalI;
      else if (turkish && c == kDotlessI)
        c = 'I';
      else
        c = ToUpper(c);
    }
  }
}

void ConfirmCharBySize(RCCONTEXT* ctx, InkC* inkC, RCRESULT* result) {
  if (AreaHeight() <= 14 || _sizeRate < 0 || _sizeRate > 100) return;
  if (result->nCand <= 0) return;
  const i16 rate = static_cast<i16>(_sizeRate);
  const u16 code = result->cand[0].code;
  // Uses the mode first asked for, not ctx->nRecMode. When a single case was asked without
  // symbols, size is not consulted here.
  const bool bothOrSymbols = (_nOrgRecMode & RM_LETTERS) == RM_LETTERS || (_nOrgRecMode & RM_SYMBOL);
  if (bothOrSymbols && HasSameShapeUpper(ToLower(code))) {
    const bool up = zelIsUpperSize(code, _rtWritingArea, InkCBox(inkC), rate) != 0;
    u16 n = 0;
    if (up && IsLowerMode(code))
      n = ToUpper(code);
    else if (!up && IsUpperMode(code))
      n = ToLower(code);
    // n stays 0 when size and case already agree, so the list is left alone. A new case must also
    // be valid for the active languages before it goes to the front.
    if (n != 0 && zelIsValidEuroAlpha(ctx, n, _bAlnumWordRec)) MakeFirstCand(result, n, ctx->nCand);
  }
  // Language id 29 writes a dotless i; its bar is told from l by height.
  const u16 top = result->cand[0].code;
  // The top code is read again because the step above may have replaced it. A tall bar becomes l,
  // a short one U+0131.
  if (result->nCand > 0 && (ctx->nEuroLang1 & kLangTurkish) && (ctx->nRecMode & RM_LOWER) &&
      (top == 'l' || top == kDotlessI)) {
    const bool up = zelIsUpperSize(top, _rtWritingArea, InkCBox(inkC), rate) != 0;
    MakeFirstCand(result, up ? u16{'l'} : kDotlessI, ctx->nCand);
  }
}

void ConfirmUpperLowerCode(RCCONTEXT* ctx, InkC* inkC, RCRESULT* result, u16* flag) {
  ConfirmCharBySize(ctx, inkC, result);
  if (result->nCand <= 0) {
    if (flag != nullptr) *flag = 0;
    return;
  }
  // Runs after the size check, so the requested case has the last word. Folding can turn c and C
  // into the same code, hence the duplicate removal at the end of this branch.
  if (OneCaseAsked(_nOrgRecMode)) {
    ChangeCodeByRecogMode(result, ctx);
    const bool vietnamese = (ctx->nEuroLang1 & kEuroLang1Vietnamese) != 0;
    i32 examined = 0;
    i32 i = 0;
    // The index moves on only past an entry that stays, while the separate counter limits the work
    // to ctx->nCand entries even when some are removed.
    while (examined < ctx->nCand && i < result->nCand) {
      ++examined;
      const u16 c = result->cand[i].code;
      if (!MatchingEuroLang(ctx, c) && !(vietnamese && IsVietCompCode(c))) {
        RemoveOneCand(result, static_cast<i16>(i));
      } else {
        ++i;
      }
    }
    // Walking from the end keeps the indices still to be visited valid after a removal.
    for (i32 k = result->nCand - 1; k >= 0; --k) {
      if (OutsideUserSet(ctx, result->cand[k].code)) RemoveOneCand(result, static_cast<i16>(k));
    }
    RemoveDupCands(result);
    RemoveDupCands(result);
    return;
  }
  // Both cases or neither: a letter whose capital looks the same also offers
  // the capital at its own distance.
  const u16 c = result->cand[0].code;
  if (!SizeDecidesCase(c) || !zelIsValidEuroAlpha(ctx, ToUpper(c), _bAlnumWordRec)) {
    RemoveDupCands(result);
    return;
  }
  const u16 capital = static_cast<u16>(c - 32);
  const i32 n = result->nCand;
  // Looks for the capital below the top entry, then moves the entries between up to close its old
  // slot and free slot 1. The list c, e, C, o has q = 2 and becomes c, C, e, o.
  i32 q = 1;
  while (q < n && result->cand[q].code != capital) ++q;
  const bool found = q < n;
  if (q == kMaxCands) q = kMaxCands - 1;
  for (i32 k = q; k >= 2; --k) result->cand[k] = result->cand[k - 1];
  result->cand[1].code = capital;
  result->cand[1].distance = result->cand[0].distance;
  // Without an old entry the list grows by one: c, e, o becomes c, C, e, o. A full list keeps its
  // length and loses its last entry.
  if (!found && n <= kMaxCands - 1) result->nCand = static_cast<i16>(n + 1);
  RemoveDupCands(result);
}
