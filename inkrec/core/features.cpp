#include "core/features.h"

#include <cstring>

#include "core/geometry.h"
#include "core/int_math.h"
#include "core/resample.h"

CvtData _cvtData;
CvtData* _pcvtData = nullptr;
FetStroke _pFet[kMaxCvtStrokes];

const u16 _unBitOp[16] = {0x8000, 0x4000, 0x2000, 0x1000, 0x0800, 0x0400, 0x0200, 0x0100,
                          0x0080, 0x0040, 0x0020, 0x0010, 0x0008, 0x0004, 0x0002, 0x0001};

void FinishCvtBox(CvtBox* b) {
  b->cx = to_u16((b->minX + b->maxX) >> 1);
  b->cy = to_u16((b->minY + b->maxY) >> 1);
  const i32 w = b->maxX - b->minX, h = b->maxY - b->minY;
  b->w = to_u16(w > 1 ? w : 1);
  b->h = to_u16(h > 1 ? h : 1);
  b->size = b->w > b->h ? b->w : b->h;
}

namespace {

InkPoint AsInk(ZelPoint p) { return {to_i16(p.x), to_i16(p.y)}; }

// Four one-hot groups: direction start to end, start quadrant, end quadrant,
// number of downward runs.
u16 PreclassOf(const CvtStroke* r) {
  return _unBitOp[GetDirS2E(r)] | _unBitOp[4 + GetPosSpt(r)] | _unBitOp[8 + GetPosEpt(r)] |
         _unBitOp[12 + GetNumDown(r)];
}

}  // namespace

i32 Ink2engData(const RCCONTEXT* ctx, const InkC* ink, CvtData* d) {
  const u8 nStrokes = static_cast<u8>(ink->nStrokes & 0xFF);
  if (nStrokes > kMaxCvtStrokes || ink->nPoints > 498) return 0;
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

i32 GetFeature(CvtData* d, FetStroke* f) {
  newPreprocessing(d);
  for (i32 s = 0; s < d->nStrokes; ++s) {
    CvtStroke& r = d->strokes[s];
    for (i32 i = 0; i < kFetPoints; ++i) SizeNormalize(d, &r.points[i]);
    FetStroke& fs = f[s];
    std::memset(&fs, 0, sizeof fs);
    fs.preclass = PreclassOf(&r);
    fs.nCoord = 2 * kFetPoints;
    for (i32 i = 0; i < kFetPoints; ++i) fs.xy[i] = {to_u8(r.points[i].x), to_u8(r.points[i].y)};
  }
  return 1;
}

i32 GetDirS2E(const CvtStroke* r) {
  if (r->nPts == 0) return 0;
  const i32 a = newGetTwoPtAngle(AsInk(r->points[0]), AsInk(r->points[r->nPts - 1]));
  if (a < 90) return 0;
  if (a < 180) return 1;
  if (a < 270) return 2;
  return 3;
}

i32 GetPtQuadrant(i32 x, i32 y) {
  if (x < 50) return y < 50 ? 0 : 1;
  return y < 50 ? 2 : 3;
}

i32 GetPosSpt(const CvtStroke* r) { return GetPtQuadrant(r->points[0].x, r->points[0].y); }

i32 GetPosEpt(const CvtStroke* r) {
  const ZelPoint p = r->points[r->nPts > 0 ? r->nPts - 1 : 0];
  return GetPtQuadrant(p.x, p.y);
}

i32 NumDownStroke(const CvtStroke* r, i32 start, i32 count) {
  if (count < 2) return 0;
  const ZelPoint* p = r->points;
  i32 n = 0;
  for (i32 c = start + 1; c < count - 1; ++c) {
    if (p[c - 1].y < p[c].y && p[c].y >= p[c + 1].y) ++n;
  }
  if (p[count - 1].y > p[count - 2].y) ++n;
  return n;
}

i32 GetNumDown(const CvtStroke* r) {
  const i32 n = NumDownStroke(r, 0, r->nPts);
  if (n <= 1) return 0;
  if (n <= 3) return n - 1;
  return 3;
}

i32 GetYTurnCount(const FetStroke* f) {
  const BytePoint* p = f->xy;
  i32 run = p[1].y - p[2].y;
  i32 down = 0, up = 0;
  const auto judge = [&](i32 v) {
    if (v < 0) {
      if (v < down) down = v;
    } else if (v > up) {
      up = v;
    }
  };
  for (i32 j = 2; j <= 9; ++j) {
    const i32 s = p[j].y - p[j + 1].y;
    if (run * s >= 0) {
      run += s;
    } else {
      judge(run);
      run = s;
    }
  }
  judge(run);
  return (5 * abs_i32(down) > 100 && 5 * up > 100) ? 1 : 0;
}

void FetSizeNormalize(const InkRect* box, BytePoint* p) {
  const i32 w = box->right + 1 - box->left;
  const i32 h = box->bottom + 1 - box->top;
  const i32 s = w > h ? w : h;
  i32 x = (p->x - box->left) * 100 / s;
  i32 y = (p->y - box->top) * 100 / s;
  if (w >= h) {
    y += (100 - h * 100 / w) / 2;
  } else {
    x += (100 - w * 100 / h) / 2;
  }
  p->x = to_u8(x);
  p->y = to_u8(y);
}

void CalcPositionPreclass(FetStroke* f) {
  f->preclass = static_cast<u16>((f->preclass & 0xF00F) | _unBitOp[4 + GetPtQuadrant(f->xy[0].x, f->xy[0].y)] |
                                 _unBitOp[8 + GetPtQuadrant(f->xy[11].x, f->xy[11].y)]);
}

i32 ExtractBodyFet(const FetStroke* f, i32 n, FetStroke* out, i32 first, i32 last) {
  if (!f || !out || n > kMaxCvtStrokes || n <= 0 || first > last || first >= n) return 0;
  i32 kept = 0;
  InkRect box;
  box.top = 32767;
  box.left = 32767;
  box.right = -32768;
  box.bottom = -32768;
  for (i32 s = 0; s < n; ++s) {
    if (s >= first && s <= last) continue;
    out[kept] = f[s];
    for (const BytePoint& p : f[s].xy) {
      if (p.x < box.left) box.left = p.x;
      if (p.x > box.right) box.right = p.x;
      if (p.y < box.top) box.top = p.y;
      if (p.y > box.bottom) box.bottom = p.y;
    }
    ++kept;
  }
  if (kept == 0) return 0;
  for (i32 s = 0; s < kept; ++s) {
    for (BytePoint& p : out[s].xy) FetSizeNormalize(&box, &p);
    CalcPositionPreclass(&out[s]);
  }
  return 1;
}
