// Grey statistics of a cell or a band and the two thresholds drawn from them.
#include <algorithm>
#include <cstring>

#include "layout/binarize_access.h"
#include "records/int_sqrt.h"

// Moves sparse top levels downwards until one bin holds more than share pixels, and returns that
// level. With a share of 10 and counts 4, 5 and 3 at 255, 254 and 253, it returns 253 with 12
// pixels in its bin. The histogram is changed but its total is not.
i32 FoldTopTail(i32* hist, i32 share) {
  for (i32 v = 255; v >= 1; v--) {
    if (hist[v] == 0) continue;
    if (hist[v] > share) return v;
    hist[v - 1] += hist[v];
    hist[v] = 0;
  }
  return 0;
}

i32 FoldBottomTail(i32* hist, i32 share) {
  for (i32 v = 0; v <= 254; v++) {
    if (hist[v] == 0) continue;
    if (hist[v] > share) return v;
    hist[v + 1] += hist[v];
    hist[v] = 0;
  }
  return 255;
}

i32 GetDataMean(BinarizeState* s) {
  // Keep away from the block's frame, whose pixels the cut left unreliable.
  i32 x0 = s->cellX0, x1 = s->cellX1, y0 = s->cellY0, y1 = s->cellY1;
  if (x0 == 0) x0 = 1;
  if (x1 == s->imageWidth - 1) x1 = s->imageWidth - 2;
  if (y0 == 0) y0 = 1;
  if (y1 == s->imageHeight - 1) y1 = s->imageHeight - 2;
  if (x0 >= x1 || y0 >= y1) return -1;

  i32* hist = s->greyHist;
  std::memset(hist, 0, sizeof s->greyHist);
  for (i32 y = y0; y < y1; y++)
    for (i32 x = x0; x < x1; x++) hist[GreyAt(s, x, y)]++;
  const i32 n = (x1 - x0) * (y1 - y0);
  const i32 hi = FoldTopTail(hist, n >> 5);
  const i32 lo = FoldBottomTail(hist, n >> 5);
  i64 sum = 0;
  // Folding moves counts without losing any, so all n pixels now lie between lo and hi. The result
  // is a mean with the outliers pulled in.
  for (i32 v = lo; v <= hi; v++) sum += static_cast<i64>(v) * hist[v];
  return static_cast<i32>(sum / n);
}

namespace {

// The shared acceptance rule over the filled histograms of n pixels.
i32 AcceptHistograms(BinarizeState* s, i32 n) {
  if (n <= 0) return -1;
  const i32 grad = FoldTopTail(s->gradHist, n >> 6);
  const i32 hi = FoldTopTail(s->greyHist, n >> 5);
  const i32 lo = FoldBottomTail(s->greyHist, n >> 5);
  i32 mean = 0;
  i32 contrast = 0;
  if (hi >= lo) {
    i64 sum = 0;
    for (i32 v = lo; v <= hi; v++) sum += static_cast<i64>(v) * s->greyHist[v];
    mean = static_cast<i32>(sum / n);
    u64 var = 0;
    for (i32 v = lo; v <= hi; v++) {
      const i64 d = v - mean;
      var += static_cast<u64>(d * d) * static_cast<u64>(s->greyHist[v]);
    }
    contrast = FastSqrt(static_cast<u32>(var / static_cast<u64>(n)));
  }
  // The gradient must also exceed an eighth of the grey range: levels from 60 to 220 need a
  // gradient of at least 21.
  if (!(grad > 7 && hi - lo > 25 && contrast > 5 && ((hi - lo) >> 3) < grad)) return -1;
  // Written only on acceptance. After a -1 these fields still describe an earlier cell or band, so
  // callers must not go on to CalcThresh.
  s->histLow = lo;
  s->histHigh = hi;
  s->mean = mean;
  s->contrast = contrast;
  return 1;
}

// Cell statistics: the gradient is the larger of the horizontal and vertical
// differences, taken across the pixel inside the cell and towards the inner
// neighbour on the cell's border.
i32 CellFeature(BinarizeState* s) {
  const i32 x0 = s->cellX0, x1 = s->cellX1, y0 = s->cellY0, y1 = s->cellY1;
  if (x0 >= x1 || y0 >= y1) return -1;
  std::memset(s->greyHist, 0, sizeof s->greyHist);
  std::memset(s->gradHist, 0, sizeof s->gradHist);
  // Differences stay inside the cell because a neighbouring cell decided earlier may already have
  // result bytes over its grey.
  auto across = [](i32 p, i32 lo, i32 hi, auto at) {
    if (hi - lo < 2) return 0;
    if (p == lo) return AbsDiff(at(p + 1), at(p));
    if (p == hi - 1) return AbsDiff(at(p), at(p - 1));
    return AbsDiff(at(p + 1), at(p - 1));
  };
  for (i32 y = y0; y < y1; y++) {
    for (i32 x = x0; x < x1; x++) {
      const i32 gx = across(x, x0, x1, [&](i32 c) { return GreyAt(s, c, y); });
      const i32 gy = across(y, y0, y1, [&](i32 r) { return GreyAt(s, x, r); });
      s->greyHist[GreyAt(s, x, y)]++;
      s->gradHist[std::max(gx, gy)]++;
    }
  }
  return AcceptHistograms(s, (x1 - x0) * (y1 - y0));
}

// Band statistics, with each column's mean, extremes and largest vertical
// difference for the cell cutting of the band.
i32 BandFeature(BinarizeState* s) {
  const i32 x0 = s->cellX0, x1 = s->cellX1, y0 = s->cellY0, y1 = s->cellY1;
  std::memset(s->greyHist, 0, sizeof s->greyHist);
  std::memset(s->gradHist, 0, sizeof s->gradHist);
  ResetLineStats(s);
  // The band's first and last rows serve only as neighbours for the vertical difference, so a band
  // from 0 to 40 counts 38 rows.
  const i32 rows = y1 - 2 - (y0 + 1) + 1;
  if (rows <= 0 || x0 >= x1) return -1;
  for (i32 y = y0 + 1; y <= y1 - 2; y++) {
    for (i32 x = x0; x < x1; x++) {
      const i32 v = GreyAt(s, x, y);
      const i32 grad = AbsDiff(GreyAt(s, x, y + 1), GreyAt(s, x, y - 1));
      s->greyHist[v]++;
      s->gradHist[grad]++;
      s->lineMean[x] += v;
      s->lineMin[x] = static_cast<u8>(std::min<i32>(s->lineMin[x], v));
      s->lineMax[x] = static_cast<u8>(std::max<i32>(s->lineMax[x], v));
      s->lineDiff[x] = static_cast<u8>(std::max<i32>(s->lineDiff[x], grad));
    }
  }
  for (i32 x = x0; x < x1; x++) s->lineMean[x] = (s->lineMean[x] + rows / 2) / rows;
  return AcceptHistograms(s, rows * (x1 - x0));
}

}  // namespace

// Mode 2 also rewrites the per-line arrays by column, while mode 5 leaves them alone. Both work on
// the state's current cell, and 1 means accepted.
i32 GetBlockFeature(BinarizeState* s, i32 mode) {
  if (mode == 2) return BandFeature(s);
  if (mode == 5) return CellFeature(s);
  return -1;
}

void CalcThresh(BinarizeState* s) {
  const i32 m = s->mean;
  const i32 c = s->contrast;
  s->highThresh = m + c / 4;
  if (c <= 0) {
    s->lowThresh = 45;
    return;
  }
  // For contrasts of 41 to 49 the distance below the mean shrinks from c / 2 at mean 90 to c / 4
  // at mean 162, so the rule has no jump there. Mean 130 and contrast 45 give 130 - 11 - 5 = 114.
  i32 low;
  if (c <= 10)
    low = m - c / 4;
  else if (c <= 40 || c >= 50 || m < 90)
    low = m - c / 2;
  else if (m <= 162)
    low = m - c / 4 - (c * (162 - m)) / 288;
  else
    low = m - c / 4;
  // Mean 60 with contrast 40 gives 40, which is raised to 45.
  s->lowThresh = std::clamp(low, 45, 220);
}
