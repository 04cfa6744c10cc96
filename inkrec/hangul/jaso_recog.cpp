/*
 * Reads each vowel hypothesis in _udJungCand as a vowel, an initial and, where strokes remain, a
 * final. MAIN_JasoRecognition drives this: the vowel must match first, and the final is tried only
 * when the initial has a reading. Each step classifies its strokes, matches them against the
 * models and draws candidates from the shared match list, consonants by way of _udConCand.
 * Consonant readings are passed on to later hypotheses with the same points. The results are left
 * in the hypotheses themselves.
 */
#include "hangul/jaso_recog.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/geometry.h"
#include "core/int_math.h"
#include "core/work_memory.h"
#include "hangul/jaso_class.h"
#include "hangul/jaso_match.h"
#include "hangul/jaso_models.h"
#include "hangul/jaso_stages.h"

namespace {

constexpr i16 kMinVowelScore = 26;
constexpr i16 kShiftedFirstScore = 31;
constexpr u32 kMixedClasses = 0x3F8;

void BoxOf(const PREPDATA* rec, i32 first, i32 end, u16 out[4]) {
  InkRect r;
  PREP_GetBoundingRectangleB(reinterpret_cast<const BytePoint*>(rec->xy), first, end, &r);
  // The order is top, left, right, bottom, which Width and Height rely on. The aspect is undone so
  // that widths and heights can be compared with each other.
  i16 box[4] = {r.top, r.left, r.right, r.bottom};
  MAIN_RestoreAspectRect(box, _udPrepData.aspect);
  for (i32 k = 0; k < 4; ++k) out[k] = to_u16(box[k]);
}

void JasoRect(u16 out[4]) {
  i16 box[4];
  for (i32 k = 0; k < 4; ++k) box[k] = to_i16(_udJasoRect[k]);
  MAIN_RestoreAspectRect(box, _udPrepData.aspect);
  for (i32 k = 0; k < 4; ++k) out[k] = to_u16(box[k]);
}

i32 Width(const u16 r[4]) { return to_i16(r[2]) - to_i16(r[1]); }
i32 Height(const u16 r[4]) { return to_i16(r[3]) - to_i16(r[0]); }

// Takes up to four candidates of the last matching into _udConCand and
// shifts a very good list so that it starts at 31; their number.
i32 TakeConsonants(i32 nStrokes) {
  for (HANGULCAND& c : _udConCand) c = {0, 0, kHangulNoScore};
  i32 n = 0;
  while (n < 4 && MATCH_GetBestMatch(&_udConCand[n], nStrokes)) ++n;
  // The whole list moves by the same amount, so the gaps remain: 12 and 20 become 31 and 39.
  if (n > 0 && _udConCand[0].score <= 30) {
    const i16 d = to_i16(kShiftedFirstScore - _udConCand[0].score);
    for (i32 k = 0; k < 4; ++k) {
      _udConCand[k].score = to_i16(_udConCand[k].score + d);
      // Also reached at the first empty slot, whose shifted score is put back to no score.
      // Anything pushed over the limit ends the list there.
      if (_udConCand[k].score >= kHangulNoScore) {
        _udConCand[k].score = kHangulNoScore;
        n = k;
        break;
      }
    }
  }
  return n;
}

void KeepTwo(HANGULCAND out[2], i32 n) {
  out[0] = _udConCand[0];
  out[1] = _udConCand[1];
  if (n < 2) out[1].score = kHangulNoScore;
}

// Must hold before OnStrokeBounds, which uses these stroke numbers as indexes.
bool Usable(const JUNGCAND& j) {
  return j.firstStroke <= j.lastStroke && j.lastStroke + 1 <= _udSampling.nStrokes &&
         _udSampling.nStrokes <= kPrepMaxStrokes;
}

// True when the vowel consists of whole strokes. With starts 0, 12, 20, a vowel on stroke 1 must
// span points 12 to 19.
bool OnStrokeBounds(const JUNGCAND& j) {
  const u8* ss = _udSampling.strokeStart;
  return j.firstPoint == ss[j.firstStroke] && j.lastPoint == ss[j.lastStroke + 1] - 1;
}

// Later hypotheses with the same consonant points take this one's reading
// instead of matching again; a final only when they have the same vowel too,
// since the finals a vowel can take decide which models were matched.
void ShareForward(const JUNGCAND& from, i32 first, i32 count, bool final) {
  for (i32 i = first; i < count; ++i) {
    JUNGCAND& to = _udJungCand[i];
    const bool sameVowel = ((to.jung ^ from.jung) & ~kJungRereadBits) == 0;
    // A width of 0 means no reading yet, so a hypothesis that already has one keeps it.
    if (final ? (to.jongStart != from.jongStart || to.jongWidth != 0 || !sameVowel)
              : (to.choEnd != from.choEnd || to.choWidth != 0))
      continue;
    if (final) {
      std::memcpy(to.jong, from.jong, sizeof to.jong);
      to.jongWidth = from.jongWidth;
      to.jongHeight = from.jongHeight;
      std::memcpy(to.jongRect, from.jongRect, sizeof to.jongRect);
    } else {
      std::memcpy(to.cho, from.cho, sizeof to.cho);
      to.choWidth = from.choWidth;
      to.choHeight = from.choHeight;
      std::memcpy(to.choRect, from.choRect, sizeof to.choRect);
    }
  }
}

}  // namespace

i16 MAIN_JungsungRecognition(RCCONTEXT* rc, PREPDATA* rec, JASOSAMPLE* work, JUNGCAND* j) {
  const u16 v = static_cast<u16>(j->jung & ~kJungRereadBits);
  const i16 cls = CLAS_PreClassification(rec, j->recFirstStroke, j->recEndStroke, kJasoKindVowel, v, work);
  HANGULCAND m{};
  if (cls >= 0) MATCH_ModelMatching(rc, cls, work, v);
  // The class is tested first because without a new matching the list still holds entries of an
  // earlier jaso.
  if (cls < 0 || !MATCH_GetBestMatch(&m, j->recEndStroke - j->recFirstStroke)) {
    j->score = kHangulNoScore;
    return 0;
  }
  j->jungWidth = _cJasoWidth;
  j->jungHeight = _cJasoHeight;
  // The match is added to the score the hypothesis already carries. Anything below 26 counts as
  // 26, so very good matches do not outrank each other.
  j->score = to_i16(j->score + (m.score > kMinVowelScore ? m.score : kMinVowelScore));
  j->jungAux = m.aux;
  std::memset(j->jungRect1, 0, sizeof j->jungRect1);
  std::memset(j->jungRect2, 0, sizeof j->jungRect2);
  const i32 k = ((m.aux >> kAuxFirstPartShift) & 3) + 1;
  // The split is used only if it leaves at least one stroke for the second part; otherwise both
  // boxes stay zero.
  if ((m.aux & kAuxTwoParts) && MAIN_WhatTypeVowel(v) == 2 && j->recFirstStroke + k < j->recEndStroke) {
    const i32 s = rec->strokeStart[j->recFirstStroke + k];
    BoxOf(rec, rec->strokeStart[j->recFirstStroke], s, j->jungRect1);
    BoxOf(rec, s, rec->strokeStart[j->recEndStroke], j->jungRect2);
    // Two independent penalties for badly proportioned parts, up to 35 together: a first part more
    // than twice as wide as the second is high, and a second part wider than the first is wide and
    // high.
    if (Width(j->jungRect1) > 2 * Height(j->jungRect2)) j->score = to_i16(j->score + 20);
    if (Width(j->jungRect2) > Width(j->jungRect1) && Width(j->jungRect2) > Height(j->jungRect1))
      j->score = to_i16(j->score + 15);
  }
  return 1;
}

i16 MAIN_ChosungRecognition(InkC* ink, RCCONTEXT* rc, PREPDATA* rec, JASOSAMPLE* work, JUNGCAND* j) {
  // Set before anything can fail, so an early return leaves the initial without a reading.
  j->cho[0].score = kHangulNoScore;
  const i16 cls = CLAS_PreClassification(rec, 0, j->recFirstStroke, kJasoKindInitial, 0, &work[0]);
  if (cls < 0) return 0;
  // Size and box are copied here, before the sampling and the part check below work on other
  // points.
  const u8 w = _cJasoWidth, h = _cJasoHeight;
  u16 box[4];
  JasoRect(box);
  // The vowel still has its re-read bits at this point, which MATCH_SkipModel needs to narrow the
  // initials.
  MATCH_ModelMatching(rc, cls, &work[0], j->jung);
  const i32 n = TakeConsonants(j->recFirstStroke);
  if (n == 0) return 0;
  // The models are matched on work[0]; the pair rules get their own resampled points in work[1]
  // and are skipped if sampling fails.
  if (PREP_CopyChosungSameInterval(&_udSampling, to_i16(j->choEnd + 1), &work[1]))
    PAIR_ConsonantRules(ink, rec, &work[1], _udConCand, 0);
  j->choWidth = w;
  j->choHeight = h;
  std::memcpy(j->choRect, box, sizeof box);
  // Comes after the candidates are drawn, since reading the parts refills the match list and
  // work[0].
  if (rc && (rc->nMixMode & kMixedClasses)) MATCH_ConfirmCompositeJaso(rc, _udConCand, n, rec, j, &work[0]);
  KeepTwo(j->cho, n);
  return 1;
}

// Runs like the initial, but on the strokes after the vowel, and the vowel limits which final
// models are tried.
i16 MAIN_JongsungRecognition(InkC* ink, RCCONTEXT* rc, PREPDATA* rec, JASOSAMPLE* work, JUNGCAND* j) {
  j->jong[0].score = kHangulNoScore;
  const i16 cls = CLAS_PreClassification(rec, j->recEndStroke, rec->nStrokes, kJasoKindFinal, j->jung, &work[0]);
  if (cls < 0) return 0;
  const u8 w = _cJasoWidth, h = _cJasoHeight;
  u16 box[4];
  JasoRect(box);
  MATCH_ModelMatching(rc, cls, &work[0], j->jung);
  const i32 n = TakeConsonants(rec->nStrokes - j->recEndStroke);
  if (n == 0) return 0;
  if (PREP_SameIntervalJasoSampling(ink, rec, j->recEndStroke, rec->nStrokes, &work[1]))
    PAIR_ConsonantRules(ink, rec, &work[1], _udConCand, static_cast<i8>(j->recEndStroke));
  j->jongWidth = w;
  j->jongHeight = h;
  std::memcpy(j->jongRect, box, sizeof box);
  KeepTwo(j->jong, n);
  return 1;
}

i16 MAIN_JasoRecognition(InkC* ink, RCCONTEXT* rc) {
  std::unique_ptr<JASOSAMPLE[]> work(new (std::nothrow) JASOSAMPLE[2]());
  if (!work) {
    ZEL_NoMemory();
    return 0;
  }
  const i32 count = _cJungCand < 0 ? 0 : (_cJungCand > kJungCandMax ? kJungCandMax : _cJungCand);
  // Finishes with all hypotheses before any is read, because ShareForward looks ahead at the
  // bounds of later ones.
  for (i32 k = 0; k < count; ++k) {
    if (Usable(_udJungCand[k]) && !OnStrokeBounds(_udJungCand[k])) LIGAT_RemoveLigarture(&_udJungCand[k]);
  }
  for (i32 k = 0; k < count; ++k) {
    JUNGCAND& J = _udJungCand[k];
    if (!Usable(J)) {
      J.score = kHangulNoScore;
      continue;
    }
    PREPDATA* rec = &_udPrepData;
    // Whole strokes are read straight from the prepared data. A vowel that begins or ends inside a
    // stroke needs a retouched copy, made anew for each hypothesis.
    if (OnStrokeBounds(J)) {
      J.recFirstStroke = J.firstStroke;
      J.recEndStroke = static_cast<u8>(J.lastStroke + 1);
    } else {
      std::memset(&_udRetouched, 0, sizeof _udRetouched);
      MAIN_RetouchPreprocessedData(&J, &_udPrepData, &_udSampling, &_udRetouched);
      rec = &_udRetouched;
    }
    if (MAIN_JungsungRecognition(rc, rec, work.get(), &J)) {
      // A nonzero width means an earlier hypothesis has already supplied the initial.
      if (J.choWidth == 0) {
        MAIN_ChosungRecognition(ink, rc, rec, work.get(), &J);
        // A re-read initial was matched against a few models only, so it is not passed on.
        if ((J.jung & kJungRereadBits) == 0) {
          ShareForward(J, k + 1, count, false);
        }
      }
      // The bits have served their purpose once the initial is read; the checks that follow and
      // the final get the plain vowel.
      J.jung = static_cast<u16>(J.jung & ~kJungRereadBits);
      PAIR_ConfirmJungAccordCho(rec, &J);
      // Without strokes after the vowel, or without an initial, no final is looked for.
      if (rec->nStrokes != J.recEndStroke && J.cho[0].score != kHangulNoScore) {
        if (J.jongWidth == 0) {
          MAIN_JongsungRecognition(ink, rc, rec, work.get(), &J);
          ShareForward(J, k + 1, count, true);
        }
        PAIR_ConfirmJongAccordJung(rec, &J);
      }
    } else {
      J.jung = static_cast<u16>(J.jung & ~kJungRereadBits);
    }
    if (rec == &_udRetouched) {
      _udRetouched.nStrokes = 0;
      _udRetouched.nPoints = 0;
      _udRetouched.aspect = 0;
    }
  }
  // Answers 1 even if no hypothesis could be read; failures show in their scores. Only a failed
  // allocation gives 0.
  return 1;
}
