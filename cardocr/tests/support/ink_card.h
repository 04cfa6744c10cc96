// Hand-made text lines over one binarized block of 200 x 100 pixels at the
// card's origin, read by the placeholder classifier file.
#pragma once
#include <vector>

#include "support/card_fixtures.h"
#include "support/text_lines.h"

struct InkCard : TextLines {
  static constexpr i32 kWidth = 200;
  static constexpr i32 kHeight = 100;

  HostBlocks host;
  std::vector<u8> charImage = std::vector<u8>(kCharImageBytes);
  std::vector<u8> pixels = std::vector<u8>(kWidth * kHeight, 255);
  BlockRect rect{nullptr, BoundBox{0, kWidth + 1, 0, kHeight + 1}, 0};

  InkCard();
  // Ink over columns [x0, x1) and rows [y0, y1).
  void Fill(i32 x0, i32 x1, i32 y0, i32 y1);
};
