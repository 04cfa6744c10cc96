// Part-by-part check of a double initial consonant (ㄲ ㄸ ㅃ ㅆ ㅉ) that a
// model written in two parts proposed.
#include "hangul/jaso_class.h"
#include "hangul/jaso_match.h"
#include "hangul/jaso_models.h"

namespace {

constexpr i16 kPartPassScore = 73;
constexpr i16 kPartPenalty = 20;

// The mask demands that nothing but the initial field, bits 10 to 14, is set. Each value listed is
// one above its single consonant.
bool IsDouble(u16 code) {
  const i32 v = (code >> 10) & 31;
  return (code & 0x83FF) == 0 && (v == 2 || v == 8 || v == 19 || v == 22 || v == 25);
}

// Whether strokes first..end-1 read as the single consonant of whole.
bool PartPasses(RCCONTEXT* rc, u16 whole, const PREPDATA* rec, i32 first, i32 end, const JUNGCAND* j,
                JASOSAMPLE* work) {
  HANGULCAND part[4];
  const i32 n = MATCH_PartialChosungReco(rc, part, rec, first, end, j, work);
  // Candidates arrive best first, so the first score above 73 ends the search.
  for (i32 k = 0; k < n && part[k].score <= kPartPassScore; ++k) {
    if (MATCH_IsPartialCode(part[k].code, whole)) return true;
  }
  return false;
}

}  // namespace

// Matching here refills the shared match list and work, so a caller must have drawn its own
// candidates beforehand.
i32 MATCH_PartialChosungReco(RCCONTEXT* rc, HANGULCAND list[4], const PREPDATA* rec, i32 first, i32 end,
                             const JUNGCAND* j, JASOSAMPLE* work) {
  if (!list || !rec || !j || !work) return 0;
  const i16 cls = CLAS_PreClassification(rec, first, end, kJasoKindInitial, 0, work);
  if (cls < 0) return 0;
  MATCH_ModelMatching(rc, cls, work, j->jung);
  i32 n = 0;
  while (n < 4 && MATCH_GetBestMatch(&list[n], end - first)) ++n;
  return n;
}

void MATCH_ConfirmCompositeJaso(RCCONTEXT* rc, HANGULCAND* list, i32 n, const PREPDATA* rec, const JUNGCAND* j,
                                JASOSAMPLE* work) {
  if (!list || !rec || !j || !work || n < 1) return;
  const u16 aux = list[0].aux, whole = list[0].code;
  if (!(aux & kAuxTwoParts) || !IsDouble(whole)) return;
  // The two-bit field holds the first part's stroke count less one, giving 1 to 4.
  const i32 k = ((aux >> kAuxFirstPartShift) & 3) + 1;
  i16 penalty = 0;
  if (!PartPasses(rc, whole, rec, 0, k, j, work)) penalty += kPartPenalty;
  // The second part runs up to the stroke where the vowel begins.
  if (!PartPasses(rc, whole, rec, k, j->recFirstStroke, j, work)) penalty += kPartPenalty;
  // The penalty is 0, 20 or 40 and equal for the whole list, so the order of the candidates does
  // not change.
  for (i32 i = 0; i < n; ++i) list[i].score = static_cast<i16>(list[i].score + penalty);
}
