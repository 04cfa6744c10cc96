/*
 * Enlarges a stroke's points by k and fills the gaps between them, storing a pixel only when it
 * differs from the last one stored.
 */
#include "cli/pixel_ink.h"
#include <algorithm>
#include <cmath>

Stroke EveryPixel(const Stroke& s, i32 k) {
  // Reads s[0], so the stroke must hold a point.
  Stroke out{{static_cast<i16>(s[0].x * k), static_cast<i16>(s[0].y * k)}};
  for (size_t i = 1; i < s.size(); ++i) {
    const double x0 = s[i - 1].x * k, y0 = s[i - 1].y * k, dx = s[i].x * k - x0, dy = s[i].y * k - y0;
    const i32 steps = static_cast<i32>(8 * std::max(std::abs(dx), std::abs(dy)));
    for (i32 j = 1; j <= steps; ++j) {
      const InkPoint p{static_cast<i16>(x0 + dx * j / steps + 0.5), static_cast<i16>(y0 + dy * j / steps + 0.5)};
      if (p.x != out.back().x || p.y != out.back().y) out.push_back(p);
    }
  }
  return out;
}
