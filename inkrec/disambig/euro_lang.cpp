/*
 * Decides whether the languages picked by the two context masks write a letter, and drops from the
 * top-20 arrays the letters they do not. The code range picks a table, and the language bits of
 * the letter's row are tested against the masks. With languages selected, MatchingEuroLang passes
 * codes outside the ranges, while zelIsValidEuroAlpha refuses them apart from the Vietnamese
 * letters. The array filter relies on the lenient test, so digits and symbols stay in the list.
 */
#include "disambig/euro_lang.h"

#include "core/cand_list.h"
#include "core/char_class.h"

i32 _bAlnumWordRec = 0;

namespace {

constexpr i32 kTop = 20;
// Template flag of a template that serves both cases.
constexpr u16 kSharedCaseFlag = 0x80;
// Second-mask languages (ids 42..53) that do not write every basic Latin
// letter.
constexpr u32 kLang2RestrictsBasic = 0x003FFC00;

bool In(u16 c, u16 lo, u16 hi) { return c >= lo && c <= hi; }

bool Admits(const RCCONTEXT* ctx, const EuroCodeLang& row) {
  return (row.lang1 & ctx->nEuroLang1) != 0 || (row.lang2 & ctx->nEuroLang2) != 0;
}

const EuroCodeLang* FindLinear(const EuroCodeInfo& info, u16 code) {
  for (i32 i = 0; i < info.count; ++i) {
    if (info.rows[i].code == code) return &info.rows[i];
  }
  return nullptr;
}

// Bisection down to two neighbouring rows, then a direct look at both.
const EuroCodeLang* FindBisect(const EuroCodeInfo& info, u16 code) {
  if (info.count == 0) return nullptr;
  i32 lo = 0;
  i32 hi = info.count - 1;
  // While the gap exceeds one, mid lies strictly between lo and hi, so each pass shrinks the span.
  // With 52 rows it starts at 0 and 51, and mid is 25.
  while (hi - lo > 1) {
    const i32 mid = (lo + hi) / 2;
    const u16 at = info.rows[mid].code;
    if (code < at)
      hi = mid;
    else if (code > at)
      lo = mid;
    else
      return &info.rows[mid];
  }
  for (i32 i = lo; i <= hi; ++i) {
    if (info.rows[i].code == code) return &info.rows[i];
  }
  return nullptr;
}

}  // namespace

i32 FindEuroCodeRange(u16 code) {
  if (In(code, 'A', 'Z') || In(code, 'a', 'z')) return kEuroBasicLatin;
  if (In(code, 0x00C0, 0x00FF)) return kEuroLatin1;
  if (In(code, 0x0100, 0x01B0)) return kEuroLatinExA;
  if (In(code, 0x0401, 0x04E9)) return kEuroCyrillic;
  return kEuroOther;
}

i32 MatchingEuroLang(const RCCONTEXT* ctx, u16 code) {
  // With no language selected, European letters fail and everything else passes.
  if (ctx->nEuroLang1 == 0 && ctx->nEuroLang2 == 0) return IsEuropeanAlphabet(code) ? 0 : 1;
  const i32 r = FindEuroCodeRange(code);
  if (r == kEuroOther) return 1;
  const EuroCodeLang* row = FindLinear(_stEuroCodeInfo[r], code);
  return row != nullptr && Admits(ctx, *row) ? 1 : 0;
}

i32 zelIsValidEuroAlpha(const RCCONTEXT* ctx, u16 code, i32 /*inWord*/) {
  if (code == 0 || code == kEmptyCode) return 0;
  if ((ctx->nEuroLang1 & kEuroLang1Vietnamese) != 0 && (code == 0x0169 || In(code, 0x1ECD, 0x1EF1))) {
    return 1;
  }
  const i32 r = FindEuroCodeRange(code);
  if (r == kEuroOther) return 0;
  if (r == kEuroBasicLatin && (ctx->nEuroLang2 & kLang2RestrictsBasic) == 0) return 1;
  const EuroCodeLang* row = FindBisect(_stEuroCodeInfo[r], code);
  return row != nullptr && Admits(ctx, *row) ? 1 : 0;
}

void EuroCharFilteringByLang(const RCCONTEXT* ctx, u16* codes, u16* distances, u16* flags) {
  i32 i = 0;
  while (i < kTop && codes[i] != 0 && codes[i] != kEmptyCode) {
    const u16 code = codes[i];
    if (MatchingEuroLang(ctx, code)) {
      ++i;
      continue;
    }
    if (flags[i] & kSharedCaseFlag) {
      u16 other = 0;
      if (IsUpperMode(code))
        other = ToLower(code);
      else if (IsLowerMode(code))
        other = ToUpper(code);
      // The replacement code must pass the same test, or the entry is dropped like the others.
      if (other != 0 && MatchingEuroLang(ctx, other)) {
        codes[i] = other;
        ++i;
        continue;
      }
    }
    // Closing the gap brings an untested entry to place i, so i does not advance. The zero written
    // to the last slot keeps the list terminated.
    for (i32 j = i; j < kTop - 1; ++j) {
      codes[j] = codes[j + 1];
      distances[j] = distances[j + 1];
      flags[j] = flags[j + 1];
    }
    codes[kTop - 1] = 0;
    distances[kTop - 1] = kNoMatchDist;
    flags[kTop - 1] = 0;
  }
}
