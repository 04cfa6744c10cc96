// Ink or paper for each pixel of a cell: clear pixels by the thresholds,
// doubtful ones by runs, decided neighbours and the local extremes.
#include <algorithm>

#include "layout/binarize_access.h"

namespace {

constexpr u8 kInk = 0;
constexpr u8 kPaper = 255;

// Rounded average of the r pixels from distance 1 to r along (dx, dy).
i32 RunAverage(const BinarizeState* s, i32 x, i32 y, i32 dx, i32 dy, i32 r) {
  i32 sum = 0;
  for (i32 k = 1; k <= r; k++) sum += GreyAt(s, x + k * dx, y + k * dy);
  return r == 4 ? (sum + 2) >> 2 : (sum + 2) / r;
}

// Largest and smallest directional average over the eight directions whose
// run stays inside the block; none leaves 0 and 255.
void LocalMaxMin(BinarizeState* s, i32 r) {
  const i32 x = s->col, y = s->row;
  const bool up = y >= r, down = y < s->imageHeight - r;
  const bool left = x >= r, right = x < s->imageWidth - r;
  s->localMax = 0;
  s->localMin = 255;
  auto take = [&](bool fits, i32 dx, i32 dy) {
    if (!fits) return;
    const i32 a = RunAverage(s, x, y, dx, dy, r);
    s->localMax = std::max(s->localMax, a);
    s->localMin = std::min(s->localMin, a);
  };
  take(up, 0, -1);
  take(down, 0, 1);
  take(left, -1, 0);
  take(right, 1, 0);
  take(up && left, -1, -1);
  take(up && right, 1, -1);
  take(down && left, -1, 1);
  take(down && right, 1, 1);
}

// Extremes met walking up to r pixels up, down, left and right, each walk
// stopping after the first pixel that steps more than stepLimit away from
// what it met before.
void DirMaxMin(BinarizeState* s, i32 r) {
  const i32 x = s->col, y = s->row, v = s->pixelValue, t = s->stepLimit;
  const bool fits[4] = {y > r - 1, y<s->imageHeight - r, x> r - 1, x < s->imageWidth - r};
  const i32 dx[4] = {0, 0, -1, 1};
  const i32 dy[4] = {-1, 1, 0, 0};
  for (i32 d = 0; d < 4; d++) {
    i32 mx = v, mn = v;
    if (fits[d]) {
      for (i32 k = 1; k <= r; k++) {
        const i32 p = GreyAt(s, x + k * dx[d], y + k * dy[d]);
        mx = std::max(mx, p);
        mn = std::min(mn, p);
        if (mx - p > t || p - mn > t) break;
      }
    }
    s->dirMax[d] = mx;
    s->dirMin[d] = mn;
  }
}

enum Dir { kUp, kDown, kLeft, kRight };

// A pixel that neither the thresholds nor a run settled.
u8 DecideSingle(BinarizeState* s, i32 r) {
  const i32 v = s->pixelValue;
  LocalMaxMin(s, r);
  if (v <= s->localMin) return kInk;
  if (v >= s->localMax) return kPaper;
  const i32 d1 = v - s->localMin;
  const i32 d2 = s->localMax - v;
  if (d2 / 3 >= d1 / 2) return kInk;
  if (d1 / 3 >= d2 / 2) return kPaper;

  s->stepLimit = std::min(s->highThresh - s->lowThresh, 20);
  DirMaxMin(s, r);
  const i32 t = s->stepLimit;
  const bool a = s->dirMax[kUp] - v <= t || s->dirMax[kDown] - v <= t;
  const bool b = v - s->dirMin[kLeft] > t && v - s->dirMin[kRight] > t;
  const bool c = s->dirMax[kLeft] - v <= t || s->dirMax[kRight] - v <= t;
  const bool d = v - s->dirMin[kUp] > t && v - s->dirMin[kDown] > t;
  if (!((a || b) && (c || d))) return kInk;
  if ((b && a) || (d && c)) return kPaper;
  return v > s->midThresh ? kPaper : kInk;
}

void BinarizeChar(BinarizeState* s, i32 limit, i32 r) {
  const i32 lo = s->lowThresh;
  const i32 hi = s->highThresh;
  s->midThresh = (lo + hi) / 2;
  const i32 span = hi - lo;
  const i32 runLimit = std::min(limit, hi + span / 2);
  const i32 first = s->cellY0;
  const i32 last = s->cellY1 - 1;

  // A pixel carried on by dark (or light) pixels above or below belongs to
  // a vertical stroke (or gap), which ends a horizontal run.
  auto darkBelowOrAbove = [&](i32 x, i32 y, i32 g) {
    return (y < last - 1 && GreyAt(s, x, y + 1) <= g + 1 && GreyAt(s, x, y + 2) <= g + 3) ||
           (y > first + 1 && GreyAt(s, x, y - 1) <= g + 1 && GreyAt(s, x, y - 2) <= g + 3);
  };
  auto lightBelowOrAbove = [&](i32 x, i32 y) {
    return (y < last - 1 && GreyAt(s, x, y + 1) > lo && GreyAt(s, x, y + 2) > lo) ||
           (y > first + 1 && GreyAt(s, x, y - 1) > lo && GreyAt(s, x, y - 2) > lo);
  };

  for (i32 y = first; y <= last; y++) {
    s->row = y;
    s->rowBase = y * s->imageWidth;
    i32 x = s->cellX1 - 1;
    while (x >= s->cellX0) {
      s->col = x;
      const i32 v = GreyAt(s, x, y);
      if (v <= lo || v >= hi) {
        SetOut(s, x, y, v <= lo ? kInk : kPaper);
        x--;
        continue;
      }
      s->pixelValue = v;

      i32 end = x - 1;
      while (end >= s->cellX0) {
        const i32 g = GreyAt(s, end, y);
        if (g >= runLimit || darkBelowOrAbove(end, y, g)) break;
        end--;
      }
      u8 runValue = kInk;
      if (x - end < 5) {
        end = x - 1;
        while (end >= s->cellX0 && GreyAt(s, end, y) >= lo && !lightBelowOrAbove(end, y)) end--;
        runValue = kPaper;
      }
      if (x - end >= 5) {
        for (i32 k = x; k > end; k--) SetOut(s, k, y, runValue);
        x = end;
        continue;
      }

      if (!(x < s->imageWidth - 1 && y >= 1 && HasFixBinVal(s))) SetOut(s, x, y, DecideSingle(s, r));
      x--;
    }
  }
}

}  // namespace

i32 HasFixBinVal(BinarizeState* s) {
  const i32 x = s->col, y = s->row, v = s->pixelValue;
  auto settle = [&](i32 nx, i32 ny) {
    const i32 decided = OutAt(s, nx, ny);
    const i32 g = GreyAt(s, nx, ny);
    if (decided == kPaper && g <= v) return static_cast<i32>(kPaper);
    if (decided == kInk && g >= v) return static_cast<i32>(kInk);
    return -1;
  };
  i32 value = settle(x + 1, y);
  if (value < 0) value = settle(x, y - 1);
  if (value < 0) return 0;
  SetOut(s, x, y, static_cast<u8>(value));
  return 1;
}

void GetMaxMin_4(BinarizeState* s) { LocalMaxMin(s, 4); }
void GetMaxMin_5(BinarizeState* s) { LocalMaxMin(s, 5); }
void GetpDirMaxMin_4(BinarizeState* s) { DirMaxMin(s, 4); }
void GetpDirMaxMin_5(BinarizeState* s) { DirMaxMin(s, 5); }
void BinarizeSmallChar(BinarizeState* s, i32 limit) { BinarizeChar(s, limit, 4); }
void BinarizeLargeChar(BinarizeState* s, i32 limit) { BinarizeChar(s, limit, 5); }
