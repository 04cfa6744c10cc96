/*
 * Tests a leading voiced kana by the gap between its mark and one chosen point of the body, and
 * reorders the list if the gap is too small. A table row picks the stroke, the point and the
 * limits; codes without a row leave the list alone. Passing a single limit is enough to keep the
 * order. Stroke numbers index work, fet and the mark record alike, so all three must describe the
 * same ink.
 */
#include "kana/kana_divided.h"

#include "core/geometry.h"
#include "core/kana_tables.h"
#include "core/shape_measures.h"

namespace {

// Marks a limit as unused; its test is then skipped.
constexpr i16 kNoLimit = -32768;

struct DividedKanaInfo {
  u16 unCode;
  u16 unReserved;
  u32 nStrokeSel;  // 1: the top stroke; 0: the larger body strokes
  u32 nPointSel;   // 0: top-most point; 1: right-most point
  i16 nLimitX;
  i16 nLimitY;
};
static_assert(sizeof(DividedKanaInfo) == 16, "rows of 16 bytes");

const DividedKanaInfo _stDividedKanaInfo[5] = {
    {0x3076, 0, 1, 0, 5, kNoLimit}, {0x3077, 0, 1, 0, 5, kNoLimit}, {0x3070, 0, 0, 0, 5, kNoLimit},
    {0x30BE, 0, 0, 0, 5, kNoLimit}, {0x30B0, 0, 0, 1, -5, -5},
};

bool Voiced(u16 code) {
  const i32 t = GetKanaType(code);
  return t == KANA_VOICED || t == KANA_SEMIVOICED;
}

// The larger of the body strokes that lies furthest right, or -1.
i32 LargeBodyStroke(const CvtData* work, const DakComb* best) {
  const i32 n = work->nStrokes;
  // Areas in 64 bits: a box's sides reach 65535.
  i32 order[kMaxCvtStrokes];
  i64 area[kMaxCvtStrokes];
  for (i32 s = 0; s < n; ++s) {
    order[s] = s;
    // Mark strokes count as zero area, so they sort last and cannot pass the size test below.
    area[s] = IsDakMarkedIdx(best, s) ? 0 : i64{work->strokes[s].box.w} * work->strokes[s].box.h;
  }
  for (i32 i = 1; i < n; ++i) {  // stable, descending
    for (i32 j = i; j > 0 && area[order[j]] > area[order[j - 1]]; --j) {
      const i32 t = order[j];
      order[j] = order[j - 1];
      order[j - 1] = t;
    }
  }
  const InkRect& b = best->udBody.cand[0].box;
  const i64 a = i64{b.bottom - b.top} * (b.right - b.left);
  // A stroke must cover more than a fifth of the body box: for a box of 100 by 80 that is more
  // than 1600. If even the largest fails, -1 makes the caller leave the list as it is.
  if (n == 0 || area[order[0]] * 100 <= 20 * a) return -1;
  i32 pick = order[0];
  for (i32 i = 1; i < n && i < 2 && area[order[i]] * 100 > 20 * a; ++i) {
    if (work->strokes[order[i]].box.cx >= work->strokes[pick].box.cx) pick = order[i];
  }
  return pick;
}

}  // namespace

void KanaPair_Divided_from_Whole(RCRESULT* list, CvtData* work, FetStroke* fet, RCCONTEXT*, const DakComb* best) {
  if (list == nullptr || work == nullptr || fet == nullptr || best == nullptr || list->nCand < 1) return;
  const u16 top = list->cand[0].code;
  if (!Voiced(top)) return;
  const DividedKanaInfo* row = nullptr;
  for (const DividedKanaInfo& r : _stDividedKanaInfo) {
    if (r.unCode == top) row = &r;
  }
  if (row == nullptr || work->nStrokes < 1 || work->nStrokes > kMaxCvtStrokes) return;

  const i32 s = row->nStrokeSel == 1 ? GetTopStrokeIdx2(fet, work->nStrokes) : LargeBodyStroke(work, best);
  if (s < 0 || s >= work->nStrokes) return;
  u16 idx = 0;
  i16 v = 0;
  if (row->nPointSel == 0)
    GetMinY4ManyPts(fet[s].xy, 0, 11, &idx, &v);
  else
    GetMaxX4ManyPts(fet[s].xy, 0, 11, &idx, &v);
  if (idx >= kFetPoints) return;
  const i32 x = fet[s].xy[idx].x, y = fet[s].xy[idx].y;

  // If no mark stroke is usable, these seeds make the horizontal gap huge, so the function returns
  // without reordering.
  i32 markLeft = 32767, markBottom = -32768;
  for (i32 m = 0; m < best->nMark && m < 2; ++m) {
    const i32 ms = best->ucMarkIdx[m];
    if (ms >= work->nStrokes) continue;
    u16 i = 0;
    i16 val = 0;
    GetMinX4ManyPtsB(fet[ms].xy, 0, 12, &i, &val);
    if (val < markLeft) markLeft = val;
    GetMaxY4ManyPts(fet[ms].xy, 0, 12, &i, &val);
    if (val > markBottom) markBottom = val;
  }
  // With a limit of 5 and x = 60, a mark starting at 66 keeps the order, while 65 does not. The
  // row with -5 tolerates a small overlap.
  if (row->nLimitX != kNoLimit && markLeft - x > row->nLimitX) return;
  if (row->nLimitY != kNoLimit && y - markBottom > row->nLimitY) return;

  // Plain readings first; the distance column stays where it is.
  const i32 n = list->nCand < kMaxCands ? list->nCand : kMaxCands;
  CandEntry moved[kMaxCands];
  i32 k = 0;
  // Two passes keep the order within each group: ぶ ふ ぷ becomes ふ ぶ ぷ.
  for (i32 pass = 0; pass < 2; ++pass) {
    for (i32 i = 0; i < n; ++i) {
      if (Voiced(list->cand[i].code) == (pass == 1)) moved[k++] = list->cand[i];
    }
  }
  for (i32 i = 0; i < n; ++i) {
    list->cand[i].code = moved[i].code;
    list->cand[i].flags = moved[i].flags;
    list->cand[i].box = moved[i].box;
  }
}
