// One Hangul syllable from the ink of one character: preprocessing, vowel
// search, jaso recognition, composition, then the codes leave in the
// caller's code set.
#include <cstring>

#include "core/geometry.h"
#include "hangul/hangul_codes.h"
#include "hangul/hangul_recog.h"
#include "hangul/jaso_match.h"
#include "hangul/jaso_recog.h"
#include "hangul/jaso_stages.h"
#include "hangul/syllable_compose.h"
#include "hangul/vowel_search.h"

// Runs the recognition stages in order for one character and returns 1 only if at least one
// candidate results. Each stage reads globals filled by those before it, so the order is fixed and
// a failing stage ends the call with 0. Calls share that state and must not overlap.
i32 zelRecognizeHangul(RCCONTEXT* rc, InkC* ink, RCRESULT* result, JUNGCANDINFO* info) {
  if (rc == nullptr || ink == nullptr || result == nullptr) return 0;
  std::memset(_udJungCand, 0, sizeof _udJungCand);
  _cJungCand = 0;
  std::memset(_udMatchList, 0, sizeof _udMatchList);
  _nMatchNum = 0;
  if (rc->nCand > kMaxCands) rc->nCand = kMaxCands;
  if (!PREP_Preprocessing(rc, ink)) return 0;
  if (!PREP_SameIntervalSampling(ink, &_udPrepData, &_udSampling)) return 0;
  if (!SRCH_SearchVowel(rc, &_udSampling) || _cJungCand <= 0) return 0;
  if (!MAIN_JasoRecognition(ink, rc)) return 0;
  MAIN_MakeResultListing(rc, info);
  MAIN_GetBestCandidate(rc, result);
  if (result->nCand <= 0) return 0;
  InkRect box;
  PREP_GetBoundingRectangle(ink->points, ink->strokeStart[0], ink->strokeStart[ink->nStrokes], &box);
  for (i32 i = 0; i < result->nCand; ++i) {
    // Converted only now, because composition and the removal of repeats work on the field-based
    // codes.
    result->cand[i].code = static_cast<u16>(CODE_KsaCodeChange(result->cand[i].code, rc->nRecMode));
    result->cand[i].box = box;
  }
  // Points at the shared sampling buffer, which the next call samples into again.
  if (info != nullptr) info->sampling = &_udSampling;
  return 1;
}
