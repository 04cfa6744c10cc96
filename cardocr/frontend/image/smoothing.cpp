#include "frontend/image/image_primitives.h"
#include "frontend/image/scratch_heap.h"

i32 ImgGaussSmooth(u8* image, i32 width, i32 height) {
  const i32 stride = PaddedStride(width);
  const i32 size = stride * height;
  u8* copy = HeapTake(size);
  if (copy == nullptr) return 260;
  __memcpy__(copy, image, size);
  for (i32 y = 1; y < height - 1; ++y) {
    const u8* a = copy + (y - 1) * stride;
    const u8* b = copy + y * stride;
    const u8* c = copy + (y + 1) * stride;
    for (i32 x = 1; x < width - 1; ++x) {
      const i32 sum =
          a[x - 1] + 2 * a[x] + a[x + 1] + 2 * b[x - 1] + 4 * b[x] + 2 * b[x + 1] + c[x - 1] + 2 * c[x] + c[x + 1];
      image[y * stride + x] = static_cast<u8>(sum >> 4);
    }
  }
  HeapGive(size);
  return 0;
}

i32 dilation(u8* image, i32 width, i32 height) {
  const i32 stride = PaddedStride(width);
  const i32 size = stride * height;
  u8* copy = HeapTake(size);
  if (copy == nullptr) return 260;
  __memcpy__(copy, image, size);
  for (i32 y = 1; y < height - 1; ++y) {
    const u8* up = copy + (y - 1) * stride;
    const u8* mid = copy + y * stride;
    const u8* down = copy + (y + 1) * stride;
    for (i32 x = 1; x < width - 1; ++x) {
      if (mid[x] != 0) continue;
      const i32 s = up[x - 1] + up[x] + up[x + 1] + mid[x - 1] + mid[x + 1] + down[x - 1] + down[x] + down[x + 1];
      if (s < 500 || s > 1274) continue;
      const bool leftCol = up[x - 1] || mid[x - 1] || down[x - 1];
      const bool rightCol = up[x + 1] || mid[x + 1] || down[x + 1];
      const bool rowAbove = up[x - 1] || up[x] || up[x + 1];
      const bool rowBelow = down[x - 1] || down[x] || down[x + 1];
      const bool across = (mid[x - 1] || mid[x + 1]) && !up[x] && !down[x] && leftCol && rightCol;
      const bool along = !mid[x - 1] && !mid[x + 1] && rowAbove && rowBelow;
      if (across || along) image[y * stride + x] = 255;
    }
  }
  HeapGive(size);
  return 0;
}
