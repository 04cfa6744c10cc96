/*
 * Reverses rows in place, swapping from both ends inward; zero rows never enter the loop.
 */
#include "top_to_bottom.h"

#include <algorithm>

void TopToBottom(uint8_t* buffer, size_t bytesPerRow, size_t rows) {
  for (size_t i = 0; i < rows / 2; ++i) {
    uint8_t* upper = buffer + i * bytesPerRow;
    uint8_t* lower = buffer + (rows - 1 - i) * bytesPerRow;
    std::swap_ranges(upper, upper + bytesPerRow, lower);
  }
}
