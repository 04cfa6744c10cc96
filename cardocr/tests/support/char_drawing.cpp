/*
 * Converts between rows of text and one-byte pixels, with ink as 0 and paper as 255; turning back,
 * only the value 0 gives '#'.
 */
#include "support/char_drawing.h"

Drawing Draw(const std::vector<std::string>& rows) {
  Drawing d;
  d.height = static_cast<i32>(rows.size());
  // Row 0 sets the width, so the other rows must be as long.
  d.width = rows.empty() ? 0 : static_cast<i32>(rows[0].size());
  for (const std::string& row : rows) {
    for (char c : row) d.pixels.push_back(c == '#' ? 0 : 255);
  }
  return d;
}

std::vector<std::string> Text(const u8* pixels, i32 width, i32 height) {
  std::vector<std::string> rows;
  for (i32 r = 0; r < height; r++) {
    std::string row;
    for (i32 x = 0; x < width; x++) row += pixels[r * width + x] == 0 ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}
