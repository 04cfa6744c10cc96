/*
 * Recognises one character by matching its features against template tables and combining the
 * lists into one. zelRecognizeAlnum converts the ink into the shared _pcvtData and _pFet, matches
 * the alphanumeric templates, merges in the accented Latin, Vietnamese and Cyrillic lists that the
 * context asks for, and finishes with boxes, pairwise rules and order rules. Conversion and
 * features must come first, because every match reads them. Two of the lists are static, so calls
 * must not overlap.
 */
#include "driver/alnum_recog.h"

#include "core/features.h"
#include "core/model_table.h"
#include "core/template_match.h"
#include "disambig/accent.h"
#include "disambig/pairwise.h"
#include "disambig/viet_tone.h"

namespace {

constexpr u32 kCyrillicLangs = kEuroLang2Cyrillic;
constexpr u32 kExALang2 = 0x3FFC00;
constexpr u32 kExALang1 = 0x77962131;
constexpr u16 kArabicAlef = 0x0627;

RCRESULT s_exAList;
RCRESULT s_cyrList;

// Matches the features against the templates of one kind with the ink's
// stroke count.
void MatchKind(RCCONTEXT* ctx, i32 kind, u8 strokes, RCRESULT* out) {
  const ModelTable* t = GetModelTable(kind);
  const u8* table = nullptr;
  u32 offset = 0;
  u16 count = 0;
  GetCurModelInfo(kind, ctx, &table, &offset, &count, strokes);
  // A missing model or table turns into a count of 0 and a null template pointer, so the matcher
  // still runs but has nothing to compare.
  if (t == nullptr || table == nullptr) count = 0;
  newTestLetter(ctx, kind, _pFet, strokes, table == nullptr ? nullptr : table + offset, count, out,
                t != nullptr && t->wide ? 1 : 0);
}

void ClearList(RCRESULT* r) {
  r->nCand = 0;
  for (CandEntry& e : r->cand) e = CandEntry{kEmptyCode, kNoMatchDist, 0, InkRect{0, 0, 0, 0}};
}

// The Cyrillic letter of the other case, 0 when the two cases differ in shape
// enough not to be confused.
u16 CyrillicPartner(u16 c) {
  const auto in = [c](u16 lo, u16 hi) { return c >= lo && c <= hi; };
  // These capitals sit 0x50 below their small letters, so 0x0402 gives 0x0452. 0x0406 and 0x0408
  // are left out and fall through to 0.
  if (in(0x0402, 0x0405) || c == 0x0407 || in(0x0409, 0x040F)) return static_cast<u16>(c + 0x50);
  if (in(0x0452, 0x0455) || c == 0x0457 || in(0x0459, 0x045F)) return static_cast<u16>(c - 0x50);
  if (c == 0x0412 || c == 0x0413 || in(0x0416, 0x042F)) return static_cast<u16>(c + 0x20);
  if (c == 0x0432 || c == 0x0433 || in(0x0436, 0x044F)) return static_cast<u16>(c - 0x20);
  // Here an even code pairs with the odd one after it: 0x0490 gives 0x0491, and 0x0491 gives
  // 0x0490.
  if (in(0x0490, 0x04BF) || in(0x04D0, 0x04FF)) return static_cast<u16>((c & 1) ? c - 1 : c + 1);
  return 0;
}

// Distances stay in their slots, so a list sorted by distance remains sorted.
void SwapCodes(RCRESULT* r, i32 a, i32 b) {
  const u16 t = r->cand[a].code;
  r->cand[a].code = r->cand[b].code;
  r->cand[b].code = t;
}

}  // namespace

void CompleteCyrillicCase(const RCCONTEXT* ctx, RCRESULT* list) {
  const i32 want = ctx->nCand < kMaxCands ? ctx->nCand : kMaxCands;
  i32 i = 0;
  // A letter in the last used slot is not completed, so a list of one entry stays as it is.
  while (i < list->nCand - 1 && i < want - 1) {
    const u16 p = CyrillicPartner(list->cand[i].code);
    if (p == 0) {
      ++i;
      continue;
    }
    i32 j = i + 1;
    while (j < list->nCand && list->cand[j].code != p) ++j;
    i32 last;  // the slot the shifted run ends in
    // A partner further down moves up and the entries between shift down over its old slot:
    // 0x0416, 0x0430, 0x0436 becomes 0x0416, 0x0436, 0x0430. A missing partner lengthens the list
    // by one, or pushes out the last entry when the list is full.
    if (j < list->nCand) {
      last = j;
    } else {
      if (list->nCand < want) ++list->nCand;
      last = list->nCand - 1;
    }
    for (i32 k = last; k > i + 1; --k) list->cand[k] = list->cand[k - 1];
    // The partner takes over the distance and box of the entry that stood here before.
    list->cand[i + 1].code = p;
    i += 2;
  }
}

void ChangeOrderDevPriority(const RCCONTEXT* ctx, RCRESULT* result, i16 strokes) {
  if (ctx == nullptr || result == nullptr || result->nCand <= 0) return;
  const u32 m = ctx->nRecMode;
  const u16 top = result->cand[0].code;
  if ((m & RM_DIGIT) && (m & RM_LETTERS)) {
    // A one-stroke 5 is more often an s when letters are asked as well.
    if (strokes != 1 || top != '5') return;
    // A lone 5 has nothing to swap with, so its code is overwritten.
    if (result->nCand == 1) {
      result->cand[0].code = 's';
    } else if (result->cand[1].code == 'S' || result->cand[1].code == 's') {
      SwapCodes(result, 0, 1);
    }
    return;
  }
  if (!(m & RM_SYMBOL) || !(m & 0x284000)) return;
  if (strokes != 1) return;
  if (top != '1' && top != '|' && top != ',' && top != '\'' && top != ')' && top != '(') return;
  // No list reads Arabic: a lone candidate stays what it is, and the alef
  // comes first only where the templates listed it.
  for (i32 j = 1; j < result->nCand; ++j) {
    if (result->cand[j].code == kArabicAlef) {
      SwapCodes(result, 0, j);
      return;
    }
  }
}

i32 zelRecognizeAlnum(RCCONTEXT* ctx, InkC* ink, RCRESULT* result) {
  if (result == nullptr) return 0;
  ClearList(result);
  if (ctx == nullptr || ink == nullptr || _pcvtData == nullptr) return 0;
  if (!Ink2engData(ctx, ink, _pcvtData)) return 0;
  _pOrgInkData = ink;
  GetFeature(_pcvtData, _pFet);
  // A long flat stroke is no letter or digit.
  if (!(ctx->nRecMode & 0x2008200) && _pcvtData->box.w / _pcvtData->box.h > 5) return 0;
  if (ctx->nRecMode == 0) return 0;

  const u32 savedMode = ctx->nRecMode;
  const u32 savedLang1 = ctx->nEuroLang1;
  const u32 savedLang2 = ctx->nEuroLang2;
  // Latin letters do not compete with Cyrillic ones.
  const bool cyrillic = (ctx->nEuroLang2 & kCyrillicLangs) && (ctx->nRecMode & RM_LETTERS);
  if (cyrillic) {
    ctx->nEuroLang2 &= ~kCyrillicLangs;
    ctx->nRecMode &= ~RM_LETTERS;
  }
  const u8 strokes = _pcvtData->nStrokes;
  MatchKind(ctx, kKindAlnum, strokes, result);

  ctx->nEuroLang1 = savedLang1;
  // Read while the mode is still narrowed: on a Cyrillic request the letter bits are gone, so the
  // accented and Vietnamese matching is skipped.
  const bool letters = (ctx->nRecMode & RM_LETTERS) != 0;
  const bool vietnamese = (ctx->nEuroLang1 & kEuroLang1Vietnamese) != 0;
  u16 tone1 = 0;
  u16 tone2 = 0;
  if (((ctx->nEuroLang2 & kExALang2) || (ctx->nEuroLang1 & kExALang1)) && letters) {
    MatchKind(ctx, kKindLatinExA, strokes, &s_exAList);
    mergeZelResult(result, &s_exAList);
    if (vietnamese) {
      RCRESULT tones;
      ClearList(&tones);
      RecoIncludingToneMark(ctx, ink, _pcvtData, _pFet, &tones, &tone1, &tone2);
      mergeZelResult(result, &tones);
    }
  }
  // The Cyrillic match and the rules after it need the caller's full mode, and the return below
  // must leave it restored.
  ctx->nRecMode = savedMode;
  ctx->nEuroLang2 = savedLang2;

  if (cyrillic) {
    MatchKind(ctx, kKindCyrillic, strokes, &s_cyrList);
    CompleteCyrillicCase(ctx, &s_cyrList);
    mergeZelResult(result, &s_cyrList);
  }

  if (result->nCand > kMaxCands) return 0;
  SetBoundRect(result, _pcvtData);
  PairWiseRecognizer(result, ink, _pFet, ctx);
  ChangeOrderDevPriority(ctx, result, static_cast<i16>(ink->nStrokes));
  if ((ctx->nRecMode & RM_LETTERS) && vietnamese) {
    PairVietComp_Latin(ctx, _pFet, _pcvtData, result, tone1, tone2);
  }
  return (result->nCand > 0 && result->cand[0].code != kEmptyCode) ? 1 : 0;
}
