// One kana read two ways: the whole ink against the kana templates, and
// every split into a body and a one- or two-stroke voicing mark, scored by
// how the mark sits against the body.
#include "kana/kana_recog.h"

#include <memory>
#include <new>

#include "core/int_math.h"
#include "core/kana_tables.h"
#include "core/model_table.h"
#include "core/template_match.h"
#include "core/work_memory.h"
#include "disambig/shape_penalty.h"
#include "kana/kana_divided.h"
#include "kana/kana_ink.h"
#include "kana/kana_pairwise.h"

namespace {

constexpr i32 kMaxMarkCands = kMaxCvtStrokes;
constexpr u32 kMixedClasses = 0x3F8;

// Expects _pFet to hold the features of work already. The stroke count goes into the table lookup,
// and a missing table is matched as an empty one, with count 0.
i32 MatchKana(RCCONTEXT* rc, i32 kind, const CvtData* work, RCRESULT* list) {
  const u8* table = nullptr;
  u32 offset = 0;
  u16 count = 0;
  GetCurModelInfo(kind, rc, &table, &offset, &count, work->nStrokes);
  if (table == nullptr) count = 0;
  return newTestLetter(rc, kind, _pFet, work->nStrokes, table == nullptr ? nullptr : table + offset, count, list, 1);
}

void SetBoxes(RCRESULT* list, InkRect box) {
  for (i32 i = 0; i < list->nCand && i < kMaxCands; ++i) list->cand[i].box = box;
}

// The index without the strokes flagged in drop.
InkCInd Without(const InkCInd& full, const bool* drop) {
  InkCInd out = full;
  // From the last stroke down, so a removal cannot shift an index still to be tested.
  for (i32 s = full.nStroke - 1; s >= 0; --s) {
    if (drop[s]) RemoveInkCInd(&out, s);
  }
  return out;
}

void ReadBody(RCCONTEXT* rc, const InkCInd& full, CvtData* work, DakComb* rec) {
  bool drop[kMaxCvtStrokes] = {};
  for (i32 m = 0; m < rec->nMark; ++m) drop[rec->ucMarkIdx[m]] = true;
  InkCInd body = Without(full, drop);
  // A body of size 5 or less is left without candidates, which makes the later steps skip this
  // split. work and _pFet are scratch shared by all splits and hold only the latest subset.
  if (!KANA_InitStrokeInfo(&body, work) || work->box.size <= 5) return;
  GetFeature(work, _pFet);
  if (MatchKana(rc, kKindKana, work, &rec->udBody) != 0) BasicKanaPairwise(&rec->udBody, &body, work, _pFet, rc);
  SetBoxes(&rec->udBody, KANA_GlobalRect(work));
}

void ReadMark(RCCONTEXT* rc, const InkCInd& full, CvtData* work, DakComb* rec) {
  bool drop[kMaxCvtStrokes] = {};
  for (i32 s = 0; s < full.nStroke; ++s) drop[s] = !IsDakMarkedIdx(rec, s);
  InkCInd mark = Without(full, drop);
  if (!KANA_InitStrokeInfo(&mark, work)) return;
  if (work->box.size > 5) {
    GetFeature(work, _pFet);
    if (MatchKana(rc, kKindKanaDak, work, &rec->udMark) != 0) KanaDakutenPairwise(&rec->udMark, work, _pFet, rc);
  } else {
    // Too small to have a shape: one tick is the round mark, two the voiced one.
    rec->udMark.nCand = 1;
    rec->udMark.cand[0] =
        rec->nMark == 1 ? CandEntry{KANA_HANDAKUTEN, 1500, 0, {}} : CandEntry{KANA_DAKUTEN, 750, 0, {}};
  }
  SetBoxes(&rec->udMark, KANA_GlobalRect(work));
}

i32 Extent(const InkRect& r) {
  const i32 w = r.right + 1 - r.left, h = r.bottom + 1 - r.top;
  return w > h ? w : h;
}

// How far the mark lies from where writers put it for this kana; -1 when too far.
i32 PlacementScore(const DakComb& rec, const u16* mean, i32 markDist) {
  i32 px = 0;
  // Anywhere from 20 up to the mean costs nothing, but outside that range the distance is taken
  // from the mean itself: with a mean of 50, position 10 counts as 40 off.
  if (!(rec.nPosX >= 20 && rec.nPosX <= mean[1])) {
    px = abs_i32(rec.nPosX - static_cast<i16>(mean[1]));
    if (px > 250) return -1;
  }
  i32 py = 0;
  const i32 below = static_cast<i16>(mean[2]) - rec.nPosY;
  // Only a mark lower than the mean pays, by the square of the gap; a higher one is free.
  if (below > 0) {
    if (below > 100) return -1;
    py = 3 * below * below;
  }
  const i32 meanSize = static_cast<i16>(mean[3]);
  i32 weight;
  // The weight is a percentage that grows once a mark is larger than the mean: for a mean of 30,
  // size 30 gives 20, size 50 gives 30 and size 100 gives 100. Smaller marks sink to the floor of
  // 10.
  if (rec.nMarkSize > 99)
    weight = 100;
  else if (rec.nMarkSize >= meanSize)
    weight = (rec.nMarkSize - meanSize) / 2 + 20;
  else if (rec.nMarkSize <= 10)
    weight = 10;
  else
    weight = 20 - (meanSize - rec.nMarkSize);
  if (weight < 10) weight = 10;
  // Ten below the mean, with a mark distance of 100 and weight 20: (300 * 12 / 20 + 100) * 20 /
  // 100 = 56.
  return ((py + (2 * px * px) / 3) * 12 / 20 + markDist) * weight / 100;
}

// Keeps one entry per code, the cheaper of the two. The list stays sorted, so in a full one the
// last entry is the worst and gives way only to a smaller total.
void EnterComposed(RCRESULT* list, const CandEntry& body, u16 code, i32 total) {
  CandEntry e = body;
  e.code = code;
  e.distance = static_cast<u16>(total);
  i32 n = list->nCand;
  i32 at = -1;
  for (i32 i = 0; i < n; ++i) {
    if (list->cand[i].code == code) at = i;
  }
  if (at >= 0) {
    if (total < list->cand[at].distance) list->cand[at] = e;
  } else if (n < kMaxCands) {
    list->cand[n++] = e;
  } else if (list->cand[kMaxCands - 1].distance > total) {
    list->cand[kMaxCands - 1] = e;
  }
  list->nCand = static_cast<i16>(n);
  zelSortCandidate(list->cand, n);
}

bool TakesOverlapTerm(u16 code) {
  switch (code) {
    case 0x3052:
    case 0x3070:
    case 0x3076:
    case 0x30B0:
    case 0x30BE:
    case 0x30C0:
    case 0x30C5: return true;
    default: return false;
  }
}

// Scores every body and mark pair of a record into L; returns the record's
// best total, or 5001 when no pair counts.
i32 ScoreRecord(const CvtData* work, DakComb* rec, RCRESULT* L) {
  InkRect body, mark;
  zelInitRect(&body);
  zelInitRect(&mark);
  for (i32 s = 0; s < work->nStrokes; ++s) UnionStrokeRect(IsDakMarkedIdx(rec, s) ? &mark : &body, &work->strokes[s]);
  const i32 d = Extent(body);
  if (d <= 0) return kNoMatchDist + 1;
  const i32 bcx = (body.left + body.right) / 2, bcy = (body.top + body.bottom) / 2;
  const i32 mcx = (mark.left + mark.right) / 2, mcy = (mark.top + mark.bottom) / 2;
  // Offsets are percentages of the body's longer side, y positive upwards: for a body 0..99 both
  // ways, centred at (49, 49), a mark centred at (89, 9) gives 40 and 40.
  rec->nPosX = clamp_i16((mcx - bcx) * 100 / d);
  rec->nPosY = clamp_i16((bcy - mcy) * 100 / d);
  rec->nMarkSize = clamp_i16(Extent(mark) * 100 / d);
  if (rec->nMarkSize <= 9) rec->nMarkSize = 10;

  const InkRect& b0 = rec->udBody.cand[0].box;
  const i32 s0 = Extent(b0);
  const i32 over = b0.right - rec->udMark.cand[0].box.left;
  // A mark starting 19 inside a body 100 wide and no taller gives 19, which adds 190 for the kana
  // that take this term.
  const i32 overlap = (s0 != 0 && over > 0) ? over * 100 / s0 : 0;

  bool haveRef = false;
  u16 mean[4] = {};
  i32 extra = 0;
  i32 best = kNoMatchDist + 1;
  for (i32 bi = 0; bi < rec->udBody.nCand && bi < kMaxCands; ++bi) {
    const CandEntry& b = rec->udBody.cand[bi];
    for (i32 mi = 0; mi < rec->udMark.nCand && mi < kMaxCands; ++mi) {
      const CandEntry& m = rec->udMark.cand[mi];
      const u16 c = GetKanaCompCode(b.code, m.code, 1);
      if (c == 0) continue;
      // The first composable pair fixes the mean position and the overlap term for the whole
      // record.
      if (!haveRef) {
        mean[0] = c;
        if (!GetDakutenMeanPos(mean)) continue;  // every composed kana has a row
        extra = TakesOverlapTerm(c) ? 10 * overlap : 0;
        haveRef = true;
      }
      const i32 s = PlacementScore(*rec, mean, m.distance);
      if (s < 0 || s > kNoMatchDist) continue;
      const i32 total = s + b.distance + extra;
      if (total > kNoMatchDist) continue;
      if (total < best) best = total;
      EnterComposed(L, b, c, total);
    }
  }
  return best;
}

// Splits into body and mark and fills L with the composed readings.
void ReadSplits(RCCONTEXT* rc, const InkCInd& full, CvtData* work, RCRESULT* L, DakComb* bestComb) {
  if (full.nStroke < 2 || !KANA_InitStrokeInfo(&full, work)) return;
  const CvtBox g = work->box;
  u8 marks[kMaxMarkCands];
  i32 k = 0;
  for (i32 s = 0; s < work->nStrokes; ++s) {
    // A mark stroke starts right of the first quarter of the width and ends above the last quarter
    // of the height.
    const CvtBox& b = work->strokes[s].box;
    if (b.minX > g.minX + g.w / 4 && b.maxY < g.maxY - g.h / 4) marks[k++] = static_cast<u8>(s);
  }
  if (k == 0) return;
  // One single mark plus every pair: 3 strokes give 3 + 1 = 4 records.
  const i32 n = k * (k - 1) / 2 + 1;
  std::unique_ptr<DakComb[]> recs(new (std::nothrow) DakComb[n]);
  // Without memory L stays empty and the whole reading still goes ahead.
  if (!recs) {
    ZEL_NoMemory();
    return;
  }
  for (i32 r = 0; r < n; ++r) {
    recs[r] = DakComb{};
    KANA_InitResult(&recs[r].udBody);
    KANA_InitResult(&recs[r].udMark);
  }
  recs[0].nMark = 1;
  // Only the last of the candidate strokes is tried as a mark on its own.
  recs[0].ucMarkIdx[0] = marks[k - 1];
  i32 r = 1;
  for (i32 a = 0; a < k; ++a) {
    for (i32 b = a + 1; b < k; ++b) {
      recs[r].nMark = 2;
      recs[r].ucMarkIdx[0] = marks[a];
      recs[r].ucMarkIdx[1] = marks[b];
      ++r;
    }
  }
  for (i32 i = 0; i < n; ++i) ReadBody(rc, full, work, &recs[i]);
  for (i32 i = 0; i < n; ++i) {
    if ((recs[i].nMark == 1 || recs[i].nMark == 2) && recs[i].udBody.nCand > 0) ReadMark(rc, full, work, &recs[i]);
  }
  // The passes above left a subset in work, while scoring looks strokes up by their index in the
  // whole ink.
  if (!KANA_InitStrokeInfo(&full, work)) return;
  // A total of exactly 5000 enters L but never becomes the best split; on a tie the earlier record
  // stays.
  i32 best = kNoMatchDist;
  i32 bestIdx = -1;
  for (i32 i = 0; i < n; ++i) {
    if (recs[i].udBody.nCand <= 0 || recs[i].udMark.nCand <= 0) continue;
    const i32 t = ScoreRecord(work, &recs[i], L);
    if (t < best) {
      best = t;
      bestIdx = i;
    }
  }
  if (bestIdx >= 0) *bestComb = recs[bestIdx];
}

}  // namespace

u32 IsDakMarkedIdx(const DakComb* rec, i32 s) {
  for (i32 m = 0; m < rec->nMark && m < 2; ++m) {
    if (rec->ucMarkIdx[m] == s) return 1;
  }
  return 0;
}

u32 zelRecognizeKana(RCCONTEXT* rc, InkC* ink, RCRESULT* out, CvtData* work) {
  if (rc == nullptr || rc->nRecMode == 0 || ink == nullptr || ink->nStrokes > kMaxCvtStrokes || work == nullptr ||
      out == nullptr) {
    return 0;
  }
  DakComb best{};
  // A count of 0 remains when no split wins, as real records have 1 or 2.
  best.nMark = 0;
  InkCInd full;
  InitInkCInd(&full, ink);
  RCRESULT L;
  KANA_InitResult(&L);
  // Splits come first because they overwrite work and _pFet; the whole reading then refills both
  // for the steps after the merge, which are given the full ink's strokes and features.
  ReadSplits(rc, full, work, &L, &best);

  KANA_InitResult(out);
  if (full.nStroke > 0 && KANA_InitStrokeInfo(&full, work)) {
    GetFeature(work, _pFet);
    if (MatchKana(rc, kKindKana, work, out) != 0) BasicKanaPairwise(out, &full, work, _pFet, rc);
    SetBoxes(out, KANA_GlobalRect(work));
  }
  mergeZelResult(out, &L);
  KanaPair_Divided_from_Whole(out, work, _pFet, rc, &best);
  if (rc->nMixMode & kMixedClasses) MIXPAIR_AddShapePenalty(rc, ink, work, _pFet, out);
  return out->nCand > 0 && out->cand[0].code != kEmptyCode ? 1 : 0;
}
