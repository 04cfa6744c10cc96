/*
 * Connects a block of blank pixels and the placeholder classifier to the engine workspace, then
 * lets tests paint ink on it.
 */
#include "support/ink_card.h"

namespace {

// Written once: the engine keeps pointers into it.
const std::vector<u8>& PlaceholderFile() {
  static const std::vector<u8> file = WriteCardFile(PlaceholderInputs());
  return file;
}

}  // namespace

InkCard::InkCard() {
  if (host.Prepare(PlaceholderFile())) {
    // Copies the card record; its pointers lead into the static file, which stays in place.
    para->templateCard = host.Para()->templateCard;
    Ctx()->templateCard = &para->templateCard;
  }
  para->recog.image = charImage.data();
  rect.pixels = pixels.data();
  Ctx()->blocks[0] = &rect;
  Ctx()->blockCount = 1;
}

void InkCard::Fill(i32 x0, i32 x1, i32 y0, i32 y1) {
  for (i32 y = y0; y < y1; y++)
    for (i32 x = x0; x < x1; x++) pixels[y * kWidth + x] = 0;
}
