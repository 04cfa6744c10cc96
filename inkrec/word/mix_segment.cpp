/*
 * Reads one run of blocks as a single character and leaves a ranked candidate list. A tiny lone
 * stroke is answered at once as a dot or small mark. Otherwise the ink is converted to InkC and
 * offered in turn to the alphanumeric, kana, syllable and jaso recognisers that the mode and the
 * shape allow. Their readings go through a scratch list, are corrected there and are merged into
 * one result, over which a pairwise pass runs last. A correction meant for one kind of reading has
 * to come before other kinds are merged in.
 */
#include <cstring>
#include <initializer_list>

#include "core/char_class.h"
#include "core/crange.h"
#include "core/resample.h"
#include "hangul/hangul_recog.h"
#include "hangul/jung_cand_info.h"
#include "kana/kana_recog.h"
#include "word/mix_pair.h"
#include "word/mixed.h"

namespace {

constexpr u32 kKana = RM_HIRAGANA | RM_KATAKANA;
constexpr u32 kJaso = RM_JASO_CONSONANT | RM_JASO_VOWEL;
constexpr u32 kSyllables = RM_HANGUL_ALL | RM_HANGUL_KSC;
// AlnumPass clears these bits before it sets its own, so no class of the caller's mode leaks into
// a pass.
constexpr u32 kAlnumClasses = 0x20003C0;
constexpr u16 kGrave = 0x60;

// The 0 ends each list; InList has no length to go by.
constexpr u16 kCommaLookalikes[] = {0x2F, 0x29, 0x7D, 0x3E, 0x27, 0x60, 0x5C, 0};
constexpr u16 kGraveLookalikes[] = {0x5C, 0};
constexpr u16 kApostropheLookalikes[] = {0x2F, 0x29, 0x28, 0x7B, 0x7D, 0x3C, 0x3E, 0x2C, 0};

bool InList(const u16* list, u16 code) {
  for (; *list != 0; ++list) {
    if (*list == code) return true;
  }
  return false;
}

void Clear(RCRESULT* r) { std::memset(r, 0, sizeof *r); }

// One pass of the template recogniser with other class bits.
void AlnumPass(const RCCONTEXT* rc, u32 classes, InkC* inkc, RCRESULT* scratch, AlnumReader read) {
  // Works on a copy, so the caller's mode survives the pass.
  RCCONTEXT copy = *rc;
  copy.nRecMode = (copy.nRecMode & ~kAlnumClasses) | classes;
  Clear(scratch);
  // A failed read counts as no candidates, whatever the reader left in scratch.
  if (!read(&copy, inkc, scratch)) scratch->nCand = 0;
}

bool IsZeroLike(u16 c) { return c == '0' || c == 'O' || c == 'o'; }

// The first zero-like reading lends its distance to the later ones.
void ShareZeroDistance(RCRESULT* r) {
  i32 first = -1;
  for (i32 i = 0; i < r->nCand && first < 0; ++i) {
    if (IsZeroLike(r->cand[i].code)) first = i;
  }
  if (first < 0) return;
  bool changed = false;
  // For each code only its first entry after the leading one is changed. With 0 at 100, l at 120
  // and O at 150, O drops to 100 and the list is sorted again.
  for (u16 code : {u16{'0'}, u16{'O'}, u16{'o'}}) {
    for (i32 i = first + 1; i < r->nCand; ++i) {
      if (r->cand[i].code != code) continue;
      if (r->cand[i].distance != r->cand[first].distance) changed = true;
      r->cand[i].distance = r->cand[first].distance;
      break;
    }
  }
  if (changed) zelSortCandidate(r->cand, r->nCand);
}

void ReadSymbols(const RCCONTEXT* rc, InkC* inkc, RCRESULT* scratch, i32 size) {
  if (size <= 7 || scratch->nCand < 1) return;
  const i32 h = SpanHeight(scratch->cand[0].box);
  // A double quote as tall as half a character is no quote.
  if (size < 2 * h) {
    for (i32 i = 0; i < scratch->nCand; ++i) {
      if (scratch->cand[i].code == 0x22) scratch->cand[i].distance = static_cast<u16>(scratch->cand[i].distance + 400);
    }
  }
  // Only a single stroke at most two thirds of the character size high qualifies: at size 60, a
  // height of 40 passes and 41 does not.
  if (inkc->nStrokes == 1 && 3 * h <= 2 * size) {
    MIXMAIN_AddLookalikeSymbol(rc, scratch, ',', kCommaLookalikes);
    MIXMAIN_AddLookalikeSymbol(rc, scratch, kGrave, kGraveLookalikes);
    MIXMAIN_AddLookalikeSymbol(rc, scratch, '\'', kApostropheLookalikes);
  }
  // Raised quotes may still be out of order here, since the look-alike calls sort only when they
  // change something.
  zelSortCandidate(scratch->cand, scratch->nCand);
}

// Syllable readings of a one-stroke run against digits, and of a wide run.
void PenaliseSyllables(const RCCONTEXT& copy, const InkC* inkc, RCRESULT* scratch) {
  // Applies only where digits compete for the same single stroke. The penalty for a wide run is
  // added in MIXMAIN_RecognizeOneChar.
  if (scratch->nCand < 1 || !(copy.nRecMode & RM_DIGIT) || inkc->nStrokes != 1) return;
  switch (scratch->cand[0].code) {
    case 0xADF8: zelAddResScore(scratch, 20); break;
    case 0xAD6C: zelAddResScore(scratch, 5); break;
    case 0xB2C8: zelAddResScore(scratch, 20); break;
    case 0xC73C: zelAddResScore(scratch, 10); break;
    default: break;
  }
}

}  // namespace

void MIXMAIN_InitResult(RCRESULT* result) {
  Clear(result);
  // Unused slots must rank as no match; the zero left by Clear would be the best possible
  // distance.
  for (CandEntry& c : result->cand) c.distance = kNoMatchDist;
}

void AddNumberPenaltyByCase(const RCCONTEXT* rc, const InkC* inkc, RCRESULT* list) {
  if (list->nCand > 0 && list->cand[0].code == '5' && (rc->nRecMode & RM_LETTERS) && inkc->nStrokes == 1) {
    zelAddResScore(list, 200);
  }
}

void MIXMAIN_AddLookalikeSymbol(const RCCONTEXT* rc, RCRESULT* list, u16 symbol, const u16* lookalikes) {
  // The list stays as it is when the mode excludes the symbol, nothing was read, or the symbol
  // already leads.
  if (!IsSameMode(rc, symbol) || list->nCand < 1 || list->cand[0].code == symbol) return;
  i32 donor = -1;
  for (i32 i = 0; i < list->nCand; ++i) {
    // Already ahead of every look-alike: nothing to lend.
    if (list->cand[i].code == symbol) return;
    if (InList(lookalikes, list->cand[i].code)) {
      donor = i;
      break;
    }
  }
  if (donor < 0) return;
  const CandEntry d = list->cand[donor];
  for (i32 i = donor + 1; i < list->nCand; ++i) {
    if (list->cand[i].code == symbol) {
      // A symbol listed behind its look-alike is raised to the same distance.
      list->cand[i].distance = d.distance;
      zelSortCandidate(list->cand, list->nCand);
      return;
    }
  }
  // A symbol not listed at all enters 50 behind its donor: with the donor at 120 it gets 170.
  const CandEntry added{symbol, static_cast<u16>(d.distance + 50), 0, d.box};
  const i32 limit = rc->nCand < kMaxCands ? rc->nCand : kMaxCands;
  if (list->nCand < limit) {
    list->cand[list->nCand++] = added;
  } else {
    // A full list does not grow; its last entry gives way. The list is known to be non-empty, so
    // the index is valid.
    list->cand[list->nCand - 1] = added;
  }
  zelSortCandidate(list->cand, list->nCand);
}

i32 MIXMAIN_RecognizeAlnum(RCCONTEXT* rc, InkC* inkc, RCRESULT* result, const InkRect* box, i32 size,
                           AlnumReader read) {
  RCRESULT scratch;
  const u32 mix = rc->nMixMode;
  // A run four or more times as wide as high is tried neither as a letter nor as a digit: 100 by
  // 25 is out, 99 by 25 is in.
  const bool notWide = SpanWidth(*box) < 4 * SpanHeight(*box);
  if ((mix & 0x18) && notWide) {
    AlnumPass(rc, RM_LETTERS, inkc, &scratch, read);
    mergeZelResult(result, &scratch);
  }
  if ((mix & 0x20) && notWide) {
    AlnumPass(rc, RM_DIGIT, inkc, &scratch, read);
    // Done on scratch before the merge, so the penalty reaches digit readings only.
    AddNumberPenaltyByCase(rc, inkc, &scratch);
    mergeZelResult(result, &scratch);
  }
  // At most one of these three branches runs: 0x80 wins over 0x40, and 0x40 over the two low bits.
  if (mix & 0x80) {
    AlnumPass(rc, RM_SYMBOL, inkc, &scratch, read);
    ReadSymbols(rc, inkc, &scratch, size);
    mergeZelResult(result, &scratch);
  } else if (mix & 0x40) {
    AlnumPass(rc, RM_EXTSYMBOL, inkc, &scratch, read);
    mergeZelResult(result, &scratch);
  } else if (mix & 0x3) {
    AlnumPass(rc, 0, inkc, &scratch, read);
    mergeZelResult(result, &scratch);
  }
  // Has to follow the merges, because the digit 0 and the letter O come from different passes.
  ShareZeroDistance(result);
  return result->nCand > 0 ? 1 : 0;
}

i32 MIXMAIN_RecognizeOneChar(RCCONTEXT* rc, ZelInk* ink, const CFORM* cform, i32 s, i32 e, InkC* inkc, CvtData* cvt,
                             RCRESULT* result, i32 size, AlnumReader read) {
  MIXMAIN_InitResult(result);
  const i32 first = cform->bound[s];
  // Blocks s to e are inclusive, while end is the stroke just past the run.
  const i32 end = cform->bound[e + 1];
  const i32 strokes = end - first;
  InkRect box;
  GetBoundRect(&box, cform, s, e);
  const i32 w = SpanWidth(box);
  const i32 h = SpanHeight(box);
  const i32 points = ink->strokeStart[end] - ink->strokeStart[first];
  if (strokes == 1 && h < 8 && w < 8 && points <= kMaxCharPoints) {
    // A dot, and when it is big enough, the small marks it may also be.
    result->nCand = 1;
    result->cand[0] = {'.', 40, 0, box};
    if ((h < 4 && w < 4) || rc->nCand < 2) return 1;
    for (u16 code : {u16{','}, u16{'\''}, kGrave}) {
      // Each allowed mark goes 3 behind the entry before it: 40, 43, 46, 49. If the mode excludes
      // the comma, the apostrophe takes 43.
      if (result->nCand >= rc->nCand || result->nCand >= kMaxCands) break;
      if (!IsSameMode(rc, code)) continue;
      const u16 d = static_cast<u16>(result->cand[result->nCand - 1].distance + 3);
      result->cand[result->nCand++] = {code, d, 0, box};
    }
    return 1;
  }
  if (!Ink2InkC2(ink, first, end, inkc)) return 0;
  // Filled by the syllable recogniser and read by the pairwise pass; it stays zero when no
  // syllable pass runs.
  JUNGCANDINFO jungInfo{};
  RCRESULT scratch;
  if (strokes < 7 && (rc->nMixMode & 0x3FB) && MIXMAIN_RecognizeAlnum(rc, inkc, result, &box, size, read)) {
    // Converts result in place, so it must run while only alphanumeric readings are in it.
    CRANGE_ConvertDistance(result, static_cast<u32>(strokes < 6 ? strokes : 6));
  }
  if (rc->nRecMode & kKana) {
    Clear(&scratch);
    if (zelRecognizeKana(rc, inkc, &scratch, cvt)) {
      CRANGE_ConvertKanaDistance(&scratch, inkc->nStrokes);
      mergeZelResult(result, &scratch);
    }
  }
  if ((rc->nRecMode & kSyllables) && h < 4 * w && w < 4 * h) {
    RCCONTEXT copy = *rc;
    copy.nRecMode = (copy.nRecMode & ~kJaso) | RM_UNICODE;
    Clear(&scratch);
    const i32 got = zelRecognizeHangul(&copy, inkc, &scratch, &jungInfo);
    PenaliseSyllables(copy, inkc, &scratch);
    if (got && scratch.nCand > 0) {
      scratch.cand[0].box = box;
      const i32 r = (box.right + 1 - box.left) * 100 / (box.bottom + 1 - box.top);
      // r is width over height in percent. The penalty climbs from 7 at 180 to 19 at 231 and is 20
      // beyond; a 200 by 100 box gets 7 + 20 / 4 = 12.
      if (r >= 180) zelAddResScore(&scratch, r <= 231 ? 7 + (r - 180) / 4 : 20);
      mergeZelResult(result, &scratch);
    }
  }
  if (strokes <= 8 && (rc->nRecMode & kJaso)) {
    RCCONTEXT copy = *rc;
    copy.nRecMode &= ~kSyllables;
    Clear(&scratch);
    if (zelRecognizeHangulJasoIn(&copy, ink, first, end, inkc, &scratch)) {
      CRANGE_ConvertDistance(&scratch, 0);
      mergeZelResult(result, &scratch);
    }
  }
  if (result->nCand < 1) return 0;
  // The recognisers take inkc as writable, so it is rebuilt from the strokes before the pairwise
  // pass.
  if (!Ink2InkC2(ink, first, end, inkc)) return 0;
  MIXPAIR_PairwiseRecognize(rc, inkc, cvt, result, &jungInfo);
  // Checked again because the pairwise pass may change the list.
  if (result->nCand < 1) return 0;
  for (i32 i = 0; i < result->nCand; ++i) result->cand[i].box = box;
  return 1;
}
