// Business cards as people photograph them, drawn from a seed: four
// layouts, English and Chinese-English, on wood, gray or ramped tables, with
// shadow, vignette, blur, noise and JPEG, skewed and sometimes turned by a
// quarter or a half, in the fonts of one group (bench_fonts.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench_fonts.h"
#include "synthetic_card.h"

// A line the card shows: its field type (the engine's numbering) and the
// text a reader should get, labels like "Tel:" left out.
struct TruthField {
  int32_t type;
  std::string text;  // UTF-8
  int32_t x = 0;     // where it is drawn on the card: pen left and baseline
  int32_t y = 0;
  std::string font{};  // the file name of the font it is drawn in
  LineTruth ink{};     // the drawn line's ink box in the picture, label included
};

struct PhotoCard {
  std::vector<uint8_t> gray;  // 1600 x 1200, top row first
  int32_t turn;               // 0, 90, 180 or 270
  double skew;                // degrees
  Point corner[4];            // the card's corners in the picture
  std::vector<TruthField> fields;
  std::string layout;
  int32_t bodyPx;     // pixel size of the body text
  std::string fonts;  // the Latin and the Chinese font's file names
};

// Whether the font has a glyph for every character of a UTF-8 line.
bool FaceDraws(const char* font, const std::string& text);

// Card number `index` of the set drawn from `seed` in the group's fonts. A
// `share` above 0 draws the card that wide a share of the frame's side that
// its long side lies along (1600, or 1200 for a quarter turn), the same card
// otherwise; 0 lets the seed choose: 0.8 to 1 times the widest card that
// fits the frame at its skew, at most 1350 pixels.
PhotoCard DrawPhotoCard(uint32_t seed, int32_t index, const FontGroup& fonts, double share = 0);
