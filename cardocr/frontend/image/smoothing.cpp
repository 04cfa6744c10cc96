/*
 * Two in-place 3 x 3 filters, smoothing and gap filling, share one walk that copies the picture to
 * the scratch heap, reads neighbours from that copy and writes results to the picture. The
 * outermost rows and columns keep their values. A heap refusal returns before any pixel changes.
 */
#include "frontend/image/image_primitives.h"
#include "frontend/image/scratch_heap.h"

namespace {

// Runs f over every inner pixel with its rows above, at and below read from
// an untouched copy; f writes the pixel's new value through out or leaves it.
template <typename F>
i32 EachInnerPixel(u8* image, i32 width, i32 height, F f) {
  const i32 stride = PaddedStride(width);
  const i32 size = stride * height;
  u8* copy = HeapTake(size);
  if (copy == nullptr) return 260;
  __memcpy__(copy, image, size);
  for (i32 y = 1; y < height - 1; ++y) {
    const u8* up = copy + (y - 1) * stride;
    const u8* mid = copy + y * stride;
    const u8* down = copy + (y + 1) * stride;
    for (i32 x = 1; x < width - 1; ++x) f(up, mid, down, x, image + y * stride + x);
  }
  HeapGive(size);
  return 0;
}

}  // namespace

i32 ImgGaussSmooth(u8* image, i32 width, i32 height) {
  return EachInnerPixel(image, width, height, [](const u8* a, const u8* b, const u8* c, i32 x, u8* out) {
    // The weights add up to 16, so sum >> 4 stays within 0 to 255.
    const i32 sum =
        a[x - 1] + 2 * a[x] + a[x + 1] + 2 * b[x - 1] + 4 * b[x] + 2 * b[x + 1] + c[x - 1] + 2 * c[x] + c[x + 1];
    *out = static_cast<u8>(sum >> 4);
  });
}

i32 dilation(u8* image, i32 width, i32 height) {
  return EachInnerPixel(image, width, height, [](const u8* up, const u8* mid, const u8* down, i32 x, u8* out) {
    if (mid[x] != 0) return;
    const i32 s = up[x - 1] + up[x] + up[x + 1] + mid[x - 1] + mid[x + 1] + down[x - 1] + down[x] + down[x + 1];
    // With 0/255 pixels this lets through two to four set neighbours: 2 * 255 = 510 and 4 * 255 =
    // 1020, but 5 * 255 = 1275.
    if (s < 500 || s > 1274) return;
    const bool leftCol = up[x - 1] || mid[x - 1] || down[x - 1];
    const bool rightCol = up[x + 1] || mid[x + 1] || down[x + 1];
    const bool rowAbove = up[x - 1] || up[x] || up[x + 1];
    const bool rowBelow = down[x - 1] || down[x] || down[x + 1];
    const bool across = (mid[x - 1] || mid[x + 1]) && !up[x] && !down[x] && leftCol && rightCol;
    // Two opposite corners alone, such as up[x - 1] and down[x + 1], pass here, which joins a
    // diagonal.
    const bool along = !mid[x - 1] && !mid[x + 1] && rowAbove && rowBelow;
    if (across || along) *out = 255;
  });
}
