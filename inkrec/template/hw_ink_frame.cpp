// The ink copy the re-ranker works on: fitted into a small square frame by
// halving, never by scaling to fit, so that a stroke's steps stay integral.
#include "template/hw_ink.h"
#include "template/hw_rerank.h"

namespace {

// Copies ink, closes it with a stroke end and an end marker, and moves it into a frame of side n.
// HWX_CopyInkToFrame measures the points as unsigned values, then leaves them alone if they
// already fit, shifts them to the centre if only their position is too large, or halves them until
// the larger side fits. ClampIndex then bounds the moved coordinates to 0..n - 2.
bool IsPenUp(const u16* ink, i32 i) { return ink[2 * i] == HW_PEN_UP && ink[2 * i + 1] == 0; }

u16 ClampIndex(i32 v, i32 n) { return static_cast<u16>(v < 0 ? 0 : (v > n - 2 ? n - 2 : v)); }

}  // namespace

i32 HWX_CopyInkToFrame(u16* out, const u16* ink, i32 limit, i32 maxPoints, i32 n) {
  if (limit < 0) limit = maxPoints;
  i32 i = 0;
  while (i < limit && i < maxPoints && IsPenUp(ink, i)) ++i;
  if (i >= limit || i >= maxPoints || HWInkIsEnd(ink, i)) return 0;
  i32 minX = 0x10000;
  i32 minY = 0x10000;
  i32 maxX = -1;
  i32 maxY = -1;
  for (; i < limit && i < maxPoints && !HWInkIsEnd(ink, i); ++i) {
    if (ink[2 * i] == HW_PEN_UP) continue;
    const i32 x = ink[2 * i];
    const i32 y = ink[2 * i + 1];
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }
  // Stopping at maxPoints - 1 leaves room for the end marker written at index count.
  const i32 count = i < maxPoints - 1 ? i : maxPoints - 1;
  for (i32 k = 0; k < count; ++k) {
    out[2 * k] = ink[2 * k];
    out[2 * k + 1] = ink[2 * k + 1];
  }
  out[2 * (count - 1)] = HW_PEN_UP;
  out[2 * (count - 1) + 1] = 0;
  out[2 * count] = HW_PEN_UP;
  out[2 * count + 1] = HW_PEN_UP;
  if (maxX < n - 1 && maxY < n - 1) return count + 1;
  const i32 w = maxX + 1 - minX;
  const i32 h = maxY + 1 - minY;
  const i32 centre = (n - 1) / 2;
  i32 shift = 0;
  i32 s = w > h ? w : h;
  const bool halve = w >= n - 1 || h >= n - 1;
  // For n = 256 and a 1000 by 400 ink, s goes 1000, 500, 250 and shift becomes 2. Both axes then
  // start at 127 - 125 = 2, so the shorter side is not centred on its own.
  while (halve && s > n - 1) {
    s >>= 1;
    ++shift;
  }
  for (i32 k = 0; k < count; ++k) {
    if (out[2 * k] == HW_PEN_UP) continue;
    i32 x = out[2 * k];
    i32 y = out[2 * k + 1];
    if (halve) {
      x = ((x - minX) >> shift) + centre - s / 2;
      y = ((y - minY) >> shift) + centre - s / 2;
    } else {
      x += centre - (minX + maxX) / 2;
      y += centre - (minY + maxY) / 2;
    }
    out[2 * k] = ClampIndex(x, n);
    out[2 * k + 1] = ClampIndex(y, n);
  }
  return count + 1;
}
