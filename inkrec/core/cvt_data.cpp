#include "core/cvt_data.h"

#include <algorithm>

#include "core/int_math.h"

namespace {

// The resampled points fall on whole units of the ink they are taken from:
// coarse for a small letter, and not the points of the same letter written
// larger. Resampled at a power of two of the ink's unit that brings the
// letter to at least kFineSize, the points of a letter written 2, 4 or 8
// times larger are the same.
constexpr i32 kFineSize = 2048;
constexpr i32 kMaxFineCoord = 32767;

i32 FineUnit(const CvtData& d) {
  i32 far = 1;
  for (i32 s = 0; s < d.nStrokes; ++s) {
    const CvtStroke& r = d.strokes[s];
    for (i32 i = 0; i < r.nPts; ++i)
      far = std::max({far, static_cast<i32>(r.points[i].x), static_cast<i32>(r.points[i].y)});
  }
  i32 k = 1;
  while (d.box.size * k < kFineSize && 2 * k * far <= kMaxFineCoord) k *= 2;
  return k;
}

void ScaleInk(CvtData* d, i32 k) {
  if (k == 1) return;
  for (i32 s = 0; s < d->nStrokes; ++s) {
    CvtStroke& r = d->strokes[s];
    for (i32 i = 0; i < r.nPts; ++i) r.points[i] = {to_u16(r.points[i].x * k), to_u16(r.points[i].y * k)};
  }
  // SizeNormalize reads only the centre relative to the corner, and the size.
  CvtBox& b = d->box;
  b.maxX = to_u16((b.maxX - b.minX) * k);
  b.maxY = to_u16((b.maxY - b.minY) * k);
  b.minX = 0;
  b.minY = 0;
  FinishCvtBox(&b);
}

}  // namespace

void FinishCvtBox(CvtBox* b) {
  b->cx = to_u16((b->minX + b->maxX) >> 1);
  b->cy = to_u16((b->minY + b->maxY) >> 1);
  const i32 w = b->maxX - b->minX, h = b->maxY - b->minY;
  b->w = to_u16(w > 1 ? w : 1);
  b->h = to_u16(h > 1 ? h : 1);
  b->size = b->w > b->h ? b->w : b->h;
}

i32 Ink2engData(const RCCONTEXT* ctx, const InkC* ink, CvtData* d) {
  const u8 nStrokes = static_cast<u8>(ink->nStrokes & 0xFF);
  if (nStrokes > kMaxCvtStrokes || ink->nPoints > kMaxCharPoints) return 0;
  d->nStrokes = nStrokes;
  i16 ox = 32767, oy = 32767;
  for (i32 i = 0; i < ink->nPoints; ++i) {
    if (ink->points[i].x < ox) ox = ink->points[i].x;
    if (ink->points[i].y < oy) oy = ink->points[i].y;
  }
  CvtBox& g = d->box;
  g.minX = 32767;
  g.minY = 32767;
  g.maxX = 0;
  g.maxY = 0;
  const bool dotsCount = (ctx->nRecMode & RM_LETTERS) && !(ctx->nRecMode & RM_ANY_SYMBOL);
  i32 dots = 0;
  for (i32 s = 0; s < nStrokes; ++s) {
    CvtStroke& r = d->strokes[s];
    const i32 start = ink->strokeStart[s];
    i32 n = ink->strokeStart[s + 1] - start;
    if (n < 0 || start + n > ink->nPoints) n = 0;
    r.nPts = static_cast<u16>(n);
    i16 minX = 32767, minY = 32767, maxX = 0, maxY = 0;
    if (n > 0) {
      minX = maxX = ink->points[start].x;
      minY = maxY = ink->points[start].y;
    }
    for (i32 i = 0; i < n; ++i) {
      const InkPoint p = ink->points[start + i];
      if (p.x < minX) minX = p.x;
      if (p.x > maxX) maxX = p.x;
      if (p.y < minY) minY = p.y;
      if (p.y > maxY) maxY = p.y;
      r.points[i] = {to_u16(p.x - ox), to_u16(p.y - oy)};
    }
    r.box.minX = to_u16(minX);
    r.box.minY = to_u16(minY);
    r.box.maxX = to_u16(maxX);
    r.box.maxY = to_u16(maxY);
    FinishCvtBox(&r.box);
    if (dotsCount && n <= 3 && r.box.w <= 6 && r.box.h <= 6) ++dots;
    if (r.box.minX < g.minX) g.minX = r.box.minX;
    if (r.box.minY < g.minY) g.minY = r.box.minY;
    if (r.box.maxX > g.maxX) g.maxX = r.box.maxX;
    if (r.box.maxY > g.maxY) g.maxY = r.box.maxY;
  }
  FinishCvtBox(&g);
  if (nStrokes == 0 || dots == nStrokes) return 0;
  return 1;
}

void SizeNormalize(const CvtData* d, ZelPoint* p) {
  const CvtBox& b = d->box;
  const i32 x = (p->x - (b.cx - b.minX)) * 100 / b.size + 50;
  const i32 y = (p->y - (b.cy - b.minY)) * 100 / b.size + 50;
  p->x = static_cast<u16>(x & 0xFF);
  p->y = static_cast<u16>(y & 0xFF);
}

CvtBox ToFineUnit(CvtData* d) {
  const CvtBox box = d->box;
  ScaleInk(d, FineUnit(*d));
  return box;
}
