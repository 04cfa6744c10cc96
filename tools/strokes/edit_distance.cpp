/*
 * Computes the distance over UTF-16 units in a single table row, rewritten for each unit of a.
 */
#include "edit_distance.h"

#include <algorithm>
#include <vector>

namespace strokes {

int EditDistance(const std::u16string& a, const std::u16string& b) {
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    // Keeps the upper-left cell, which the row has overwritten by the time it is needed.
    int diag = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const int up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

}  // namespace strokes
