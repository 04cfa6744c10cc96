/*
 * Matches a run of strokes as a lone consonant, a lone vowel or both, and returns one ranked
 * candidate list. zelRecognizeHangulJasoIn runs the consonant pass, then the vowel pass into a
 * second list, merges them, applies the pair rules when both passes gave a reading, and finally
 * cuts the list and converts its codes. The two passes share the global prepared and sampled
 * records, which Prepare refills, so one pass must be done with them before the next begins.
 */
#include "hangul/jamo_recog.h"

#include <cstring>

#include "core/engine_state.h"
#include "core/geometry.h"
#include "core/resample.h"
#include "core/user_sets.h"
#include "hangul/hangul_codes.h"
#include "hangul/hangul_recog.h"
#include "hangul/jaso_class.h"
#include "hangul/jaso_match.h"
#include "hangul/jaso_stages.h"
#include "hangul/pair_rules.h"
#include "hangul/vowel_codes.h"
#include "hangul/vowel_search.h"

const i8 _cJUNGStrokes[32] = {0, 0, 2, 3, 3, 4, 2, 3, 0, 0, 3, 4, 2, 4, 5, 3,
                              0, 0, 3, 2, 4, 5, 3, 3, 0, 0, 1, 2, 1, 0, 0, 0};

namespace {

constexpr i32 kMaxConsonantStrokes = 8;
constexpr i32 kMaxVowelStrokes = 5;
constexpr u32 kSyllableClasses = RM_HANGUL_ALL | RM_HANGUL_KSC;
constexpr u32 kModeKssm = 0x4;

// The box of the strokes as written.
InkRect WrittenBox(const ZelInk* ink, i32 first, i32 end) {
  InkRect box{32767, 32767, 0, 0};
  // strokeStart[end] is one past the last point of stroke end-1, so strokeStart needs an entry
  // after the last stroke.
  for (i32 k = ink->strokeStart[first]; k < ink->strokeStart[end]; ++k) {
    const i16 x = static_cast<i16>(ink->points[k].x), y = static_cast<i16>(ink->points[k].y);
    if (y < box.top) box.top = y;
    if (x < box.left) box.left = x;
    if (x > box.right) box.right = x;
    if (y > box.bottom) box.bottom = y;
  }
  return box;
}

// Copies the strokes and prepares them; the prepared and sampled records
// are then those of this jamo.
bool Prepare(RCCONTEXT* rc, const ZelInk* ink, i32 first, i32 end, i32 maxStrokes, InkC* buf) {
  if (first >= end || end - first > maxStrokes) return false;
  if (!Ink2InkC2(ink, first, end, buf)) return false;
  // Sampling a stale record would read past this jamo's points.
  if (!PREP_Preprocessing(rc, buf)) return false;
  return PREP_SameIntervalSampling(buf, &_udPrepData, &_udSampling) != 0;
}

// Model scores below zero come from the small-sample correction.
u16 Distance(i16 score) { return static_cast<u16>(score < 0 ? 0 : score); }

void ClearList(RCRESULT* r) { std::memset(r, 0, sizeof *r); }

}  // namespace

// A repeated code replaces its entry only when it is closer. In a full list a new code can take
// only the last place, which the sort keeps for the worst entry: with max 3 and distances 10, 20,
// 30, a new code at 25 pushes out the 30 and one at 30 is dropped.
void zelAddCandToResult(RCRESULT* result, const CandEntry* cand, i32 max) {
  if (max > kMaxCands) max = kMaxCands;
  bool placed = false;
  for (i32 i = 0; i < result->nCand; ++i) {
    if (result->cand[i].code != cand->code) continue;
    if (cand->distance < result->cand[i].distance) result->cand[i] = *cand;
    placed = true;
    break;
  }
  if (!placed) {
    if (result->nCand < max) {
      result->cand[result->nCand++] = *cand;
    } else if (result->nCand > 0 && cand->distance < result->cand[result->nCand - 1].distance) {
      result->cand[result->nCand - 1] = *cand;
    }
  }
  zelSortCandidate(result->cand, result->nCand);
}

// The position tests cover two-stroke vowels only; other stroke counts go straight to the user
// set. For ㅏ with a bar ending at x 60, a tick starting at x 54 and y 61 fails (54 + 5 < 60),
// while one starting at x 55 passes.
i16 ConfirmJungsungJaso(const u16* vowel, const PREPDATA* prep) {
  if (prep->nStrokes == 2) {
    const u8* a = prep->xy[prep->strokeStart[0]];
    const u8* aEnd = prep->xy[prep->strokeStart[1] - 1];
    const u8* b = prep->xy[prep->strokeStart[1]];
    // ㅏ's tick starts on the bar and goes right; one that starts far left
    // and low is another shape.
    if (*vowel == kJungA && b[0] + 5 < aEnd[0] && b[1] >= 61) return 0;
    // ㅓ's tick comes first and sits in the middle.
    if (*vowel == kJungEo && a[1] >= 48) return 0;
  }
  const u32 mode = zelGetRecogMode();
  // The user set is compared after converting the vowel to the current mode's code. It counts only
  // in the syllable modes, and an empty set allows every vowel.
  if ((mode & kSyllableClasses) && _pwUserVowelCharSet != nullptr && _nUserVowelCharSet > 0) {
    const u16 code = static_cast<u16>(CODE_KsaCodeChange(*vowel, mode));
    for (i32 i = 0; i < _nUserVowelCharSet; ++i)
      if (_pwUserVowelCharSet[i] == code) return 1;
    return 0;
  }
  return 1;
}

// Fills result from index 0 and sets its count, so earlier entries are lost; at most four matches
// are taken, whatever rc->nCand says.
i16 zelRecognizeJasoConsonant(RCCONTEXT* rc, ZelInk* ink, i32 first, i32 end, InkC* buf, RCRESULT* result) {
  if (!Prepare(rc, ink, first, end, kMaxConsonantStrokes, buf)) return 0;
  JASOSAMPLE sample;
  const i16 cls = CLAS_PreClassification(&_udPrepData, 0, buf->nStrokes, kJasoKindInitial, 0, &sample);
  if (cls < 0) return 0;
  MATCH_ModelMatching(rc, cls, &sample, 0);
  i16 n = 0;
  HANGULCAND m;
  while (n < 4 && MATCH_GetBestMatch(&m, buf->nStrokes)) {
    CandEntry& e = result->cand[n++];
    e.code = (rc->nRecMode & kModeKssm) ? static_cast<u16>(ConvertKSA_Consonant_ForKSSM(m.code)) : m.code;
    e.distance = Distance(m.score);
    e.flags = m.aux;
    e.box = {0, 0, 0, 0};
  }
  result->nCand = n;
  if (n == 0) return 0;
  const InkRect box = WrittenBox(ink, first, end);
  PAIR_JasoConsonantRules(rc, result, buf, &box);
  return 1;
}

// Each vowel found by the search gets its own classification and matching. The matches are added
// to what result already holds, so the caller must clear it first.
i16 zelRecognizeJasoVowel(RCCONTEXT* rc, ZelInk* ink, i32 first, i32 end, InkC* buf, RCRESULT* result) {
  if (!Prepare(rc, ink, first, end, kMaxVowelStrokes, buf)) return 0;
  SRCH_SearchVowel(rc, &_udSampling);
  const i32 count = _cJungCand < 0 ? 0 : (_cJungCand > kJungCandMax ? kJungCandMax : _cJungCand);
  JASOSAMPLE sample;
  for (i32 i = 0; i < count; ++i) {
    const u16 jung = _udJungCand[i].jung;
    const i16 cls = CLAS_PreClassification(&_udPrepData, 0, buf->nStrokes, kJasoKindVowel, jung, &sample);
    if (cls < 0) continue;
    MATCH_ModelMatching(rc, cls, &sample, jung);
    HANGULCAND m;
    for (i32 k = 0; k < 4 && MATCH_GetBestMatch(&m, buf->nStrokes); ++k) {
      if (!ConfirmJungsungJaso(&m.code, &_udPrepData)) continue;
      // The penalty is added before Distance cuts negative scores to 0, so a score of -5 with the
      // wrong stroke count becomes 15, not 20. Bits 5 to 9 of the code are the vowel value: value
      // 13 expects 4 strokes.
      if ((rc->nRecMode & RM_HANGUL_KSC) && buf->nStrokes != _cJUNGStrokes[(m.code >> 5) & 31])
        m.score = static_cast<i16>(m.score + 20);
      const CandEntry e{m.code, Distance(m.score), m.aux, {0, 0, 0, 0}};
      zelAddCandToResult(result, &e, rc->nCand);
    }
  }
  if (result->nCand <= 0) return 0;
  const InkRect box = WrittenBox(ink, first, end);
  PAIR_JasoVowelRules(rc, result, buf, &box);
  return 1;
}

i32 zelRecognizeHangulJasoIn(RCCONTEXT* rc, ZelInk* ink, i32 first, i32 end, InkC* buf, RCRESULT* result) {
  if (rc == nullptr || ink == nullptr || buf == nullptr || result == nullptr) return 0;
  ClearList(result);
  if (first >= end) return 0;
  // The copy lifts the candidate limit to kMaxCands, so that the merge and the pair rules see
  // readings which the caller's own limit would have cut too early.
  RCCONTEXT copy = *rc;
  copy.nCand = kMaxCands;
  u16 c = 0, v = 0;
  i16 dc = 5000;
  if ((rc->nRecMode & RM_JASO_CONSONANT) && zelRecognizeJasoConsonant(&copy, ink, first, end, buf, result)) {
    c = result->cand[0].code;
    dc = static_cast<i16>(result->cand[0].distance);
  }
  if (rc->nRecMode & RM_JASO_VOWEL) {
    // The vowels need their own list: the vowel rules must not see consonants, and v has to be the
    // best vowel rather than the best entry overall.
    RCRESULT second;
    ClearList(&second);
    if (zelRecognizeJasoVowel(&copy, ink, first, end, buf, &second)) {
      v = second.cand[0].code;
      mergeZelResult(result, &second);
    }
  }
  if (result->nCand <= 0) {
    ClearList(result);
    return 0;
  }
  if (c != 0 && v != 0) {
    const InkRect box = WrittenBox(ink, first, end);
    PAIR_JasoConsonantVowelRules(&copy, result, c, v, dc, buf, &box);
  }
  const i32 keep = rc->nCand;
  if (result->nCand > keep) {
    // Clears the cut entries while nCand still tells how many there were; lowering the count first
    // would leave them behind.
    for (i32 i = keep; i < result->nCand && i < kMaxCands; ++i) result->cand[i] = CandEntry{};
    result->nCand = static_cast<i16>(keep);
  }
  // Conversion comes last because the pair rules are given c and v as they stood before it, and
  // these must still match the codes in the list.
  for (i32 i = 0; i < result->nCand; ++i)
    result->cand[i].code = static_cast<u16>(CODE_KsaCodeChange(result->cand[i].code, rc->nRecMode));
  return result->nCand > 0 ? 1 : 0;
}
