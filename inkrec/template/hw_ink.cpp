// Ink clean-up and fitting to the template engine's 512 frame.
#include "template/hw_ink.h"

namespace {

// Cleans raw ink and scales it into a square frame. HWX_NormalizeInk copies the ink stroke by
// stroke, dropping repeated points and empty strokes, then closes it with an end marker and passes
// it to HWX_FitInkToFrame, which measures it with HWX_GetInkBox and rewrites the points in place.
// Markers share the array with the points, so an x of 0xFFFF reads as a pen-up and not as the
// coordinate -1.
constexpr i32 kDefaultBoxEntries = 4096;

i16 Signed(u16 v) { return static_cast<i16>(v); }

void Put(u16* ink, i32 i, u16 x, u16 y) {
  ink[2 * i] = x;
  ink[2 * i + 1] = y;
}

}  // namespace

i32 HWX_GetInkBox(const u16* ink, i32 n, i16* box) {
  if (ink == nullptr || n == 0 || box == nullptr) return 0;
  if (n < 0) n = kDefaultBoxEntries;
  box[0] = box[1] = box[2] = box[3] = 0;
  i32 i = 0;
  while (i < n && HWInkX(ink, i) == HW_PEN_UP) {
    if (HWInkY(ink, i) == HW_PEN_UP) return 0;
    ++i;
  }
  if (i == n) return 0;
  // Starting from the first real point keeps min <= max, which Take needs because it tests the
  // maximum only when the minimum stays.
  HWExtremes e{Signed(HWInkX(ink, i)), Signed(HWInkY(ink, i)), Signed(HWInkX(ink, i)), Signed(HWInkY(ink, i))};
  i32 penUps = 0;
  for (; i < n && !HWInkIsEnd(ink, i); ++i) {
    if (HWInkX(ink, i) == HW_PEN_UP) {
      ++penUps;
      continue;
    }
    e.Take(Signed(HWInkX(ink, i)), Signed(HWInkY(ink, i)));
  }
  box[0] = static_cast<i16>(e.minX);
  box[1] = static_cast<i16>(e.minY);
  box[2] = static_cast<i16>(e.maxX);
  box[3] = static_cast<i16>(e.maxY);
  return penUps;
}

// Every ink is scaled so that its larger side spans the frame: the same
// shape at any size gives the same points, exactly so at whole multiples.
void HWX_FitInkToFrame(u16* ink, i32 n, i32 size) {
  if (ink == nullptr || size <= 1 || n <= 1) return;
  i16 box[4] = {0, 0, 0, 0};
  HWX_GetInkBox(ink, n, box);
  const i32 w = box[2] - box[0];
  const i32 h = box[3] - box[1];
  const i32 extent = w > h ? w : h;
  const i32 half = size >> 1;
  const i32 span = size - 2;
  for (i32 i = 0; i < n && !HWInkIsEnd(ink, i); ++i) {
    if (HWInkX(ink, i) == HW_PEN_UP) {
      Put(ink, i, HW_PEN_UP, 0);
      continue;
    }
    // With x from 0 to 100 as the larger extent and size 512, the ends land on 256 - 510 * 100 /
    // 200 = 1 and 256 + 255 = 511.
    const i32 x = HWFrameCoord(Signed(HWInkX(ink, i)), box[0] + box[2], extent, half, span);
    const i32 y = HWFrameCoord(Signed(HWInkY(ink, i)), box[1] + box[3], extent, half, span);
    Put(ink, i, static_cast<u16>(x), static_cast<u16>(y));
  }
}

i32 HWX_NormalizeInk(const u16* in, u16* out, i32 limit) {
  if (out == nullptr) return 0;
  i32 outN = 0;
  i32 kept = 0;
  i32 read = 0;
  bool ended = (in == nullptr || limit < 1);
  while (!ended && kept < HW_MAX_STROKES) {
    const i32 strokeStart = outN;
    // Starting from a pen-up makes a leading pen-up count as a repeat, so an empty stroke copies
    // nothing.
    u16 prevX = HW_PEN_UP;
    u16 prevY = 0;
    i32 copied = 0;
    do {
      u16 x = HWInkX(in, read);
      u16 y = HWInkY(in, read);
      ++read;
      if (y == HW_PEN_UP || outN >= limit) x = y = HW_PEN_UP;
      if (x != prevX || y != prevY) {
        Put(out, outN++, x, y);
        prevX = x;
        prevY = y;
        ++copied;
      }
    } while (prevX != HW_PEN_UP);
    ended = prevY == HW_PEN_UP;
    if (copied <= 1) {
      outN = strokeStart;
      continue;
    }
    if (copied == 2) {
      // A lone point is doubled so that the stroke has two points. With the point at limit - 1,
      // the new pen-up lands at limit + 1, hence the two spare entries in out.
      Put(out, strokeStart + 1, out[2 * strokeStart], out[2 * strokeStart + 1]);
      Put(out, strokeStart + 2, HW_PEN_UP, 0);
      outN = strokeStart + 3;
    }
    ++kept;
  }
  const i32 endAt = outN > 0 ? outN - 1 : 0;
  Put(out, endAt, HW_PEN_UP, HW_PEN_UP);
  HWX_FitInkToFrame(out, endAt + 1, HW_FRAME_SIZE);
  return kept;
}
