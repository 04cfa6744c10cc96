/*
 * Strokes are gathered into one shared ink, converted in _cvtData and described in _pFet, so each
 * Draw overwrites the result of the one before.
 */
#include "drawn_fet.h"

#include <gtest/gtest.h>

namespace {

InkC g_ink{};
const RCCONTEXT kContext = [] {
  RCCONTEXT c{};
  c.nCand = 10;
  c.nRecMode = RM_DIGIT | RM_SYMBOL | RM_UNICODE;
  return c;
}();

}  // namespace

Stroke Through(std::initializer_list<InkPoint> corners) {
  Stroke s;
  const InkPoint* prev = nullptr;
  for (const InkPoint& c : corners) {
    if (prev == nullptr) {
      s.push_back(c);
    } else {
      // Line starts with prev, already stored, and Concat drops that copy: three corners give 1 +
      // 4 + 4 = 9 points.
      s = Concat(s, Line(prev->x, prev->y, c.x, c.y, 5));
    }
    prev = &c;
  }
  return s;
}

FetStroke* Draw(const std::vector<Stroke>& strokes) {
  g_ink = InkC{};
  for (const Stroke& s : strokes) {
    for (const InkPoint& p : s) g_ink.points[g_ink.nPoints++] = p;
    // Entry k + 1 is the end of stroke k; entry 0 stays 0.
    g_ink.strokeStart[++g_ink.nStrokes] = g_ink.nPoints;
  }
  _pcvtData = &_cvtData;
  EXPECT_EQ(Ink2engData(&kContext, &g_ink, _pcvtData), 1);
  GetFeature(_pcvtData, _pFet);
  return _pFet;
}

const InkC& DrawnInk() { return g_ink; }
const RCCONTEXT& DrawnContext() { return kContext; }
