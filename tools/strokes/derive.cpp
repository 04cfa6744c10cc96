#include "derive.h"

#include <algorithm>
#include <cmath>

namespace strokes {
namespace {

// Fractions of the shape's larger side.
const double kMinPiece = 0.10;  // shortest piece a corner split leaves
const double kTouch = 0.08;     // gap between strokes that a join bridges
const double kCornerCos = 0.5;  // turns sharper than 60 degrees
const double kCuspCos = -0.97;  // but not the pen turning back on its way

double Extent(const Shape& shape) {
  const Bounds b = BoundsOf(shape);
  return std::max({b.maxX - b.minX, b.maxY - b.minY, 1.0});
}

double Dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

double Length(const Stroke& s, size_t from, size_t to) {
  double len = 0;
  for (size_t i = from + 1; i <= to; ++i) len += Dist(s[i - 1], s[i]);
  return len;
}

bool IsCorner(const Stroke& s, size_t i) {
  const double ax = s[i].x - s[i - 1].x, ay = s[i].y - s[i - 1].y;
  const double bx = s[i + 1].x - s[i].x, by = s[i + 1].y - s[i].y;
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  if (la == 0 || lb == 0) return false;
  const double cos = (ax * bx + ay * by) / (la * lb);
  return cos < kCornerCos && cos > kCuspCos;
}

// Where a stroke begins for a printing hand: its top end, or its left end
// when it is wider than high.
Stroke FromTop(const Stroke& s) {
  const Point a = s.front(), b = s.back();
  const bool flat = std::fabs(b.x - a.x) > std::fabs(b.y - a.y);
  const bool backwards = flat ? b.x < a.x : b.y < a.y;
  Stroke out = s;
  if (backwards) std::reverse(out.begin(), out.end());
  return out;
}

double TopOf(const Stroke& s) {
  double top = s.front().y;
  for (const Point& p : s) top = std::min(top, p.y);
  return top;
}

}  // namespace

Shape SplitAtCorners(const Shape& shape) {
  const double minPiece = kMinPiece * Extent(shape);
  Shape out;
  for (const Stroke& s : shape) {
    size_t start = 0;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
      if (!IsCorner(s, i) || Length(s, start, i) < minPiece || Length(s, i, s.size() - 1) < minPiece) continue;
      out.emplace_back(s.begin() + static_cast<long>(start), s.begin() + static_cast<long>(i) + 1);
      start = i;
    }
    out.emplace_back(s.begin() + static_cast<long>(start), s.end());
  }
  return out;
}

Shape JoinTouching(const Shape& shape) {
  const double touch = kTouch * Extent(shape);
  std::vector<bool> used(shape.size(), false);
  Shape out;
  for (size_t i = 0; i < shape.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    Stroke joined = shape[i];
    // The pen goes on with the first later stroke that begins where it is.
    for (size_t j = i + 1; j < shape.size();) {
      if (!used[j] && Dist(joined.back(), shape[j].front()) <= touch) {
        joined.insert(joined.end(), shape[j].begin() + 1, shape[j].end());
        used[j] = true;
        j = i + 1;
      } else {
        ++j;
      }
    }
    out.push_back(joined);
  }
  return out;
}

Shape Printed(const Shape& shape) {
  Shape out;
  for (const Stroke& s : SplitAtCorners(shape)) out.push_back(FromTop(s));
  // Rows of a tenth of the shape: within a row the left stroke comes first.
  const double row = 0.1 * Extent(shape);
  std::stable_sort(out.begin(), out.end(), [row](const Stroke& a, const Stroke& b) {
    const long ra = std::lround(std::floor(a.front().y / row)), rb = std::lround(std::floor(b.front().y / row));
    if (ra != rb) return ra < rb;
    return a.front().x < b.front().x;
  });
  return out;
}

Shape TopFirst(const Shape& shape) {
  Shape out = shape;
  std::stable_sort(out.begin(), out.end(), [](const Stroke& a, const Stroke& b) { return TopOf(a) < TopOf(b); });
  return out;
}

std::vector<DerivedShape> DeriveShapes(const Shape& shape) {
  std::vector<DerivedShape> candidates = {
      {SplitAtCorners(shape), 2}, {Printed(shape), 2}, {JoinTouching(shape), 2}, {TopFirst(shape), 4}};
  // One stroke of several drawn backwards; a letter written in one stroke
  // is hardly ever begun from its end. Drawn backwards, a stroke may begin
  // where the one before it ends, and the pen goes on without a lift (a D
  // whose bowl starts at the foot of its stem).
  for (size_t i = 0; shape.size() > 1 && i < shape.size(); ++i) {
    Shape back = shape;
    std::reverse(back[i].begin(), back[i].end());
    candidates.push_back({back, 12});
    candidates.push_back({JoinTouching(back), 6});
  }
  std::vector<DerivedShape> out;
  for (const DerivedShape& d : candidates) {
    if (d.shape.size() > 6 || SameShape(d.shape, shape)) continue;
    bool seen = false;
    for (const DerivedShape& o : out) seen = seen || SameShape(o.shape, d.shape);
    if (!seen) out.push_back(d);
  }
  return out;
}

}  // namespace strokes
