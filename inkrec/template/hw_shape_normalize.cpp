// Shape normalisation into the 64 frame: by ink density moments (types 4
// and 5) or by the ink's centroid (types 1 to 3).
#include <cstring>

#include "core/int_math.h"
#include "template/hw_base.h"
#include "template/hw_features.h"
#include "template/hw_ink.h"

namespace {

// Rewrites ink coordinates in place so that the shape sits around the middle of a small square
// frame. The moment path builds a density projection per axis, takes a mean and a spread from it,
// evens out very unequal spreads and turns the result into one lookup table per axis. The centroid
// path gets its tables from a length-weighted centre and the ink's extremes. Both then send each
// point through the two tables and return the stroke count, or 0 for ink they refuse. All working
// data lies in the caller's buffer, where the moment path's tables overwrite its projections.
constexpr i32 kAxisCells = HW_FRAME_SIZE;  // projections and moment maps
constexpr i32 kCentroidCells = 2048;       // centroid maps
constexpr u32 kProjectionYAt = 1024;       // byte offset of the y projection
constexpr u32 kCentroidYAt = 2048;

// Before the aspect limit, a variance of 19 gives type 4 a spread of sqrt(19 * 19) + 4 = 23 and
// type 5 one of sqrt(1216 * 19) = 152. A point 5 cells past the mean then lands on 64 * 5 / 23 +
// 31 = 44 or on 576 * 5 / 152 + 32 = 50.
struct MomentConstants {
  u16 weight;
  bool pointDensity;
  u32 factor;
  i32 added;
  i32 fallback;
  bool halfRule;
  i32 centre;
  i32 lowest;
  i32 highest;
  i32 scale;
};

const MomentConstants kType4 = {8, false, 19, 4, 4, true, 31, 1, 62, 64};
const MomentConstants kType5 = {16, true, 1216, 0, 32, false, 32, 0, 63, 576};

// Axis projections: u16 cells kept in a byte buffer.
u16 Cell(const u8* p, i32 i) {
  // Copied bytewise because the caller's byte buffer need not be aligned for u16.
  u16 v = 0;
  std::memcpy(&v, p + 2 * i, 2);
  return v;
}
void AddCell(u8* p, i32 i, i32 add) {
  const u16 v = to_u16(Cell(p, i) + add);
  std::memcpy(p + 2 * i, &v, 2);
}

// Every real point of cleaned ink lies in 0..cells-1; a first entry that is
// a marker means there is no point at all.
bool PointsInside(const u16* ink, i32 cells) {
  if (HWInkX(ink, 0) == HW_PEN_UP) return false;
  for (i32 i = 0; !HWInkIsEnd(ink, i); ++i) {
    if (HWInkX(ink, i) == HW_PEN_UP) continue;
    // Coordinates later index the projections and maps directly, so a single point outside refuses
    // the whole ink before anything is written.
    if (HWInkX(ink, i) >= cells || HWInkY(ink, i) >= cells) return false;
  }
  return true;
}

// Spreads len * w evenly over the cells from a to b, then takes w back at b, because the next
// segment starts there and counts it again. With a = 10, b = 12, len = 5 and w = 8, each cell gets
// 41 / 3 = 13 and cell 12 keeps 5. As len is at least n, the share is at least w and the
// subtraction cannot go below zero.
void AddSegmentDensity(i32 a, i32 b, i32 len, u8* p, u16 w) {
  const i32 lo = a < b ? a : b;
  const i32 hi = a < b ? b : a;
  const i32 n = hi - lo + 1;
  const u16 add = to_u16((len * w + n / 2) / n);
  for (i32 i = lo; i <= hi; ++i) AddCell(p, i, add);
  AddCell(p, b, -static_cast<i32>(w));
}

struct Moment {
  u32 mean;
  i32 spread;
};

Moment AxisMoments(const u8* p, i32 lo, i32 hi, const MomentConstants& k) {
  u32 sum = 0;
  for (i32 x = lo; x <= hi; ++x) sum += Cell(p, x);
  // An empty projection would divide by zero below.
  if (lo > hi || sum == 0) return {static_cast<u32>(lo), k.fallback};
  // Starting at half the divisor rounds the mean to the nearest cell.
  u32 first = sum / 2;
  for (i32 x = lo; x <= hi; ++x) first += Cell(p, x) * static_cast<u32>(x);
  const u32 mean = first / sum;
  u32 var = 0;
  for (i32 x = lo; x <= hi; ++x) {
    const u32 d = static_cast<u32>(x) - mean;  // the square is right modulo 2^32
    var += Cell(p, x) * d * d;
  }
  const i32 spread = static_cast<i32>(HW_sqrt(k.factor * ((sum / 2 + var) / sum))) + k.added;
  // The spread is a divisor in MapAxisMoment. Type 5 adds nothing to the root, so ink in one
  // column has spread 0 and needs the fallback.
  return {mean, spread > 0 ? spread : k.fallback};
}

// Raises the smaller spread, which makes that axis stretch less, so thin ink stays thin. Half
// rule: 10 against 50 becomes 10 + (30 >> 1) = 25. Otherwise 10 against 64 becomes 47.
void LimitAspect(i32* spreadX, i32* spreadY, bool halfRule) {
  const bool xSmaller = *spreadX <= *spreadY;
  i32* s = xSmaller ? spreadX : spreadY;
  const i32 t = xSmaller ? *spreadY : *spreadX;
  if (halfRule) {
    if (t - 2 * *s > 0) *s += (t - 2 * *s) >> 1;
  } else if (*s < (47 * t) / 64) {
    *s = (47 * t) / 64;
  }
}

void MapAxisMoment(i32 lo, i32 hi, Moment m, u8* map, const MomentConstants& k) {
  if (lo == hi) {
    map[hi] = to_u8(k.centre);
    return;
  }
  for (i32 x = lo; x <= hi; ++x) {
    const i32 v = k.scale * (x - static_cast<i32>(m.mean)) / m.spread + k.centre;
    map[x] = to_u8(GL_BoundValue(v, k.highest, k.lowest));
  }
}

void ApplyAxisMaps(u16* ink, const u8* mapX, const u8* mapY) {
  for (i32 i = 0; !HWInkIsEnd(ink, i); ++i) {
    if (HWInkX(ink, i) == HW_PEN_UP) continue;
    ink[2 * i] = mapX[HWInkX(ink, i)];
    ink[2 * i + 1] = mapY[HWInkY(ink, i)];
  }
}

// Linear ramp from va at a to vb at b, rounded to nearest: from 0 to 10 with values 1 to 31, cell
// 4 gets 1 + (5 + 120) / 10 = 13. Padding can push the ends outside the map, so those cells are
// skipped.
void FillRamp(i32 a, i32 b, i32 va, i32 vb, u8* map) {
  if (b <= a) return;
  const i32 n = b - a;
  for (i32 t = 0; t <= n; ++t) {
    const i32 at = a + t;
    if (at >= 0 && at < kCentroidCells) map[at] = to_u8(va + (n / 2 + t * (vb - va)) / n);
  }
}

// The low edge goes to 1, the centroid to 31 and the high edge to 62. If the centroid falls on an
// unpadded edge, one ramp is empty and the other still writes that cell.
void MapAxisCentroid(i32 lo, i32 hi, i32 pad, u32 sum, u32 weight, u8* map) {
  if (lo == hi) {
    map[hi] = 31;
    return;
  }
  const i32 c = static_cast<i32>((sum + (weight >> 1)) / weight);
  FillRamp(lo - pad, c, 1, 31, map);
  FillRamp(c, hi + pad, 31, 62, map);
}

i32 SegmentLength(i32 px, i32 py, i32 qx, i32 qy) {
  const i32 dx = abs_i32(qx - px);
  const i32 dy = abs_i32(qy - py);
  return (dx > dy ? dx : dy) + 1;
}

}  // namespace

i32 HWX_NormalizeMoment(u16* ink, u8* buffer, u32 type) {
  if (ink == nullptr || buffer == nullptr || (type != 4 && type != 5)) return 0;
  if (!PointsInside(ink, kAxisCells)) return 0;
  const MomentConstants& k = type == 5 ? kType5 : kType4;
  u8* px = buffer;
  u8* py = buffer + kProjectionYAt;
  std::memset(buffer, 0, 2 * kProjectionYAt);
  HWExtremes e{HWInkX(ink, 0), HWInkY(ink, 0), HWInkX(ink, 0), HWInkY(ink, 0)};
  i32 strokes = 0;
  u32 total = 0;
  i32 points = 0;
  bool haveLast = false;
  i32 lastX = 0;
  i32 lastY = 0;
  for (i32 i = 0;; ++i) {
    if (HWInkX(ink, i) == HW_PEN_UP) {
      // Counts markers, the end marker included, so the last stroke is counted too.
      ++strokes;
      if (HWInkIsEnd(ink, i)) break;
      continue;
    }
    const i32 x = HWInkX(ink, i);
    const i32 y = HWInkY(ink, i);
    if (haveLast) {  // within a stroke, and the pen-up jump between strokes
      const i32 len = SegmentLength(lastX, lastY, x, y);
      AddSegmentDensity(lastX, x, len, px, k.weight);
      AddSegmentDensity(lastY, y, len, py, k.weight);
      total += static_cast<u32>(len);
    }
    e.Take(x, y);
    ++points;
    haveLast = true;
    lastX = x;
    lastY = y;
  }
  // Each segment gave up its end point to the next one; the final point has no successor and is
  // added here.
  AddCell(px, lastX, k.weight);
  AddCell(py, lastY, k.weight);
  total += 2;
  // A lone dot has no shape to scale; it is refused with its coordinates unchanged.
  if (strokes == 1 && e.minX == e.maxX && e.minY == e.maxY) return 0;
  if (k.pointDensity) {
    // The average weight per point goes to each point's cells on top of the line density: total
    // 50, weight 16 and 10 points give 80.
    const i32 d = static_cast<i32>(total * k.weight / static_cast<u32>(points));
    for (i32 i = 0; !HWInkIsEnd(ink, i); ++i) {
      if (HWInkX(ink, i) == HW_PEN_UP) continue;
      AddCell(px, HWInkX(ink, i), d);
      AddCell(py, HWInkY(ink, i), d);
    }
  }
  Moment mx = AxisMoments(px, e.minX, e.maxX, k);
  Moment my = AxisMoments(py, e.minY, e.maxY, k);
  LimitAspect(&mx.spread, &my.spread, k.halfRule);
  u8* mapX = buffer;
  u8* mapY = buffer + kProjectionYAt;
  std::memset(mapX, 0, kAxisCells);
  std::memset(mapY, 0, kAxisCells);
  MapAxisMoment(e.minX, e.maxX, mx, mapX, k);
  MapAxisMoment(e.minY, e.maxY, my, mapY, k);
  ApplyAxisMaps(ink, mapX, mapY);
  return strokes;
}

i32 HWX_NormalizeCentroid(u16* ink, u8* buffer) {
  if (ink == nullptr || buffer == nullptr || !PointsInside(ink, kCentroidCells)) return 0;
  HWExtremes e{HWInkX(ink, 0), HWInkY(ink, 0), HWInkX(ink, 0), HWInkY(ink, 0)};
  u32 sx = 0;
  u32 sy = 0;
  u32 weight = 0;
  i32 strokes = 0;
  bool inStroke = false;
  i32 lastX = 0;
  i32 lastY = 0;
  for (i32 i = 0;; ++i) {
    if (HWInkX(ink, i) == HW_PEN_UP) {
      if (inStroke) {  // the stroke's last point
        sx += 2u * static_cast<u32>(lastX);
        sy += 2u * static_cast<u32>(lastY);
        weight += 2;
      }
      ++strokes;
      inStroke = false;
      if (HWInkIsEnd(ink, i)) break;
      continue;
    }
    const i32 x = HWInkX(ink, i);
    const i32 y = HWInkY(ink, i);
    if (inStroke) {
      const u32 len = static_cast<u32>(SegmentLength(lastX, lastY, x, y));
      // Sums are doubled to avoid halves, and the end point is left to the next segment or the
      // pen-up. From x = 2 to 5, len is 4 and 4 * 7 - 10 = 18 = 2 * (2 + 3 + 4) with weight 6; the
      // pen-up adds 10 and 2, so the centre is (28 + 4) / 8 = 4.
      sx += len * static_cast<u32>(lastX + x) - 2u * static_cast<u32>(x);
      sy += len * static_cast<u32>(lastY + y) - 2u * static_cast<u32>(y);
      weight += 2 * (len - 1);
    }
    e.Take(x, y);
    inStroke = true;
    lastX = x;
    lastY = y;
  }
  if (strokes == 1 && e.minX == e.maxX && e.minY == e.maxY) return 0;
  const i32 w = e.maxX + 1 - e.minX;
  const i32 h = e.maxY + 1 - e.minY;
  i32 padX = 0;
  i32 padY = 0;
  // Ink more than twice as long as wide gets its short side padded, so that it does not fill the
  // frame: w = 10 and h = 50 give 15 cells on either side.
  if (w <= h) {
    if (h - 2 * w > 0) padX = (h - 2 * w) >> 1;
  } else if (w - 2 * h > 0) {
    padY = (w - 2 * h) >> 1;
  }
  u8* mapX = buffer;
  u8* mapY = buffer + kCentroidYAt;
  std::memset(buffer, 0, 2 * kCentroidCells);
  MapAxisCentroid(e.minX, e.maxX, padX, sx, weight, mapX);
  MapAxisCentroid(e.minY, e.maxY, padY, sy, weight, mapY);
  ApplyAxisMaps(ink, mapX, mapY);
  return strokes;
}

i32 HWX_NormalizeShape(u16* ink, u8* buffer, u32 type) {
  i32 strokes = 0;
  if (type >= 1 && type <= 3) {
    strokes = HWX_NormalizeCentroid(ink, buffer);
  } else if (type == 4 || type == 5) {
    strokes = HWX_NormalizeMoment(ink, buffer, type);
  }
  // The grid drawing gets the same buffer, so the axis maps must be finished with by now. Other
  // types give 0 strokes and draw nothing.
  if (strokes > 0) HWX_DrawDirectionGrid(ink, buffer);
  return strokes;
}
