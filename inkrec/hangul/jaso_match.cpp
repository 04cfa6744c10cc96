// The match list and the walk over the models of one class.
#include "hangul/jaso_match.h"

#include <memory>
#include <new>

#include "core/int_math.h"
#include "core/work_memory.h"
#include "hangul/hangul_codes.h"
#include "hangul/jaso_models.h"

// Shared by every matching: each MATCH_ModelMatching call empties it first, so results must be
// drawn before the next call. The model pointers refer to the database and are not owned.
MATCHENTRY _udMatchList[kMatchListSize];
i16 _nMatchNum = 0;

namespace {

std::array<u8, 32 * 32> BuildJJMatrix() {
  std::array<u8, 32 * 32> m{};
  for (i32 k = 0; k < 32; ++k) {
    m[k] = 1;
    m[k * 32] = 1;
  }
  // One syllable with any initial is enough to allow its pair of vowel and final.
  for (const u16 code : uKSC_KSA) m[((code >> 5) & 31) * 32 + (code & 31)] = 1;
  return m;
}

// Consonant values that may not begin a syllable, and those kept when the
// vowel search has re-read part of the consonant.
bool NeverInitial(i32 v) { return v == 3 || v == 5 || v == 6 || (v >= 10 && v <= 16) || v == 20; }
bool KeptForReread(i32 v) { return v == 18 || v == 19 || v == 27; }  // ㅂ ㅃ ㅋ

// The entry after the last stroke's start is the total number of points, so nStrokes has to be the
// stroke count of the model's class.
i32 ModelPoints(const u8* model, i32 nStrokes) { return JASO_ModelStrokeStart(model)[nStrokes]; }

// Pen-up move from the last point of stroke k to the first of stroke k + 1.
void PenUp(const u8* points, const u8* strokeStart, i32 k, u8 out[4]) {
  const i32 a = strokeStart[k + 1] - 1, b = strokeStart[k + 1];
  out[0] = points[2 * a];
  out[1] = points[2 * a + 1];
  out[2] = points[2 * b];
  out[3] = points[2 * b + 1];
}

// Strictly rising starts give every stroke at least one point. The type is checked because it
// later picks a row of _cSmoothVal.
bool SampleFitsClass(const JASOSAMPLE* s, i32 n) {
  if (s->nStrokes != n || s->nPoints > kJasoMaxPoints || s->type > kJasoFinal || s->strokeStart[0] != 0 ||
      s->strokeStart[n] != s->nPoints)
    return false;
  for (i32 k = 0; k < n; ++k) {
    if (s->strokeStart[k + 1] <= s->strokeStart[k]) return false;
  }
  return true;
}

}  // namespace

// Applies the cheap test of point counts to all strokes before any elastic distance is computed,
// then sums the stroke distances and the pen-up costs and scales the sum by the number of points.
i32 MATCH_ScoreModel(const u8* model, i32 n, const JASOSAMPLE* sample, MatchWork* work) {
  if (!model || !sample || !work || n < 1 || n > kJasoMaxStrokes || !SampleFitsClass(sample, n)) return kHangulNoScore;
  const u8* mss = JASO_ModelStrokeStart(model);
  const u8* mpts = JASO_ModelPoints(model, n);
  for (i32 k = 0; k < n; ++k) {
    const i32 a = mss[k + 1] - mss[k], b = sample->strokeStart[k + 1] - sample->strokeStart[k];
    const i32 lo = a < b ? a : b, hi = a < b ? b : a;
    // This is the slope limit of the elastic band: 3 points can match up to 7, while 8 are
    // rejected.
    if (3 * lo - 2 < hi) return kHangulNoScore;
  }
  i32 total = 0;
  for (i32 k = 0; k < n; ++k) {
    const i32 a = mss[k + 1] - mss[k], b = sample->strokeStart[k + 1] - sample->strokeStart[k];
    const i32 d = MATCH_Elastic_Ang_P05(mpts, mss[k], mss[k + 1], &sample->xy[0][0], sample->strokeStart[k],
                                        sample->strokeStart[k + 1], work, static_cast<i8>(sample->type));
    total += d;
    // Stops once the sum reaches the cap or one stroke averages more than 35 per point, so a
    // single bad stroke cannot hide behind good ones.
    if (total >= kMatchCap || d > 35 * (a + b)) return kHangulNoScore;
  }
  for (i32 k = 0; k + 1 < n; ++k) {
    u8 m[4], s[4];
    PenUp(mpts, mss, k, m);
    PenUp(&sample->xy[0][0], sample->strokeStart, k, s);
    total += MATCH_LigarturePenalty(m, s);
  }
  const i32 P = mss[n] + sample->nPoints;
  // Five times the mean cost per point: a total of 240 over 40 points gives 30, and for type 3 the
  // correction at index 20 is -4, leaving 26. Below 60 points the index stays under the 30
  // columns.
  i32 score = 5 * total / P;
  if (P < 60) score += _cSmoothVal[sample->type][P / 2];
  return score;
}

const std::array<u8, 32 * 32> _cJJMatrix = BuildJJMatrix();

const i8 _cSmoothVal[6][30] = {
    {0, 0, 25, 12, 17, 8, 12, 7, 7, 4, 2, 2, 2, 0, -4, 1, 3},
    {0, 0, 25, 16, 16, 9, 9, 5, 3, 1, -1, -1, -2, -4},
    {0, 0, 0, 0, 8, 1, 0, -3, -2, -5, -6, -7, -11, -13, -13, -13, -13, -18, -12, -22},
    {0, 0, 0, 24, 15, 10, 4, 1, -1, -1, 1, -1, -4, -4, 0, -2, -1, 2, -5, -5, -4, -4, -3, -3, -2, -2, 0, -3, 1, 0},
    {},
    {0, 0, 0, 25, 15, 8, 3, -1, -4, -4, -3, -3, -7, -8, -4, -5, -3, -2, -1, -1, -2, -2, -3, 2, 2, 1, 2, -3, 1, 5},
};

// Answers 1 for a model to be left out. Vowel models must equal the vowel sought exactly, while
// consonant models are filtered by their value and by the vowel.
i16 MATCH_SkipModel(const RCCONTEXT* rc, i32 type, u16 vowel, u16 code) {
  const i32 value = (code >> 10) & 31;
  switch (type) {
    case kJasoVertVowel:
    case kJasoHorzVowel:
    case kJasoCompVowel:
    case 4: return code != vowel ? 1 : 0;
    case kJasoInitial:
      // Nonzero low bits of the vowel mark a re-read consonant, which narrows the initials to
      // three values.
      if ((vowel & 0xF) == 0) return NeverInitial(value) ? 1 : 0;
      return KeptForReread(value) ? 0 : 1;
    case kJasoFinal:
      if (rc && (rc->nRecMode & RM_HANGUL_ALL)) return 0;
      // Final models carry their value in bits 10 to 14 as initials do, and it serves directly as
      // the table column.
      return _cJJMatrix[((vowel >> 5) & 31) * 32 + value] == 0 ? 1 : 0;
    default: return 0;
  }
}

// Keeps one entry per code, the one with the lowest score; on a tie the model with more points
// wins. The answer 0 means the list is full and makes the caller stop its walk.
i16 MATCH_PutMatchResult(const u8* model, i16 score, i32 nStrokes) {
  if (_nMatchNum >= kMatchMaxCodes) return 0;
  const u16 code = JASO_ModelCode(model);
  for (i32 k = 0; k < _nMatchNum; ++k) {
    MATCHENTRY& e = _udMatchList[k];
    if (JASO_ModelCode(e.model) != code) continue;
    if (score < e.score) {
      e = {score, model};
    } else if (score == e.score && ModelPoints(model, nStrokes) > ModelPoints(e.model, nStrokes)) {
      e.model = model;
    }
    return 1;
  }
  _udMatchList[_nMatchNum++] = {score, model};
  return 1;
}

// Hands out the best entry and marks it as taken, so repeated calls return candidates in rising
// order of score until 0 reports that none is left.
i16 MATCH_GetBestMatch(HANGULCAND* out, i32 nStrokes) {
  if (!out) return 0;
  i32 best = -1;
  for (i32 k = 0; k < _nMatchNum; ++k) {
    const MATCHENTRY& e = _udMatchList[k];
    if (e.score == kHangulNoScore) continue;
    if (best < 0 || e.score < _udMatchList[best].score ||
        (e.score == _udMatchList[best].score &&
         ModelPoints(e.model, nStrokes) > ModelPoints(_udMatchList[best].model, nStrokes)))
      best = k;
  }
  if (best < 0) {
    out->score = kHangulNoScore;
    return 0;
  }
  MATCHENTRY& e = _udMatchList[best];
  *out = {JASO_ModelCode(e.model), JASO_ModelAux(e.model), e.score};
  e.score = kHangulNoScore;
  return 1;
}

void MATCH_ModelMatching(RCCONTEXT* rc, i16 jasoClass, const JASOSAMPLE* sample, u16 vowel) {
  // Emptied before any test, so a call that gives up leaves no candidates of an earlier jaso
  // behind.
  _nMatchNum = 0;
  if (jasoClass < 0 || jasoClass >= kJasoClassCount || !sample || !JASO_ModelsValid()) return;
  const JasoClassHeader& h = _udClassHeader[jasoClass];
  const i32 n = JASO_ClassStrokes(jasoClass);
  if (h.nModels == 0 || !SampleFitsClass(sample, n)) return;
  std::unique_ptr<MatchWork> work(new (std::nothrow) MatchWork());
  if (!work) {
    ZEL_NoMemory();
    return;
  }
  const u8* model = _ucModels + h.offset;
  // The first byte of a record is its length and leads to the next one.
  for (i32 k = 0; k < h.nModels; ++k, model += model[0]) {
    if (MATCH_SkipModel(rc, sample->type, vowel, JASO_ModelCode(model))) continue;
    const i32 score = MATCH_ScoreModel(model, n, sample, work.get());
    if (score < kHangulNoScore && !MATCH_PutMatchResult(model, to_i16(score), n)) break;
  }
}

i16 MATCH_IsPartialCode(u16 part, u16 whole) {
  const i32 p = (part >> 10) & 31, w = (whole >> 10) & 31;
  if ((part & 0x83FF) != 0 || (whole & 0x83FF) != 0) return 0;
  // ㄱ ㄲ, ㄷ ㄸ, ㅂ ㅃ, ㅅ ㅆ, ㅈ ㅉ: each double follows its single.
  return ((p == 1 || p == 7 || p == 18 || p == 21 || p == 24) && w == p + 1) ? 1 : 0;
}
