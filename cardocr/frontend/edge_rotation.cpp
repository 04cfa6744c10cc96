/*
 * Turns an edge map by a given angle into a buffer whose dimensions it works out itself. Near
 * multiples of 90 degrees the pixels are just rearranged. Otherwise ImageBound sizes the result
 * first, since the new width is the row stride for all drawing; then the area outside the turned
 * picture is painted 128, and the edge pixels are plotted last as 0.
 */
#include "frontend/image/image_primitives.h"
#include "frontend/rotation.h"
#include "halcyon/int_math.h"

namespace {

// Multiples of 90 degrees: copy, reverse or transpose.
void SimpleRotate(i32 c, const u8* edge, u8* dst, ImageSizeInfo* info) {
  const i32 w = info->downWidth;
  const i32 h = info->downHeight;
  const i32 n = w * h;
  // A cosine this far from 0 means a turn near 0 or 180 degrees, told apart by its sign.
  if (Abs(c) > 9) {
    for (i32 i = 0; i < n; ++i) dst[i] = c > 0 ? edge[i] : edge[n - 1 - i];
    info->edgeWidth = w;
    info->edgeHeight = h;
  } else {
    for (i32 y = 0; y < h; ++y)
      for (i32 x = 0; x < w; ++x) dst[x * h + y] = edge[y * w + x];
    info->edgeWidth = h;
    info->edgeHeight = w;
  }
}

struct Frame {
  i32 x[4];
  i32 y[4];
};

// Size of the turned map and the corners of its inner frame.
Frame ImageBound(i32 c, i32 s, ImageSizeInfo* info) {
  const i64 w = info->downWidth;
  const i64 h = info->downHeight;
  // Coordinates are doubled and measured from the centre, so even sizes need no half pixels; the
  // shift by 17 removes 16 fraction bits and the doubling.
  auto turnX = [&](i64 x, i64 y) { return c * (2 * x - (w - 1)) + s * (2 * y - (h - 1)); };
  auto turnY = [&](i64 x, i64 y) { return c * (2 * y - (h - 1)) - s * (2 * x - (w - 1)); };
  const i64 cx[4] = {0, 0, w - 1, w - 1};
  const i64 cy[4] = {0, h - 1, 0, h - 1};
  i64 minX = w, minY = h, maxX = 0, maxY = 0;
  for (i32 i = 0; i < 4; ++i) {
    const i64 x = turnX(cx[i], cy[i]) >> 17;
    const i64 y = turnY(cx[i], cy[i]) >> 17;
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }
  // The width goes up to a multiple of 4: 401 becomes 404.
  info->edgeWidth = static_cast<i32>((maxX - minX + 1 + 3) / 4 * 4);
  info->edgeHeight = static_cast<i32>(maxY - minY + 1);
  // The order is top left, bottom left, top right, bottom right; the caller's four lines rely on
  // it to draw sides and no diagonal.
  const i64 fx[4] = {2, 2, w - 3, w - 3};
  const i64 fy[4] = {2, h - 3, 2, h - 3};
  Frame f{};
  for (i32 i = 0; i < 4; ++i) {
    i64 x = (turnX(fx[i], fy[i]) + 2 - (minX << 17)) >> 17;
    i64 y = (turnY(fx[i], fy[i]) + 2 - (minY << 17)) >> 17;
    // Keep the outline inside the map whatever the rounding did.
    x = x < 0 ? 0 : (x >= info->edgeWidth ? info->edgeWidth - 1 : x);
    y = y < 0 ? 0 : (y >= info->edgeHeight ? info->edgeHeight - 1 : y);
    f.x[i] = static_cast<i32>(x);
    f.y[i] = static_cast<i32>(y);
  }
  return f;
}

}  // namespace

i32 RotateEdgeImage(i32 a, const u8* edge, u8* dst, ImageSizeInfo* info) {
  if (edge == nullptr || dst == nullptr || info == nullptr) return -1;
  const i32 c = qCos(a);
  const i32 s = qSin(a);
  if (Abs(c) <= 9 || Abs(s) <= 9) {
    SimpleRotate(c, edge, dst, info);
  } else {
    const Frame f = ImageBound(c, s, info);
    const i32 ew = info->edgeWidth;
    const i32 eh = info->edgeHeight;
    __memset__(dst, 255, ew * eh);
    PNLine(128, dst, ew, f.x[0], f.y[0], f.x[1], f.y[1]);
    PNLine(128, dst, ew, f.x[0], f.y[0], f.x[2], f.y[2]);
    PNLine(128, dst, ew, f.x[3], f.y[3], f.x[1], f.y[1]);
    PNLine(128, dst, ew, f.x[3], f.y[3], f.x[2], f.y[2]);
    // Paints inwards from both ends up to the outline. A row without outline becomes 128
    // throughout in the first loop, and r > x then keeps the second from running.
    for (i32 y = 0; y < eh; ++y) {
      u8* row = dst + y * ew;
      i32 x = 0;
      for (; x < ew && row[x] == 255; ++x) row[x] = 128;
      for (i32 r = ew - 1; r > x && row[r] == 255; --r) row[r] = 128;
    }
    const i64 w = info->downWidth;
    const i64 h = info->downHeight;
    for (i64 y = 0; y < h; ++y) {
      // Puts the old centre on the new one: at ew = 404 it lands in column 403 * 65536 >> 17 =
      // 201.
      const i64 baseX = static_cast<i64>(ew - 1) * 65536 + s * (2 * y - (h - 1));
      const i64 baseY = static_cast<i64>(eh - 1) * 65536 + c * (2 * y - (h - 1));
      for (i64 x = 0; x < w; ++x) {
        if (edge[y * w + x] == 255) continue;
        const i64 col = (baseX + c * (2 * x - (w - 1))) >> 17;
        const i64 row = (baseY - s * (2 * x - (w - 1))) >> 17;
        if (col >= 0 && col < ew && row >= 0 && row < eh) dst[row * ew + col] = 0;
      }
    }
  }
  info->rotWidth = info->factor * info->edgeWidth;
  info->rotHeight = info->factor * info->edgeHeight;
  return 1;
}
