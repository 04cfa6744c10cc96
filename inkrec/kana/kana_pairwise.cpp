/*
 * Reorders an already matched kana list by shape rules. The basic pass splits the candidates by
 * script, lets each script's own rules and penalties act on its part, merges the parts and then
 * settles two look-alike pairs that cross the scripts. The mark pass instead tests a one-stroke
 * voicing mark for the two bends or the roundness its reading needs, and demotes or removes
 * readings that lack them.
 */
#include "kana/kana_pairwise.h"

#include "core/geometry.h"
#include "core/kana_class.h"
#include "core/kana_tables.h"
#include "core/shape_measures.h"
#include "kana/kana_discrim.h"

namespace {

void Promote(RCRESULT* list, u32 r, u16 current, const RCCONTEXT* rc) {
  if (r != current && r != 0 && r != kEmptyCode) MakeFirstCand(list, static_cast<u16>(r), rc->nCand);
}

void Append(RCRESULT* list, const CandEntry& e) {
  if (list->nCand < kMaxCands) list->cand[list->nCand++] = e;
}

// Two ticks written in one go bend strongly both ways.
bool LooksLikeDakuten(const FetStroke& f) {
  u16 p = 0, q = 0, dq = 0, dr = 0, i = 0;
  if (!zelGetMaxCurvePointB(f.xy, 0, 8, 0, &p, &dr)) return false;
  if (!zelGetMaxCurvePointB(f.xy, p, 11, 1, &q, &dq)) return false;
  // Searching again before q measures the first bend only up to where the opposite one peaks; the
  // depths then need 36 together, so 18 and 18 pass but 6 and 29 do not.
  if (!zelGetMaxCurvePointB(f.xy, 0, q, 0, &i, &dr)) return false;
  return dr >= 6 && dq >= 6 && dr + dq >= 36;
}

// A circle has some point well off its long axis.
bool LooksLikeHandakuten(const CvtData& cvt, const FetStroke& f) {
  u16 a = 0, b = 0;
  i16 v = 0;
  // The axis runs between the extremes of the longer side: top to bottom in a narrow box, left to
  // right otherwise.
  if (cvt.box.w < cvt.box.h) {
    GetMinY4ManyPts(f.xy, 0, 12, &a, &v);
    GetMaxY4ManyPts(f.xy, 0, 12, &b, &v);
  } else {
    GetMinX4ManyPtsB(f.xy, 0, 12, &a, &v);
    GetMaxX4ManyPts(f.xy, 0, 12, &b, &v);
  }
  if (a >= kFetPoints || b >= kFetPoints) return false;
  return a != b && zelGetMaxDistB(f.xy, 0, 11, &f.xy[a], &f.xy[b], nullptr) >= 15;
}

}  // namespace

void BasicKanaPairwise(RCRESULT* list, const InkCInd* ink, CvtData* cvt, FetStroke* fet, RCCONTEXT* rc) {
  if (list == nullptr || ink == nullptr || cvt == nullptr || fet == nullptr || rc == nullptr) return;
  if (list->nCand < 1 || GetKanaType(list->cand[0].code) != KANA_PLAIN) return;
  // Entries of neither script go into neither list and so drop out of the result.
  RCRESULT hira, kata;
  KANA_InitResult(&hira);
  KANA_InitResult(&kata);
  for (i32 i = 0; i < list->nCand && i < kMaxCands; ++i) {
    const CandEntry& e = list->cand[i];
    if (IsHiraganaCode(e.code))
      Append(&hira, e);
    else if (IsKatakanaCode(e.code))
      Append(&kata, e);
  }
  const i32 n = cvt->nStrokes;
  if (hira.nCand > 0) {
    const u16 t = hira.cand[0].code;
    Promote(&hira, HiraganaPairwise(ink, cvt, fet, n, t, hira.cand[0].flags), t, rc);
    KanaCrossPairwise(&hira, ink, cvt, fet, rc);
  }
  if (kata.nCand > 0) {
    const u16 t = kata.cand[0].code;
    Promote(&kata, KatakanaPairwise(ink, cvt, fet, n, rc, t, kata.cand[0].flags), t, rc);
    KanaCrossPairwise(&kata, ink, cvt, fet, rc);
  }
  *list = hira;
  mergeZelResult(list, &kata);
  // With one script empty there is no rival across the scripts.
  if (hira.nCand == 0 || kata.nCand == 0 || list->nCand < 1) return;

  // Look-alikes across the scripts.
  const u16 c = list->cand[0].code;
  const u16 f = list->cand[0].flags;
  u32 r;
  if ((c == 0x3064 && (f & 16)) || (c == 0x30D5 && (f & 4)))
    r = pair_3064_from_30d5(ink, cvt, fet, c);
  else if ((c == 0x3057 && (f & 16)) || (c == 0x30EC && (f & 2)))
    r = pair_3057_from_30ec(ink, cvt, fet, c);
  else
    return;
  Promote(list, r, c, rc);
}

void KanaDakutenPairwise(RCRESULT* marks, CvtData* cvt, FetStroke* fet, RCCONTEXT* rc) {
  if (marks == nullptr || cvt == nullptr || fet == nullptr || rc == nullptr || marks->nCand < 1) return;
  // Marks of more than one stroke are not shape-tested and keep both readings.
  bool dakuten = true, handakuten = true;
  if (cvt->nStrokes == 1) {
    dakuten = LooksLikeDakuten(fet[0]);
    handakuten = LooksLikeHandakuten(*cvt, fet[0]);
    if (marks->cand[0].code == KANA_HANDAKUTEN && dakuten && (marks->cand[0].flags & 1)) {
      MakeFirstCand(marks, KANA_DAKUTEN, rc->nCand);
    }
  }
  const i32 n = marks->nCand < kMaxCands ? marks->nCand : kMaxCands;
  i32 emptied = 0;
  for (i32 i = 0; i < n; ++i) {
    CandEntry& e = marks->cand[i];
    const bool unlike = (e.code == KANA_DAKUTEN && !dakuten) || (e.code == KANA_HANDAKUTEN && !handakuten);
    if (!unlike) continue;
    // The limit of 2000 keeps a raised distance at 4999 or less, ahead of the emptied entries,
    // which the sort moves to the end where the shorter count cuts them off.
    if (e.distance < 2000) {
      e.distance = static_cast<u16>(e.distance + 3000);
    } else {
      e.code = kEmptyCode;
      e.distance = kNoMatchDist;
      ++emptied;
    }
  }
  zelSortCandidate(marks->cand, n);
  marks->nCand = static_cast<i16>(n - emptied);
}

u16 zelGetMaxDistB(const BytePoint* pts, i16 first, i16 last, const BytePoint* p, const BytePoint* q, u16* idx) {
  if (pts == nullptr || first < 0 || first > last || last < 0) return 0;
  const bool given = p != nullptr && q != nullptr;
  if (!given && last - first < 2) return 0;
  const BytePoint s = given ? *p : pts[first];
  const BytePoint e = given ? *q : pts[last];
  const i32 len = newGetPointDistB(s, e);
  // With both ends equal there is no line, so the distance to the last point stands in.
  if (len == 0) {
    if (idx != nullptr) *idx = static_cast<u16>(last);
    return newGetPointDistB(s, pts[last]);
  }
  i32 best = -1, bestIdx = first;
  for (i32 i = first; i <= last; ++i) {
    // The cross product is the distance times len, so one division at the end is enough: for the
    // line (0,0) to (10,0) the point (4,3) gives 30, and 30 / 10 = 3.
    i32 c = (pts[i].x - s.x) * (e.y - s.y) - (pts[i].y - s.y) * (e.x - s.x);
    if (c < 0) c = -c;
    if (c > best) {
      best = c;
      bestIdx = i;
    }
  }
  if (idx != nullptr) *idx = static_cast<u16>(bestIdx);
  return static_cast<u16>(best / len);
}
