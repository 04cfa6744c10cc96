/*
 * Shrinks a grey picture by a whole factor, turning each square block into one output pixel. The
 * middle of the result is then tested for darkness. The size record gets the factor and new sizes
 * only when that test passes.
 */
#include "frontend/edge_map.h"

namespace {

// The (f + 1)-th smallest of the block: keeps the f + 1 smallest seen so far
// with their maximum at the end, so thin dark strokes survive the shrink.
u8 BlockOrderValue(const u8* gray, i32 stride, i32 f) {
  // Eight slots fit the largest factor, 7, which keeps f + 1 = 8 values.
  u8 kept[8];
  const i32 keep = f + 1;
  i32 n = 0;
  // One pass is enough to bring the maximum to the end, the one slot that is compared and
  // replaced.
  auto bubbleMax = [&]() {
    for (i32 i = 0; i + 1 < keep; ++i)
      if (kept[i] > kept[i + 1]) {
        const u8 t = kept[i];
        kept[i] = kept[i + 1];
        kept[i + 1] = t;
      }
  };
  for (i32 r = 0; r < f; ++r)
    for (i32 c = 0; c < f; ++c) {
      const u8 v = gray[r * stride + c];
      if (n < keep) {
        kept[n++] = v;
        if (n == keep) bubbleMax();
      } else if (v < kept[keep - 1]) {
        kept[keep - 1] = v;
        bubbleMax();
      }
    }
  return kept[keep - 1];
}

}  // namespace

i32 ImageDownSample(ImageSizeInfo* info, const u8* gray, u8* dst, ProgressFn progress) {
  if (info == nullptr || gray == nullptr || dst == nullptr) return -1;
  const i32 width = info->width;
  const i32 height = info->height;
  const i32 longSide = width > height ? width : height;
  i32 f = 4;
  // Takes the factor that brings the long side nearest to 320, the smaller on a tie: 1600 gives
  // 400 at 4 and 320 at 5, so 5 wins.
  for (i32 k = 5; k <= 7; ++k) {
    const i32 d = longSide / k - 320;
    const i32 best = longSide / f - 320;
    if ((d < 0 ? -d : d) < (best < 0 ? -best : best)) f = k;
  }
  const i32 w = width / f;
  const i32 h = height / f;
  const i32 step = h / 8;
  for (i32 y = 0; y < h; ++y) {
    for (i32 x = 0; x < w; ++x)
      dst[y * w + x] = BlockOrderValue(gray + static_cast<i64>(y) * f * width + x * f, width, f);
    if (step > 0 && (y + 1) % step == 0) ReportProgress(progress, 3);
  }

  i64 sum = 0;
  i32 brightest = 0;
  for (i32 y = h / 4; y < 3 * h / 4; ++y)
    for (i32 x = w / 4; x < 3 * w / 4; ++x) {
      const u8 v = dst[y * w + x];
      sum += v;
      if (v > brightest) brightest = v;
    }
  const i32 area = w * h / 4;
  if (area <= 0) return -4;
  // Both limits must hold, so a single pixel above 100 saves a dim picture.
  if (sum / area <= 80 && brightest <= 100) return -4;
  info->factor = f;
  info->downWidth = w;
  info->downHeight = h;
  return 1;
}
