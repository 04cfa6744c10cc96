/*
 * Cuts a rectangle out of a grey picture by zeroing a heap block and copying in, row by row,
 * whatever part the source covers.
 */
#include "frontend/image/image_primitives.h"
#include "frontend/image/scratch_heap.h"

u8* ImgExtFit_Track_ROI(const u8* src, i32 srcWidth, i32 srcHeight, i32* outWidth, i32* outHeight, StripRect rect) {
  if (src == nullptr || outWidth == nullptr || outHeight == nullptr) return nullptr;
  // Columns 10 to 21 give 11 / 4 * 4 = 8; fewer than four columns give 0 and are refused.
  const i32 width = (static_cast<i32>(rect.x1) - rect.x0) / 4 * 4;
  const i32 height = static_cast<i32>(rect.y1) - rect.y0;
  if (width <= 0 || height <= 0) return nullptr;
  u8* crop = HeapTake(width * height);
  if (crop == nullptr) return nullptr;
  __memset__(crop, 0, width * height);
  // Parts of the strip beyond the source stay zero rather than being read.
  const i32 stride = PaddedStride(srcWidth);
  // Clipped at the padded stride, so pad bytes can be copied; not positive when x0 is at or past
  // it.
  const i32 copyWidth = rect.x0 + width <= stride ? width : stride - rect.x0;
  for (i32 r = 0; r < height && rect.y0 + r < srcHeight; ++r) {
    if (copyWidth > 0) __memcpy__(crop + r * width, src + static_cast<i64>(rect.y0 + r) * stride + rect.x0, copyWidth);
  }
  *outWidth = width;
  *outHeight = height;
  return crop;
}
