// Composition of the vowel hypotheses' jaso candidates into syllables, and
// the ranking of the composed syllables into a result list.
#include "hangul/syllable_compose.h"

#include <cstring>

#include "core/int_math.h"
#include "hangul/hangul_codes.h"
#include "hangul/jaso_models.h"
#include "hangul/jaso_stages.h"

// Turns vowel hypotheses into scored syllable codes and picks the best of them.
// MAIN_MakeResultListing passes each usable hypothesis to Compose, which pairs its initial
// candidates, and its finals if it has any, with its vowel and hands them to
// MAIN_InsertJohapResult. MAIN_GetBestCandidate then draws from the shared _udHangulCand list in
// rising score order, so it has to run after the listing. Lower scores are better throughout.
HANGULCAND _udHangulCand[kHangulCandMax];
i8 _cHangulCount = 0;

namespace {

// The largest i16, and scores are compared with strict less-than, so the first score below it
// becomes the best.
constexpr i16 kBestNone = 0x7FFF;

// Box fields of a JUNGCAND rectangle.
i32 Top(const u16 r[4]) { return to_i16(r[0]); }
// The rectangle fields are unsigned, so the cast to i16 is what lets a negative coordinate compare
// and subtract properly.
i32 Left(const u16 r[4]) { return to_i16(r[1]); }
i32 Right(const u16 r[4]) { return to_i16(r[2]); }
i32 Bottom(const u16 r[4]) { return to_i16(r[3]); }

// Shift 10 reads the consonant field and 5 the vowel field. A final candidate also keeps its value
// at shift 10 until Compose moves it down.
u32 Value(u16 fieldBits, i32 shift) { return (fieldBits >> shift) & 0x1F; }

// How far the final's box sits from where it belongs against the initial's.
i32 FinalPlacePenalty(const JUNGCAND& j, i32 type) {
  // Order is min x, min y, max x, max y. An overlap inside the limits costs nothing, and each unit
  // outside adds one to q.
  const i8* b = _cChoJongMinMaxOverlap[type];
  const i32 ox = Right(j.choRect) - Left(j.jongRect);
  const i32 oy = Bottom(j.choRect) - Top(j.jongRect);
  i32 q = 0;
  if (ox < b[0]) q += b[0] - ox;
  if (ox > b[2]) q += ox - b[2];
  if (oy < b[1]) q += b[1] - oy;
  if (oy > b[3]) q += oy - b[3];
  // A final ending higher than the initial adds 4 per unit, at most 30: 7 units add 28, 8 units
  // add 30.
  if (Bottom(j.jongRect) < Bottom(j.choRect)) {
    const i32 up = 4 * (Bottom(j.choRect) - Bottom(j.jongRect));
    q += up < 30 ? up : 30;
  }
  // Multiplies before halving, so q = 3 gives 7.
  return 5 * q / 2;
}

i32 X(i32 p) { return _udSampling.xy[p][0]; }
i32 Y(i32 p) { return _udSampling.xy[p][1]; }

// A compound vowel whose second part sits far right of, or far below, the
// rest.
i32 CompoundPartsPenalty(const JUNGCAND& j) {
  i32 p = 0;
  const i32 rightmost = Right(j.choRect) > Right(j.jungRect1) ? Right(j.choRect) : Right(j.jungRect1);
  const i32 g = Left(j.jungRect2) - rightmost;
  // A gap of 16 costs 1 and one of 34 costs 19; wider gaps stay at 20.
  if (g > 15) p += g <= 34 ? g - 15 : 20;
  const i32 d = Top(j.jungRect1) - Bottom(j.jungRect2);
  if (d > 8) p += d <= 22 ? d - 3 : 20;
  return p;
}

// A two-stroke horizontal vowel whose long stroke lies above the middle of
// the initial.
i32 HorizontalPartsPenalty(const JUNGCAND& j) {
  // Only a vowel spread over two consecutive strokes is tested. Point s - 1 below is then the last
  // point of the first stroke.
  if (j.lastStroke != j.firstStroke + 1) return 0;
  const i32 s = _udSampling.strokeStart[j.lastStroke];
  const i32 firstExtent = abs_i32(X(s - 1) - X(j.firstPoint));
  const i32 secondExtent = abs_i32(X(j.lastPoint) - X(s));
  i32 y = 0;
  // The stroke with the larger horizontal extent counts as the long one, the first on a tie, and
  // its higher end is tested. With an initial from 10 to 40 the middle is 25, so a y of 24 costs
  // 40.
  if (secondExtent > firstExtent) {
    y = Y(j.lastPoint) < Y(s) ? Y(j.lastPoint) : Y(s);
  } else {
    y = Y(j.firstPoint) < Y(s - 1) ? Y(j.firstPoint) : Y(s - 1);
  }
  return y < Top(j.choRect) + (Bottom(j.choRect) - Top(j.choRect)) / 2 ? 40 : 0;
}

// A two-stroke vertical vowel whose strokes are equally tall, or whose short
// stroke crosses the bar in its middle.
i32 VerticalPartsPenalty(const JUNGCAND& j) {
  const u8* ss = _udSampling.strokeStart;
  // The vowel must be exactly two whole strokes; if it shares a stroke with a consonant, the
  // extents below would not describe its parts.
  if (j.lastStroke != j.firstStroke + 1 || j.firstPoint != ss[j.firstStroke] || j.lastPoint != ss[j.lastStroke + 1] - 1)
    return 0;
  const i32 a0 = j.firstPoint, a1 = ss[j.lastStroke] - 1;
  const i32 b0 = ss[j.lastStroke], b1 = j.lastPoint;
  const i32 firstExtent = abs_i32(Y(a1) - Y(a0));
  const i32 secondExtent = abs_i32(Y(b1) - Y(b0));
  if (firstExtent == secondExtent) return 20;
  const bool firstIsBar = firstExtent > secondExtent;
  const i32 barStart = firstIsBar ? a0 : b0;
  i32 xa = firstIsBar ? X(b0) : X(a0);
  i32 xb = firstIsBar ? X(b1) : X(a1);
  if (xa > xb) {
    const i32 t = xa;
    xa = xb;
    xb = t;
  }
  // Leaves the middle fifth of the short stroke. For ends at 10 and 30, w is 8, so a bar starting
  // at 19 to 21 is penalized.
  const i32 w = 2 * (xb - xa) / 5;
  return X(barStart) > xa + w && X(barStart) < xb - w ? 20 : 0;
}

i32 SizeMiss(i32 w, i32 h, i32 width, i32 height) { return (abs_i32(w - width) + abs_i32(h - height)) >> 1; }

// Composes the syllables of one hypothesis; true when one of them beat
// *best.
bool Compose(const RCCONTEXT* rc, const JUNGCAND& j, i16* best) {
  const i32 t = MAIN_WhatTypeVowel(j.jung);
  const u32 v = Value(j.jung, 5);
  const u8* ss = _udSampling.strokeStart;
  i32 p = 0;
  // A jongWidth of zero means the hypothesis has no final, so there is no box to place.
  if (j.jongWidth != 0) p = FinalPlacePenalty(j, t);
  if (j.jungAux & kAuxTwoParts) {
    if (t == 2)
      p += CompoundPartsPenalty(j);
    else if (t == 1)
      p += HorizontalPartsPenalty(j);
    else
      p += VerticalPartsPenalty(j);
  }
  const bool vowelStartsStroke = j.firstPoint == ss[j.firstStroke];
  const bool vowelEndsStroke = j.lastPoint == ss[j.lastStroke + 1] - 1;
  bool improved = false;
  const auto put = [&](u16 code, i32 score) {
    // Codes that the caller's code set cannot express are dropped before they can take a slot or
    // become the best score.
    if (CODE_Ksa2Ksc(code, rc->nRecMode) == kKscNone) return;
    const HANGULCAND cand{code, 0, to_i16(score)};
    MAIN_InsertJohapResult(_udHangulCand, kHangulCandMax, &cand, &_cHangulCount);
    if (cand.score < *best) {
      *best = cand.score;
      improved = true;
    }
  };
  for (const HANGULCAND& c : j.cho) {
    if (c.score == kHangulNoScore) break;
    const u32 cv = Value(c.code, 10);
    // A vowel that begins inside a stroke is joined to the initial, so the pair must be in the
    // connection table. After a pen lift any pair may go on.
    if (!vowelStartsStroke && !_cCJConnectInfo[cv + 32 * v]) continue;
    const auto& cs = _cChoSize[cv][t];
    const auto& js = _cJungSize[v];
    // Without a size the jamo cannot stand there, and no code set has such a
    // syllable.
    if (cs[0] == kNoSize || js[0] == kNoSize) continue;
    if (j.jongWidth == 0) {
      const i32 dc = SizeMiss(cs[0], cs[1], j.choWidth, j.choHeight);
      const i32 dj = SizeMiss(js[0], js[1], j.jungWidth, j.jungHeight);
      // Halved here and divided by three with a final, which keeps short and long syllables
      // comparable: 20 + 30 + 10 of misfit gives 30, and 25 + 5 more for a final gives 90 / 3,
      // again 30.
      put(static_cast<u16>(kKsaMarker | c.code | j.jung), (c.score + j.score + dc + dj + p) / 2);
      continue;
    }
    const i32 dc = SizeMiss(cs[2], cs[3], j.choWidth, j.choHeight);
    const i32 dj = SizeMiss(js[2], js[3], j.jungWidth, j.jungHeight);
    for (const HANGULCAND& k : j.jong) {
      if (k.score == kHangulNoScore) break;
      const u32 kv = Value(k.code, 10);
      if (!vowelEndsStroke && !_cJJConnectInfo[kv + 32 * v]) continue;
      const auto& ks = _cJongSize[kv][t];
      if (ks[0] == kNoSize) continue;
      const i32 dk = SizeMiss(ks[0], ks[1], j.jongWidth, j.jongHeight);
      // The initial stays in bits 10 to 14 and the vowel in bits 5 to 9; the shift brings the
      // final down to bits 0 to 4.
      put(static_cast<u16>(kKsaMarker | c.code | j.jung | (k.code >> 10)),
          (k.score + c.score + j.score + dc + dj + dk + p) / 3);
    }
  }
  return improved;
}

}  // namespace

void MAIN_InsertJohapResult(HANGULCAND* list, i32 max, const HANGULCAND* cand, i8* count) {
  if (*count < max) {
    list[*count] = *cand;
    *count = static_cast<i8>(*count + 1);
    return;
  }
  if (*count < 2) {
    list[0] = *cand;
    return;
  }
  i32 worst = 0;
  for (i32 i = 1; i < *count; ++i)
    if (list[i].score > list[worst].score) worst = i;
  // A full list gives up its worst entry only to a strictly better one. Equal codes are not merged
  // here, so repeats can occupy several slots.
  if (cand->score < list[worst].score) list[worst] = *cand;
}

void MAIN_MakeResultListing(RCCONTEXT* rc, JUNGCANDINFO* info) {
  _cHangulCount = 0;
  i16 best = kBestNone;
  const JUNGCAND* bestHypothesis = nullptr;
  const i32 count = _cJungCand < 0 ? 0 : (_cJungCand > kJungCandMax ? kJungCandMax : _cJungCand);
  for (i32 i = 0; i < count; ++i) {
    const JUNGCAND& j = _udJungCand[i];
    // The jong[0] score is checked even when there is no final, so such a hypothesis must still
    // carry a score other than kHangulNoScore there.
    if (j.score == kHangulNoScore || j.cho[0].score == kHangulNoScore || j.jong[0].score == kHangulNoScore) continue;
    // Compose reads strokeStart[lastStroke + 1], which has to lie within the sampled strokes.
    if (j.lastStroke + 1 > _udSampling.nStrokes) continue;
    if (Compose(rc, j, &best)) bestHypothesis = &j;
  }
  // If no syllable was composed, info->best keeps its earlier contents.
  if (info != nullptr && bestHypothesis != nullptr) std::memcpy(&info->best, bestHypothesis, sizeof info->best);
}

void MAIN_GetBestCandidate(RCCONTEXT* rc, RCRESULT* result) {
  result->nCand = 0;
  if (rc->nCand < 1 || _cHangulCount < 1) return;
  // A repeated code uses up a round without adding a result. With three rounds and A 30, A 32, B
  // 35 the result is A, B.
  for (i32 r = 0; r < rc->nCand && r < _cHangulCount; ++r) {
    i32 pick = -1;
    for (i32 i = 0; i < _cHangulCount; ++i)
      if (_udHangulCand[i].score < kHangulNoScore && (pick < 0 || _udHangulCand[i].score < _udHangulCand[pick].score))
        pick = i;
    if (pick < 0) break;
    const u16 code = _udHangulCand[pick].code;
    bool present = false;
    for (i32 k = 0; k < result->nCand; ++k)
      if (result->cand[k].code == code) present = true;
    if (!present && result->nCand < kMaxCands) {
      CandEntry& e = result->cand[result->nCand++];
      e.code = code;
      e.distance = static_cast<u16>(_udHangulCand[pick].score);
      e.flags = 0;
    }
    // Marks the entry as taken, so the list is used up by this call and must be rebuilt before
    // another.
    _udHangulCand[pick].score = kHangulNoScore;
  }
}
