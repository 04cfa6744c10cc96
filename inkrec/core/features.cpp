/*
 * Turns the strokes of one character into per-stroke records: twelve points on a 0..100 grid and a
 * 16-bit class word. GetFeature drives this, and the order of its steps matters, because the
 * quadrant tests split the grid at 50 and so need points that are already normalised.
 * ExtractBodyFet works on finished records alone: it leaves out a range of strokes, stretches the
 * rest over the grid again and refreshes their quadrant bits. Both use the buffers passed in, not
 * the globals defined here.
 */
#include "core/features.h"

#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "core/int_math.h"
#include "core/resample.h"

CvtData _cvtData;
CvtData* _pcvtData = nullptr;
FetStroke _pFet[kMaxCvtStrokes];

const u16 _unBitOp[16] = {0x8000, 0x4000, 0x2000, 0x1000, 0x0800, 0x0400, 0x0200, 0x0100,
                          0x0080, 0x0040, 0x0020, 0x0010, 0x0008, 0x0004, 0x0002, 0x0001};

namespace {

InkPoint AsInk(ZelPoint p) { return {to_i16(p.x), to_i16(p.y)}; }

// A turn of y counts once it comes back by this share of the stroke's extent.
constexpr i32 kTurnShare = 8;

// Four one-hot groups: direction start to end, start quadrant, end quadrant,
// number of downward runs.
u16 PreclassOf(const CvtStroke* r) {
  // Each group takes four bits, from the top down. A stroke from (50, 0) straight down to (50,
  // 100) has direction 3, quadrants 2 and 3 and run class 0: 0x1000 | 0x0200 | 0x0010 | 0x0008 =
  // 0x1218.
  return _unBitOp[GetDirS2E(r)] | _unBitOp[4 + GetPosSpt(r)] | _unBitOp[8 + GetPosEpt(r)] |
         _unBitOp[12 + GetNumDown(r)];
}

}  // namespace

i32 GetFeature(CvtData* d, FetStroke* f) {
  // The box must stay in the fine unit until the loop ends, since SizeNormalize divides by its
  // size. Only the box is put back; the points stay normalised.
  const CvtBox box = ToFineUnit(d);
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
  d->box = box;
  return 1;
}

i32 GetDirS2E(const CvtStroke* r) {
  if (r->nPts == 0) return 0;
  // A shallow line down to the right can come back as 360 and so gives 3, while an exactly level
  // one gives 0.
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

// count is the exclusive end index, not a length from start.
i32 NumDownStroke(const CvtStroke* r, i32 start, i32 count) {
  if (count < 2) return 0;
  const ZelPoint* p = r->points;
  // A writer's wobble on a straight stroke goes up and down by a few
  // hundredths of its length at any size, so a turn is judged against the
  // stroke's own extent. A repeated point neither ends a run nor starts one.
  i32 minX = p[start].x, maxX = minX, minY = p[start].y, maxY = minY;
  for (i32 c = start + 1; c < count; ++c) {
    minX = std::min<i32>(minX, p[c].x);
    maxX = std::max<i32>(maxX, p[c].x);
    minY = std::min<i32>(minY, p[c].y);
    maxY = std::max<i32>(maxY, p[c].y);
  }
  // With an extent of 80 a turn needs 10: y of 10, 60, 55, 90 is one downward run, 10, 60, 45, 90
  // is two. The floor of 1 keeps a level stroke from counting as a run.
  const i32 turn = std::max(1, std::max(maxX - minX, maxY - minY) / kTurnShare);
  // The y the run in hand has reached furthest, down or up; 0 before either.
  i32 low = p[start].y, high = low, heading = 0, n = 0;
  for (i32 c = start + 1; c < count; ++c) {
    const i32 y = p[c].y;
    low = heading > 0 ? low : std::min(low, y);
    high = heading < 0 ? high : std::max(high, y);
    if (heading <= 0 && y - low >= turn) {
      heading = 1;
      high = y;
      ++n;
    } else if (heading >= 0 && high - y >= turn) {
      heading = -1;
      low = y;
    }
  }
  return n;
}

i32 GetNumDown(const CvtStroke* r) {
  const i32 n = NumDownStroke(r, 0, r->nPts);
  if (n <= 1) return 0;
  if (n <= 3) return n - 1;
  return 3;
}

// A yes or no, not a count: 1 if the longest climb and the longest descent between points 1 and 10
// both exceed 20. The end points are left out, and a level step never closes a run.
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
  // The + 1 keeps the divisor above zero for a single point. The shorter side is centred: in a box
  // 50 wide and 25 high, a y offset of 24 gives 48, plus 25 of padding, 73.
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
  // The mask keeps the direction and downward-run groups and clears the two quadrant groups, which
  // rescaling can change.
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
  // Rescaling waits for a second pass because it needs the box of all the kept strokes.
  for (i32 s = 0; s < kept; ++s) {
    for (BytePoint& p : out[s].xy) FetSizeNormalize(&box, &p);
    CalcPositionPreclass(&out[s]);
  }
  return 1;
}
