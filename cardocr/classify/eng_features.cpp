// The English classifier's features, distances and projection.
#include <cstdlib>

#include "classify/char_preprocess.h"
#include "classify/eng_classifier.h"
#include "records/int_sqrt.h"

i32 GetEngFea(CharRecogContext* context, u8* zoneFea, u8* dirFea) {
  TemplateCard* card = context->card;
  card->colonShape = 0;
  if (!SmoothAndBound(context)) return 0;
  const i32 w = context->width, h = context->height;
  // Width as a percentage of height, held between 10 and 200 so that it fits a byte: 20 by 40
  // gives 50.
  const i32 aspect = 2 * h < w ? 200 : w * 100 / h;
  card->aspect = static_cast<u8>(aspect < 10 ? 10 : aspect);
  if (EngNormalize(card, context->image, w, h) != 1) return 0;
  if (!((card->colonShape == 0 || w >= h / 2) && w < 3 * h)) return 0;

  i32 zones[16] = {};
  i32 total = 0;
  for (i32 y = 0; y < 32; y++) {
    for (i32 x = 0; x < 32; x++) {
      if (card->normImage[y * 32 + x] != 0) continue;
      zones[(y / 8) * 4 + x / 8]++;
      total++;
    }
  }
  if (total == 0) return 0;
  for (i32 z = 0; z < 16; z++) {
    // Shares are out of 512: evenly spread ink gives 32 per zone, and a zone with half the ink or
    // more stops at 255.
    const i32 v = zones[z] * 512 / total;
    zoneFea[z] = static_cast<u8>(v > 255 ? 255 : v);
  }
  zoneFea[16] = static_cast<u8>(card->aspect);
  // GetEdge leaves in normImage the contour that GetDirEng reads, so the zones have to be counted
  // before it.
  GetEdge(card->normImage, 32, 32);
  GetDirEng(card->normImage, dirFea, 4);
  return 1;
}

u16 EngPreDis(const u8* a, const u8* b) {
  i32 s = 0;
  for (i32 i = 0; i < 16; i++) s += std::abs(a[i] - b[i]);
  return static_cast<u16>(s);
}

u16 EngFstDis(const u8* a, const u8* b) {
  i32 s = 0;
  for (i32 i = 0; i < 17; i++) s += std::abs(a[i] - b[i]);
  return static_cast<u16>(s);
}

u16 EngSndDisChar(const i8* a, const i8* b, i32 n) {
  i32 s = 0;
  for (i32 i = 0; i < n; i++) {
    const i32 d = a[i] - b[i];
    s += d * d;
  }
  if (s < 0) return 0;
  // 2097088 * 2048 is 65535 squared less 1, so up to this bound the product fits u32 and its root
  // fits u16.
  if (s > 2097088) return 65535;
  return FastSqrt(static_cast<u32>(s) * 2048);
}

void LdaTransForm(const u8* in, const i8* matrix, i8* out, i32 inCount, i32 outCount) {
  for (i32 j = 0; j < outCount; j++) {
    i32 s = 0;
    for (i32 i = 0; i < inCount; i++) s += matrix[j * inCount + i] * in[i];
    i32 v;
    // Rounds s / 256 to the nearest, halves away from zero: 384 gives 2 and -384 gives -2. The
    // ends stop at 127 and -127.
    if (s >= 32384)
      v = 127;
    else if (s < -32383)
      v = -127;
    else if (s >= 0)
      v = (s + 128) / 256;
    else
      v = -((128 - s) / 256);
    out[j] = static_cast<i8>(v);
  }
}
