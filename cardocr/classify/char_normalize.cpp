// Cutting a character to its ink, scaling it to the classifiers' square and
// reducing it to its contour.
#include "classify/char_preprocess.h"

namespace {

// The ink's bounding box, inclusive; right is -1 when there is no ink.
struct InkBox {
  i32 left, right, top, bottom;
};

InkBox FindInk(const u8* image, i32 w, i32 h) {
  InkBox ink{w, -1, h, -1};
  for (i32 r = 0; r < h; r++) {
    for (i32 x = 0; x < w; x++) {
      if (image[r * w + x] != 0) continue;
      if (x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      if (r < ink.top) ink.top = r;
      if (r > ink.bottom) ink.bottom = r;
    }
  }
  return ink;
}

// BoundText's cut; the ink's first column and row, or 0 and 0 when nothing
// was cut.
void CutToInk(u8* image, i32* width, i32* height, i32* left, i32* top) {
  *left = 0;
  *top = 0;
  const i32 w = *width, h = *height;
  const InkBox ink = FindInk(image, w, h);
  if (ink.right < 0) return;
  if (ink.left == 0 && ink.top == 0 && ink.right == w - 1 && ink.bottom == h - 1) return;
  const i32 nw = ink.right - ink.left + 1, nh = ink.bottom - ink.top + 1;
  // Rows move toward the start only, so an in-place copy is safe.
  for (i32 r = 0; r < nh; r++) {
    for (i32 x = 0; x < nw; x++) image[r * nw + x] = image[(r + ink.top) * w + x + ink.left];
  }
  *width = nw;
  *height = nh;
  *left = ink.left;
  *top = ink.top;
}

}  // namespace

bool SmoothAndBound(CharRecogContext* context) {
  SmoothInsideBox(context->image, context->width, context->height,
                  BoundBox{0, static_cast<i16>(context->width), 0, static_cast<i16>(context->height)});
  const i32 h0 = context->height;
  CutToInk(context->image, &context->width, &context->height, &context->inkLeft, &context->inkTop);
  context->card->lowInk = context->height < h0 / 2 ? 1 : 0;
  return context->card->lowInk == 0;
}

void BoundText(u8* image, i32* width, i32* height) {
  if (image == nullptr || width == nullptr || height == nullptr) return;
  i32 left = 0, top = 0;
  CutToInk(image, width, height, &left, &top);
}

void LinearNorm_UnequalRate(const u8* src, i32 width, i32 height, u8* dst, i32 n) {
  u8 row[256];
  i32 col[256];
  for (i32 x = 0; x < n; x++) col[x] = x * width / n;
  for (i32 y = 0; y < n; y++) {
    const u8* s = src + (y * height / n) * width;
    for (i32 x = 0; x < n; x++) row[x] = s[col[x]] != 0 ? 255 : 0;
    for (i32 x = 0; x < n; x++) dst[y * n + x] = row[x];
  }
}

namespace {

// A small character split by an empty band of rows, like ":" or ";", or
// "i" and "j" with their dots.
void CheckColon(TemplateCard* card, const u8* image, i32 width, i32 height) {
  i32 ink[36] = {};
  for (i32 r = 0; r < height; r++) {
    for (i32 x = 0; x < width; x++) ink[r] += image[r * width + x] == 0 ? 1 : 0;
  }
  i32 a = -1, b = -1;
  for (i32 r = height - 2; r >= 1; r--) {
    if (a < 0) {
      if (ink[r] == 0) a = r;
    } else if (ink[r] != 0) {
      b = r + 1;
      break;
    }
  }
  if (a < 0 || b < 0) return;
  if (!(a - b >= height / 16 && a > 5 * height / 16 && b <= 9 * height / 16)) return;
  i32 below = 0, above = 0;
  for (i32 r = a + 1; r < height; r++) below += ink[r];
  for (i32 r = 0; r < b; r++) above += ink[r];
  if (a >= height / 2 || (below < 3 * above && below > above / 3)) card->colonShape = 1;
}

}  // namespace

i32 EngNormalize(TemplateCard* card, u8* image, i32 width, i32 height) {
  if (image == nullptr || width < 1 || height < 1 || width > 254 || height > 254) return -1;
  if (height < 36 && card->aspect < 71) {
    CheckColon(card, image, width, height);
    if (card->colonShape != 0 && width < height / 2) return 1;
  }
  LinearNorm_UnequalRate(image, width, height, card->normImage, 32);
  return 1;
}

i32 ChsNormalize(TemplateCard* card, u8* image, i32 width, i32 height) {
  if (image == nullptr || width < 1 || height < 1 || width > 256 || height > 256) return -1;
  i32 col[64];
  for (i32 x = 0; x < 64; x++) col[x] = width * card->kiloTable[x] / 65536;
  for (i32 y = 0; y < 64; y++) {
    const u8* s = image + (height * card->kiloTable[y] / 65536) * width;
    for (i32 x = 0; x < 64; x++) card->normImage[y * 64 + x] = s[col[x]] != 0 ? 255 : 0;
  }
  return 1;
}

void GetEdge(u8* image, i32 width, i32 height) {
  // Marks are kept as 1 until the end: no ink pixel is 1 before.
  constexpr u8 kMark = 1;
  for (i32 r = 0; r < height; r++) {
    for (i32 x = 0; x < width; x++) {
      u8& p = image[r * width + x];
      if (p != 0) continue;
      const bool border = r == 0 || x == 0 || r == height - 1 || x == width - 1;
      if (border || image[(r - 1) * width + x] == 255 || image[(r + 1) * width + x] == 255 ||
          image[r * width + x - 1] == 255 || image[r * width + x + 1] == 255)
        p = kMark;
    }
  }
  for (i32 i = 0; i < width * height; i++) image[i] = image[i] == kMark ? 0 : 255;
}
