/*
 * Builds a per-stroke view of raw ink and turns it into the stroke records and boxes the kana
 * rules work on. The view points into the ink without copying it, so the ink must outlive the
 * index. Removing a stroke changes only the view, and has to happen before KANA_InitStrokeInfo to
 * affect its records.
 */
#include "kana/kana_ink.h"

#include "core/int_math.h"

void InitInkCInd(InkCInd* index, const InkC* ink) {
  *index = InkCInd{};
  index->pInkC = ink;
  if (ink == nullptr) return;
  const i32 n = ink->nStrokes < kMaxCvtStrokes ? ink->nStrokes : kMaxCvtStrokes;
  const i32 points = ink->nPoints < kInkCMaxPoints ? ink->nPoints : kInkCMaxPoints;
  for (i32 s = 0; s < n; ++s) {
    const i32 start = ink->strokeStart[s];
    const i32 count = ink->strokeStart[s + 1] - start;
    InkCIndStroke& e = index->stroke[s];
    // A stroke that is empty or runs past the point limit keeps its slot with no points, so later
    // strokes keep their numbers. With 100 points, a start of 90 and a count of 20 is dropped.
    if (count > 0 && start + count <= points)
      e = {ink->points + start, static_cast<u16>(count)};
    else
      e = {ink->points, 0};
  }
  index->nStroke = static_cast<i16>(n);
}

void RemoveInkCInd(InkCInd* index, i32 s) {
  if (index == nullptr || s < 0 || s >= index->nStroke) return;
  for (i32 i = s; i + 1 < index->nStroke; ++i) index->stroke[i] = index->stroke[i + 1];
  index->stroke[index->nStroke - 1] = {nullptr, 0};
  --index->nStroke;
}

u32 KANA_InitStrokeInfo(const InkCInd* index, CvtData* work) {
  if (index == nullptr || work == nullptr || index->pInkC == nullptr) return 0;
  if (index->nStroke < 0 || index->nStroke > kMaxCvtStrokes || index->pInkC->nPoints > kMaxCharPoints) return 0;
  work->nStrokes = static_cast<u8>(index->nStroke);
  // The origin is taken over all points, even those beyond the number copied per stroke.
  i16 ox = 32767, oy = 32767;
  for (i32 s = 0; s < index->nStroke; ++s) {
    const InkCIndStroke& e = index->stroke[s];
    for (i32 i = 0; i < e.nPoint; ++i) {
      if (e.pPoint[i].x < ox) ox = e.pPoint[i].x;
      if (e.pPoint[i].y < oy) oy = e.pPoint[i].y;
    }
  }
  CvtBox& g = work->box;
  g = CvtBox{32767, 32767, 0, 0, 0, 0, 0, 0, 0};
  for (i32 s = 0; s < index->nStroke; ++s) {
    const InkCIndStroke& e = index->stroke[s];
    CvtStroke& r = work->strokes[s];
    const i32 n = e.nPoint < kCvtStrokePoints ? e.nPoint : kCvtStrokePoints;
    r.nPts = static_cast<u16>(n);
    i16 minX = 32767, minY = 32767, maxX = 0, maxY = 0;
    if (n > 0) {
      minX = maxX = e.pPoint[0].x;
      minY = maxY = e.pPoint[0].y;
    }
    for (i32 i = 0; i < n; ++i) {
      const InkPoint p = e.pPoint[i];
      if (p.x < minX) minX = p.x;
      if (p.x > maxX) maxX = p.x;
      if (p.y < minY) minY = p.y;
      if (p.y > maxY) maxY = p.y;
      // Points are stored relative to the ink's origin, while the boxes keep ink coordinates: with
      // ox = 100, x = 120 is stored as 20 but enters the box as 120.
      r.points[i] = {to_u16(p.x - ox), to_u16(p.y - oy)};
    }
    r.box = CvtBox{to_u16(minX), to_u16(minY), to_u16(maxX), to_u16(maxY), 0, 0, 0, 0, 0};
    FinishCvtBox(&r.box);
    if (r.box.minX < g.minX) g.minX = r.box.minX;
    if (r.box.minY < g.minY) g.minY = r.box.minY;
    if (r.box.maxX > g.maxX) g.maxX = r.box.maxX;
    if (r.box.maxY > g.maxY) g.maxY = r.box.maxY;
  }
  FinishCvtBox(&g);
  return 1;
}

void KANA_InitResult(RCRESULT* list) {
  list->nCand = 0;
  for (CandEntry& e : list->cand) e = CandEntry{kEmptyCode, kNoMatchDist, 0, InkRect{0, 0, 0, 0}};
}

// Only ever grows rect, so the caller must set its start value.
void UnionStrokeRect(InkRect* rect, const CvtStroke* stroke) {
  const CvtBox& b = stroke->box;
  if (to_i16(b.minY) < rect->top) rect->top = to_i16(b.minY);
  if (to_i16(b.minX) < rect->left) rect->left = to_i16(b.minX);
  if (to_i16(b.maxX) > rect->right) rect->right = to_i16(b.maxX);
  if (to_i16(b.maxY) > rect->bottom) rect->bottom = to_i16(b.maxY);
}

InkRect KANA_GlobalRect(const CvtData* work) {
  const CvtBox& b = work->box;
  return InkRect{to_i16(b.minY), to_i16(b.minX), to_i16(b.maxX), to_i16(b.maxY)};
}
