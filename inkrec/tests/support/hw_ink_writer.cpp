/*
 * Flattens strokes into the word stream of the template engine and draws straight lines and
 * polylines to fill them.
 */
#include "hw_ink_writer.h"

std::vector<u16> HWInkOf(const std::vector<HWStroke>& strokes) {
  std::vector<u16> ink;
  for (const HWStroke& s : strokes) {
    for (const HWPoint& p : s) {
      // The cast wraps negatives, and -1 would become 0xFFFF, the marker's own value.
      ink.push_back(static_cast<u16>(p.x));
      ink.push_back(static_cast<u16>(p.y));
    }
    ink.push_back(0xFFFF);
    ink.push_back(0);
  }
  ink.push_back(0xFFFF);
  ink.push_back(0xFFFF);
  return ink;
}

HWStroke HWLine(i32 x0, i32 y0, i32 x1, i32 y1, i32 n) {
  HWStroke s;
  for (i32 i = 0; i < n; ++i) {
    // A single point would otherwise divide by zero; it lands on (x0, y0).
    const i32 d = n > 1 ? n - 1 : 1;
    s.push_back({x0 + (x1 - x0) * i / d, y0 + (y1 - y0) * i / d});
  }
  return s;
}

HWStroke HWPolyline(std::initializer_list<HWPoint> corners, i32 n) {
  HWStroke s;
  const HWPoint* prev = nullptr;
  for (const HWPoint& c : corners) {
    if (prev == nullptr) {
      s.push_back(c);
    } else {
      const HWStroke leg = HWLine(prev->x, prev->y, c.x, c.y, n);
      // The leg's first point is already stored, so three corners with n = 5 give 9 points.
      s.insert(s.end(), leg.begin() + 1, leg.end());
    }
    prev = &c;
  }
  return s;
}
