/*
 * Byte fill, byte copy and line drawing written as plain loops that rely on the caller for buffer
 * sizes.
 */
#include "frontend/image/image_primitives.h"

void __memset__(void* dst, i32 value, i32 n) {
  if (dst == nullptr) return;
  u8* d = static_cast<u8*>(dst);
  const u8 v = static_cast<u8>(value);
  for (i32 i = 0; i < n; ++i) d[i] = v;
}

void* __memcpy__(void* dst, const void* src, i32 n) {
  if (dst == nullptr || src == nullptr || n <= 0) return nullptr;
  u8* d = static_cast<u8*>(dst);
  const u8* s = static_cast<const u8*>(src);
  for (i32 i = 0; i < n; ++i) d[i] = s[i];
  return dst;
}

// Steps along one axis at a time, so the line has no diagonal gaps: (0,0) to (2,1) sets 4 pixels.
// Nothing is clipped, so both ends must lie in the image.
i32 PNLine(i32 value, u8* image, i32 stride, i32 x0, i32 y0, i32 x1, i32 y1) {
  const i32 dx = x1 - x0;
  const i32 dy = y1 - y0;
  const i32 sx = dx >= 0 ? 1 : -1;
  const i32 sy = dy >= 0 ? 1 : -1;
  const i32 ax = dx * sx;
  const i32 ay = dy * sy;
  i32 e = 0;
  i32 x = x0;
  i32 y = y0;
  for (i32 n = ax + ay + 1; n > 0; --n) {
    image[static_cast<i64>(y) * stride + x] = static_cast<u8>(value);
    if (e > 0 || (e == 0 && ax < ay)) {
      y += sy;
      e -= ax;
    } else {
      x += sx;
      e += ay;
    }
  }
  return value;
}
