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

// Card number `index` of the set drawn from `seed` in the group's fonts.
PhotoCard DrawPhotoCard(uint32_t seed, int32_t index, const FontGroup& fonts);
