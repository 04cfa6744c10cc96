// A copy of the ink fitted into a small square frame, for the stages that
// measure the character at their own resolution.
#include "template/hw_ink.h"
#include "template/hw_post.h"
#include "template/hw_special.h"

namespace {

void Put(u16* out, i32 i, u16 x, u16 y) {
  out[2 * i] = x;
  out[2 * i + 1] = y;
}

}  // namespace

i32 HWX_CopyInkToFrame(u16* out, const u16* ink, i32 limit, i32 maxPoints, i32 n) {
  if (out == nullptr || ink == nullptr || maxPoints < 2 || n < 2) return 0;
  if (limit < 0) limit = maxPoints;
  i32 start = 0;
  while (start < limit && start < maxPoints && HWInkX(ink, start) == HW_PEN_UP) {
    if (HWInkIsEnd(ink, start)) return 0;
    ++start;
  }
  if (start >= limit || start >= maxPoints) return 0;
  HWExtremes e{static_cast<i16>(HWInkX(ink, start)), static_cast<i16>(HWInkY(ink, start)),
               static_cast<i16>(HWInkX(ink, start)), static_cast<i16>(HWInkY(ink, start))};
  i32 scanned = start;
  for (; scanned < limit && scanned < maxPoints && !HWInkIsEnd(ink, scanned); ++scanned) {
    if (HWInkX(ink, scanned) == HW_PEN_UP) continue;
    e.Take(static_cast<i16>(HWInkX(ink, scanned)), static_cast<i16>(HWInkY(ink, scanned)));
  }
  const i32 copied = scanned < maxPoints - 1 ? scanned : maxPoints - 1;
  for (i32 i = 0; i < copied; ++i) Put(out, i, HWInkX(ink, i), HWInkY(ink, i));
  Put(out, copied - 1 > 0 ? copied - 1 : 0, HW_PEN_UP, 0);
  const i32 endAt = copied > 0 ? copied : 1;
  Put(out, endAt, HW_PEN_UP, HW_PEN_UP);
  // Scaled so that the larger side spans the frame, whatever the ink's own
  // size: the verifier's fixed step and spread terms then weigh the same at
  // every size.
  const i32 w = e.maxX - e.minX;
  const i32 h = e.maxY - e.minY;
  const i32 extent = w > h ? w : h;
  const i32 centre = (n - 1) / 2;
  const i32 span = n - 3;
  for (i32 i = 0; i < endAt; ++i) {
    if (out[2 * i] == HW_PEN_UP) continue;
    const i32 mx = HWFrameCoord(static_cast<i16>(out[2 * i]), e.minX + e.maxX, extent, centre, span);
    const i32 my = HWFrameCoord(static_cast<i16>(out[2 * i + 1]), e.minY + e.maxY, extent, centre, span);
    Put(out, i, static_cast<u16>(HWX_ClampIndex(mx, n - 1)), static_cast<u16>(HWX_ClampIndex(my, n - 1)));
  }
  return endAt + 1;
}
