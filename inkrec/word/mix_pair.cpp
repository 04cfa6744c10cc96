/*
 * Sorts a list's codes into kinds and, when at least two of the first four kinds occur, lets shape
 * rules choose between look-alikes. The best code of each kind is passed on in firsts, 0 standing
 * for none. The syllable rules go first, and the symbol rules run only when those give no answer.
 */
#include "word/mix_pair.h"

#include "core/char_class.h"

i32 MIXPAIR_ClassifyCandKinds(const RCCONTEXT* rc, const RCRESULT* list, u16* firstCodes, i32* kindCount) {
  for (i32 k = 0; k < 4; ++k) firstCodes[k] = 0;
  i32 first = kMixOther;
  for (i32 i = 0; i < list->nCand && i < kMaxCands; ++i) {
    const u16 c = list->cand[i].code;
    i32 kind = kMixOther;
    if (IsSymbolMode(rc, c)) {
      kind = kMixSymbol;
    } else if (c >= 0x3131 && c <= 0x3163) {
      kind = kMixJamo;
    } else if (c >= 0xAC00 && c <= 0xD7A3) {
      kind = kMixSyllable;
    } else if (IsUpperMode(c) || IsLowerMode(c) || IsNumericMode(c)) {
      kind = kMixAlnum;
    }
    if (i == 0) first = kind;
    if (kind < 4 && firstCodes[kind] == 0) firstCodes[kind] = c;
  }
  i32 kinds = 0;
  for (i32 k = 0; k < 4; ++k) kinds += firstCodes[k] != 0;
  *kindCount = kinds;
  return first;
}

i32 MIXPAIR_PairwiseRecognize(RCCONTEXT* rc, InkC* inkc, CvtData* cvt, RCRESULT* list, void* jungInfo) {
  u16 firsts[4];
  i32 kinds = 0;
  const i32 first = MIXPAIR_ClassifyCandKinds(rc, list, firsts, &kinds);
  if (kinds < 2) return first;
  const u16 t = list->cand[0].code;
  u16 d = MIXPAIR_DecideSyllableLookalike(rc, inkc, list, firsts, jungInfo);
  if (d == 0) d = MIXPAIR_DecideLookalike(rc, inkc, cvt, list, firsts, jungInfo);
  // Even when d is the old top the list must be classified again: the syllable rule may have put 로
  // first and still answered ㄹ.
  if (d == 0 || d == t) return MIXPAIR_ClassifyCandKinds(rc, list, firsts, &kinds);
  MakeFirstCand(list, d, rc->nCand);
  return MIXPAIR_ClassifyCandKinds(rc, list, firsts, &kinds);
}
