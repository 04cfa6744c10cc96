// Slanted lines: the ink's column histogram is measured straight and
// sheared by three slopes; the sharpest reading wins and the pixels are
// sheared upright by it.
#include <cstring>

#include "layout/layout_box.h"
#include "layout/layout_steps.h"
#include "records/int_sqrt.h"

namespace {

// Decides whether a line's ink reads sharper when sheared, and shears it if so. AnalyzeLineItalic
// trims the box to its inked columns, fills one straight and three slanted histograms in a single
// pass, and has Measure reduce each to a peak, a mean and a spread. A slanted reading that passes
// the checks against the straight one goes on to AdjustLineItalic, which moves the block's rows in
// place and resets the box edges.
struct HistStats {
  i32 max;
  i32 mean100;
  i32 spread;
};

bool Measure(const u8* h, HistStats* out) {
  i32 a = 0;
  while (a < kItalicBins && h[a] == 0) a++;
  if (a == kItalicBins) return false;
  i32 b = kItalicBins;
  while (h[b - 1] == 0) b--;
  const i64 n = b - a;
  i64 sum = 0;
  i32 max = 0;
  for (i32 i = a; i < b; i++) {
    sum += h[i];
    max = std::max<i32>(max, h[i]);
  }
  const i64 mean = (sum + n / 2) / n;
  i64 squares = 0;
  for (i32 i = a; i < b; i++) squares += (h[i] - mean) * (h[i] - mean);
  // The variance is scaled by 100 before the root, so spread is ten times the standard deviation:
  // a variance of 9 becomes 900 and a spread of 30.
  const i64 variance = (100 * squares + n / 2) / n;
  out->max = max;
  out->mean100 = static_cast<i32>(100 * sum / n);
  out->spread = FastSqrt(static_cast<u32>(std::min<i64>(variance, UINT32_MAX)));
  return true;
}

}  // namespace

i32 AnalyzeLineItalic(LayoutContext* ctx, BoundBox* box) {
  const u8* p = ctx->blockPixels;
  if (p == nullptr) return -1;
  const i32 W = ctx->blockWidth;
  const i32 Hb = ctx->blockHeight;
  auto ink = [&](i32 x, i32 y) {
    return x >= 0 && x < W && y >= 0 && y < Hb && p[static_cast<size_t>(y) * W + x] == 0;
  };
  auto colInk = [&](i32 x) {
    for (i32 y = box->top + 1; y <= box->bottom - 1; y++)
      if (ink(x, y)) return true;
    return false;
  };
  auto& hist = ctx->scan.italicHist;
  std::memset(hist, 0, sizeof(hist));
  i32 left = box->left + 1;
  while (left < box->right && !colInk(left)) left++;
  i32 right = box->right - 1;
  while (right > left && !colInk(right)) right--;
  box->left = static_cast<i16>(left - 1);
  box->right = static_cast<i16>(right + 1);

  const i32 t = (box->bottom - box->top) / 3;
  if (t + box->right - box->left >= kItalicBins) return -1;
  // The fixed row is picked so that sheared columns do not fall below zero. With top 0, bottom 31
  // and left 20, row 1 stays and the rest move left by at most 29 / 3 = 9; with left 5, row 30
  // stays and the rest move right.
  i32 ref = t < box->left ? box->top + 1 : box->bottom - 1;
  for (i32 y = box->top + 1; y <= box->bottom - 1; y++) {
    const i32 d = y - ref;
    for (i32 x = box->left + 1; x <= box->right - 1; x++) {
      if (!ink(x, y) || x >= kItalicBins) continue;
      hist[0][x]++;
      if (x - d / 3 > 1599) break;
      if (x - d / 3 >= 0) {
        hist[1][x - d / 3]++;
        hist[2][x - d / 4]++;
        hist[3][x - d / 5]++;
      }
    }
  }
  HistStats s[4];
  for (i32 k = 0; k < 4; k++)
    if (!Measure(hist[k], &s[k])) return -1;
  i32 best = 0;
  for (i32 k : {3, 2, 1}) {
    const i32 diff = s[k].spread - s[best].spread;
    // A spread lead of 10 or more wins outright; a lead of 0 to 9 also needs a mean at least as
    // high or a higher peak.
    if (diff > 9 || (diff >= 0 && (s[k].mean100 >= s[best].mean100 || s[k].max > s[best].max))) best = k;
  }
  if (best == 0 || s[best].max < s[0].max) return 1;
  for (i32 k = 1; k < 4; k++)
    if (32 * s[best].max <= 31 * s[k].max || 16 * s[k].max <= 15 * s[0].max) return 1;
  AdjustLineItalic(ctx, box, best + 3, &ref);
  return 1;
}

i32 AdjustLineItalic(LayoutContext* ctx, BoundBox* box, i32 divisor, i32* referenceRow) {
  u8* p = ctx->blockPixels;
  if (p == nullptr || divisor == 0) return -1;
  const i32 W = ctx->blockWidth;
  const i32 y0 = *referenceRow;
  const i32 left = box->left;
  const i32 right = box->right;
  auto at = [&](i32 x, i32 y) -> u8& { return p[static_cast<size_t>(y) * W + x]; };
  auto ink = [&](i32 x, i32 y) { return x >= 0 && x < W && y >= 0 && y < ctx->blockHeight && at(x, y) == 0; };
  i32 g = 0;
  // Both edge rows must be found before the shear, which moves ink out of the edge columns.
  for (i32 y = box->top + 1; y <= box->bottom - 1; y++) {
    if (ink(right - 1, y)) {
      g = y;
      break;
    }
  }
  i32 l = 0;
  for (i32 y = box->bottom - 1; y >= box->top + 1; y--) {
    if (ink(left + 1, y)) {
      l = y;
      break;
    }
  }
  const i32 width = right - left;
  for (i32 y = std::max(box->top + 1, 0); y <= box->bottom - 1 && y < ctx->blockHeight; y++) {
    const i32 shift = (y - y0) / divisor;
    if (shift > 0) {
      // The row moves left, so it is copied left to right and each source is read before it is
      // overwritten; the other branch runs the opposite way.
      for (i32 x = std::max(left, 0); x < left + width; x++) {
        if (x >= W) break;
        at(x, y) = x + shift < left + width && x + shift < W ? at(x + shift, y) : 255;
      }
    } else if (shift < 0) {
      const i32 q = -shift;
      for (i32 x = std::min(left + width, W - 1); x >= left + q + 1; x--) at(x, y) = x - q >= 0 ? at(x - q, y) : 255;
      for (i32 x = std::max(left + 1, 0); x <= left + q && x < W; x++) at(x, y) = 255;
    }
  }
  box->left = static_cast<i16>(std::max(left - (l - y0) / divisor, 0));
  box->right = static_cast<i16>(std::min(right - (g - y0) / divisor, W - 1));
  return 1;
}
