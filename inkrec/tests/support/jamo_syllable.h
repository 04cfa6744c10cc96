// Syllables written with the hand-written jamo of the Hangul data: each
// jamo's first way of writing (or another) placed where it sits in a
// syllable, then drawn as a writer would with a fixed seed.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>

#include "core/ink.h"
#include "core/types.h"

struct JamoPick {
  u16 unicode = 0;  // compatibility jamo; 0 = none
  int way = 0;      // which way of writing
};

// The syllable initial + vowel (+ final); ok is false when the ink does not
// fit the compact ink. seed 0 draws the source shape undistorted.
InkC WriteSyllable(JamoPick initial, JamoPick vowel, JamoPick final, unsigned seed, bool* ok);
// A jamo written alone in its own frame, drawn the same way.
InkC WriteJamo(JamoPick jamo, unsigned seed, bool* ok);

// The ink scaled alike in x and y and moved so that its longer side runs
// from lo to hi and its shorter side starts at lo (or ends at hi when
// toHigh). Coordinates are stored with a plain cast, so a signed range goes
// into unsigned words as the API's points do.
template <class Ink>
Ink SpreadOverRange(const Ink& ink, double lo, double hi, bool toHigh) {
  double minX = ink.points[0].x, maxX = minX, minY = ink.points[0].y, maxY = minY;
  for (int k = 1; k < ink.nPoints; ++k) {
    minX = std::min<double>(minX, ink.points[k].x);
    maxX = std::max<double>(maxX, ink.points[k].x);
    minY = std::min<double>(minY, ink.points[k].y);
    maxY = std::max<double>(maxY, ink.points[k].y);
  }
  const double scale = (hi - lo) / std::max(maxX - minX, maxY - minY);
  const double x0 = toHigh ? hi - (maxX - minX) * scale : lo;
  const double y0 = toHigh ? hi - (maxY - minY) * scale : lo;
  Ink out = ink;
  using Coord = decltype(ink.points[0].x);
  for (int k = 0; k < ink.nPoints; ++k) {
    out.points[k].x = static_cast<Coord>(std::lround(x0 + (ink.points[k].x - minX) * scale));
    out.points[k].y = static_cast<Coord>(std::lround(y0 + (ink.points[k].y - minY) * scale));
  }
  return out;
}
