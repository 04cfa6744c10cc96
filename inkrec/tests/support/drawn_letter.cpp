/*
 * Draws letters as dense ink and carries them into feature records held by value, so one letter
 * outlives the drawing of the next. Resample24 and Buffer24 instead fill the shared _cvtData,
 * where the later call wins.
 */
#include "drawn_letter.h"

#include <cstring>

#include "core/resample.h"

namespace {

constexpr int kStep = 6;

int Steps(InkPoint a, InkPoint b) {
  const int dx = b.x > a.x ? b.x - a.x : a.x - b.x;
  const int dy = b.y > a.y ? b.y - a.y : a.y - b.y;
  // The longer axis sets the count: dx 20 and dy 9 give 20 / 6 = 3 steps. At least one step keeps
  // the end corner of a short side and avoids dividing by zero.
  const int n = (dx > dy ? dx : dy) / kStep;
  return n < 1 ? 1 : n;
}

}  // namespace

RCCONTEXT LetterContext() {
  RCCONTEXT c{};
  c.nCand = 10;
  c.nRecMode = RM_UPPER | RM_LOWER;
  return c;
}

DrawnLetter Draw(std::initializer_list<Corners> strokes) {
  DrawnLetter d;
  // Zero counts are needed by the appends below, and fet stays all zero if the conversion fails.
  std::memset(&d, 0, sizeof d);
  InkC& ink = d.ink;
  for (const Corners& c : strokes) {
    // Read without a check, so a stroke needs at least one corner.
    ink.points[ink.nPoints++] = c[0];
    for (size_t k = 1; k < c.size(); ++k) {
      const int n = Steps(c[k - 1], c[k]);
      for (int i = 1; i <= n; ++i) {
        ink.points[ink.nPoints++] = {static_cast<i16>(c[k - 1].x + (c[k].x - c[k - 1].x) * i / n),
                                     static_cast<i16>(c[k - 1].y + (c[k].y - c[k - 1].y) * i / n)};
      }
    }
    ink.strokeStart[++ink.nStrokes] = ink.nPoints;
  }
  static CvtData work;
  const RCCONTEXT ctx = LetterContext();
  if (Ink2engData(&ctx, &ink, &work)) GetFeature(&work, d.fet);
  return d;
}

CvtData* Resample24(const DrawnLetter& d) {
  const RCCONTEXT ctx = LetterContext();
  ResampleInk(&ctx, &d.ink, &_cvtData, 24);
  return &_cvtData;
}

CvtData* Buffer24(const std::function<InkPoint(int)>& at) {
  std::memset(&_cvtData, 0, sizeof _cvtData);
  _cvtData.nStrokes = 1;
  _cvtData.strokes[0].nPts = 24;
  for (int k = 0; k < 24; ++k) {
    const InkPoint p = at(k);
    // A negative coordinate wraps: -1 is stored as 65535.
    _cvtData.strokes[0].points[k] = {static_cast<u16>(p.x), static_cast<u16>(p.y)};
  }
  return &_cvtData;
}

std::string Describe(const DrawnLetter& d) {
  std::string s;
  for (int k = 0; k < d.ink.nStrokes && k < kMaxCvtStrokes; ++k) {
    s += "stroke " + std::to_string(k) + ":";
    for (const BytePoint& p : d.fet[k].xy) s += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    s += "\n";
  }
  return s;
}
