// Punctuation by shape, for boxes too small or too flat for the classifier.
#include "classify/char_preprocess.h"
#include "classify/eng_classifier.h"

namespace {

i32 InkIn(const u8* image, i32 w, i32 rowFrom, i32 rowTo, i32 colFrom, i32 colTo) {
  i32 n = 0;
  for (i32 r = rowFrom; r < rowTo; r++) {
    for (i32 x = colFrom; x < colTo; x++) n += image[r * w + x] == 0 ? 1 : 0;
  }
  return n;
}

}  // namespace

u16 SymbRecog(CharRecogContext* context, CharRecogRecord* record) {
  record->conf = 100;
  record->nCand = 1;
  if (context->image == nullptr || context->width < 1 || context->height < 1 || context->width > 255 ||
      context->height > 255) {
    record->conf = 0;
    return 0;
  }
  // w and h are read only after BoundText, which gets both by address.
  BoundText(context->image, &context->width, &context->height);
  const u8* image = context->image;
  const i32 w = context->width, h = context->height;
  if (2 * h <= w) return '-';
  if (h <= w) return '.';
  // Twice the width in percent of the height: below 200 here, and 4 wide by 6 high gives 133.
  const i32 r = w * 200 / h;
  if (context->card != nullptr) context->card->aspect = r;
  if (r < 133) {
    // A ":" has an empty band across its middle.
    for (i32 row = h / 4 + 1; row <= 3 * h / 4 - 2; row++) {
      // A height of 8 tests rows 3 and 4; a height below 6 tests none and gives a comma.
      if (InkIn(image, w, row, row + 1, 0, w) == 0) return ':';
    }
    return ',';
  }
  if (h == 3) return ',';
  // Ink in the four quarters; an odd middle row or column is in none, so 5 rows give 0-1 and 3-4.
  const i32 a = InkIn(image, w, 0, h / 2, 0, w / 2);
  const i32 b = InkIn(image, w, 0, h / 2, w - w / 2, w);
  const i32 c = InkIn(image, w, h - h / 2, h, 0, w / 2);
  const i32 d = InkIn(image, w, h - h / 2, h, w - w / 2, w);
  const i32 first = a + b, last = c + d;
  // More ink below than above suggests a tail: with 10 above, the last test needs 13 below, as 6 *
  // 10 / 5 is 12.
  if ((first < last && r == 133) || (b < a && d >= 3 * c / 2) || (6 * first / 5 < last && w + 1 < h)) return ',';
  return '.';
}
