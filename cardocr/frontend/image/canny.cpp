/*
 * Finds edges by Sobel gradients, thinning and two-threshold linking, and writes 255 on an edge
 * and 0 elsewhere. A first pass stores magnitudes in a scratch block and finds their peak; a
 * second recomputes the gradient for its direction and marks local maxima 255 or 128. Hysteresis
 * then settles the 128s, and the border is copied from its inner neighbours. Source, magnitudes
 * and output share one padded stride.
 */
#include "frontend/image/image_primitives.h"
#include "frontend/image/scratch_heap.h"

namespace {

constexpr i64 kSectorBound = 158218;  // tan(67.5 degrees) in 16.16

// Grows strong edges (255) over 8-connected weak candidates (128) until
// nothing changes, then clears the candidates left over. Sweeping both ways
// reaches the same closure as following a stack of edge positions, without
// memory for one entry per edge pixel.
void Hysteresis(const ImageView& dst) {
  auto touchesStrong = [&](i32 x, i32 y) {
    for (i32 yy = y - 1; yy <= y + 1; ++yy)
      for (i32 xx = x - 1; xx <= x + 1; ++xx)
        if (xx >= 0 && yy >= 0 && xx < dst.width && yy < dst.height && dst.at(xx, yy) == 255) return true;
    return false;
  };
  auto grow = [&](i32 x, i32 y) {
    if (dst.at(x, y) != 128 || !touchesStrong(x, y)) return false;
    dst.at(x, y) = 255;
    return true;
  };
  for (bool changed = true; changed;) {
    changed = false;
    // grow stands left of || so that it runs on every pixel; the other way round, the first hit
    // would stop growth for the rest of the round.
    for (i32 y = 0; y < dst.height; ++y)
      for (i32 x = 0; x < dst.width; ++x) changed = grow(x, y) || changed;
    for (i32 y = dst.height - 1; y >= 0; --y)
      for (i32 x = dst.width - 1; x >= 0; --x) changed = grow(x, y) || changed;
  }
  for (i32 y = 0; y < dst.height; ++y)
    for (i32 x = 0; x < dst.width; ++x)
      if (dst.at(x, y) == 128) dst.at(x, y) = 0;
}

}  // namespace

i32 CannyEdge(const u8* src, u8* dst, i32 low, i32 high, i32 width, i32 height, i32 percent) {
  if (src == nullptr || dst == nullptr || width <= 0 || height <= 0) return -1;
  if (high < low) {
    const i32 t = high;
    high = low;
    low = t;
  }
  const i32 stride = PaddedStride(width);
  const i32 bytes = stride * height * static_cast<i32>(sizeof(u16));
  u8* block = HeapTake(bytes);
  if (block == nullptr) return -1;
  u16* mag = reinterpret_cast<u16*>(block);
  for (i32 i = 0; i < stride * height; ++i) mag[i] = 0;

  auto gradient = [&](i32 x, i32 y, i32* gx, i32* gy) {
    const u8* t = src + (y - 1) * stride;
    const u8* m = src + y * stride;
    const u8* b = src + (y + 1) * stride;
    *gx = (t[x + 1] + 2 * m[x + 1] + b[x + 1]) - (t[x - 1] + 2 * m[x - 1] + b[x - 1]);
    *gy = (t[x - 1] + 2 * t[x] + t[x + 1]) - (b[x - 1] + 2 * b[x] + b[x + 1]);
  };

  i32 maxMag = 128;
  for (i32 y = 1; y < height - 1; ++y)
    for (i32 x = 1; x < width - 1; ++x) {
      i32 gx = 0;
      i32 gy = 0;
      gradient(x, y, &gx, &gy);
      const i32 m = (gx < 0 ? -gx : gx) + (gy < 0 ? -gy : gy);
      // A dropped value reads as 0 later, which changes no comparison because the pixel being
      // tested is above low.
      if (m < low) continue;
      mag[y * stride + x] = static_cast<u16>(m);
      if (m > maxMag) maxMag = m;
    }
  // Caps the strong limit at a share of the peak: high 200, percent 50 and peak 300 give 150,
  // while a peak of 500 leaves 200.
  const i32 strong = 100 * high > percent * maxMag ? percent * maxMag / 100 : high;

  for (i32 i = 0; i < stride * height; ++i) dst[i] = 0;
  for (i32 y = 1; y < height - 1; ++y)
    for (i32 x = 1; x < width - 1; ++x) {
      const i32 m = mag[y * stride + x];
      if (m <= low) continue;
      i32 gx = 0;
      i32 gy = 0;
      gradient(x, y, &gx, &gy);
      const i64 ax = gx < 0 ? -gx : gx;
      const i64 ay = gy < 0 ? -gy : gy;
      const u16* row = mag + y * stride;
      const u16* above = row - stride;
      const u16* below = row + stride;
      bool kept;
      // Nearly horizontal gradient: gx = 100, gy = 30 gives 6553600 > 4746540, so left and right
      // are compared. Only one side is strict, so a flat pair can still keep one pixel.
      if (ax * 65536 > ay * kSectorBound) {
        kept = m > row[x - 1] && m >= row[x + 1];
      } else if (ay * 65536 > ax * kSectorBound) {
        kept = m > above[x] && m >= below[x];
      } else {
        // gy is top minus bottom, so equal signs mean the gradient points up and to the right.
        const i32 s = static_cast<i64>(gx) * gy > 0 ? 1 : -1;
        kept = m > below[x - s] && m > above[x + s];
      }
      if (!kept) continue;
      u8* d = dst + y * stride + x;
      // A strong pixel beside a 255 needs no seed of its own: as 128 it touches that one, and
      // Hysteresis promotes it.
      d[0] = (m > strong && d[-1] != 255 && d[-stride] != 255) ? 255 : 128;
    }
  Hysteresis(ImageView{dst, width, height, stride});

  // Runs after Hysteresis so that only settled values are copied; rows go first so that the column
  // copy also fills the corners.
  if (height >= 2) {
    __memcpy__(dst, dst + stride, stride);
    __memcpy__(dst + (height - 1) * stride, dst + (height - 2) * stride, stride);
  }
  if (width >= 2) {
    for (i32 y = 0; y < height; ++y) {
      u8* r = dst + y * stride;
      r[0] = r[1];
      r[width - 1] = r[width - 2];
    }
  }
  HeapGive(bytes);
  return 0;
}
