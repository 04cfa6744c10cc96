/*
 * Packs point lists into the two ink structures and supplies the line pieces that strokes are made
 * from.
 */
#include "ink_fixture.h"

#include <cstring>

InkC MakeInkC(std::initializer_list<Stroke> strokes) {
  InkC ink;
  // The loops count up from these zeros, and strokeStart[0] = 0 is the start of the first stroke.
  std::memset(&ink, 0, sizeof ink);
  for (const Stroke& s : strokes) {
    for (const InkPoint& p : s) ink.points[ink.nPoints++] = p;
    ink.strokeStart[++ink.nStrokes] = ink.nPoints;
  }
  return ink;
}

ZelInk MakeZelInk(std::initializer_list<Stroke> strokes) {
  ZelInk ink;
  std::memset(&ink, 0, sizeof ink);
  for (const Stroke& s : strokes) {
    for (const InkPoint& p : s) {
      ink.points[ink.nPoints++] = {static_cast<u16>(p.x), static_cast<u16>(p.y)};
    }
    ink.strokeStart[++ink.nStrokes] = ink.nPoints;
  }
  return ink;
}

Stroke Line(int x0, int y0, int x1, int y1, int n) {
  Stroke s;
  for (int i = 0; i < n; ++i) {
    const int d = n > 1 ? n - 1 : 1;
    s.push_back({static_cast<i16>(x0 + (x1 - x0) * i / d), static_cast<i16>(y0 + (y1 - y0) * i / d)});
  }
  return s;
}

Stroke Concat(const Stroke& a, const Stroke& b) {
  Stroke s = a;
  // Leaves out b's first point, taken to repeat a's last; b must not be empty.
  s.insert(s.end(), b.begin() + 1, b.end());
  return s;
}

// The bowl runs from (62, 38) round the left side and back to (63, 40), then the stem goes down to
// (71, 71).
const Stroke kLowerA = {{62, 38}, {55, 33}, {46, 31}, {37, 34}, {31, 42}, {29, 53}, {32, 63}, {40, 69},
                        {50, 68}, {58, 60}, {62, 50}, {63, 40}, {63, 52}, {64, 63}, {67, 70}, {71, 71}};
