/*
 * Turns a string into pen ink. Each letter's source shape is looked up, wobbled if asked, moved so
 * that its left edge meets the running x, filled with evenly spaced points and appended stroke by
 * stroke. The random state and the x position carry over from letter to letter, so a layout with
 * the same seed gives the same word.
 */
#include "word_ink.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "core/cand_list.h"
#include "source_data.h"

namespace {

// Moves each corner of a shape by up to wobble units, the same way for a seed.
strokes::Shape Wobble(strokes::Shape shape, double wobble, unsigned* state) {
  if (wobble <= 0) return shape;
  auto next = [state]() {
    *state = *state * 1103515245u + 12345u;
    // Takes 16 bits of the state, 0..65535, and maps them onto -1..1.
    return static_cast<double>((*state >> 8) & 0xFFFF) / 65535.0 * 2 - 1;
  };
  for (auto& stroke : shape) {
    for (auto& p : stroke) {
      p.x += next() * wobble;
      p.y += next() * wobble;
    }
  }
  return shape;
}

const strokes::ShapeLibrary& Letters() {
  // Loaded on the first call and kept, so the returned reference stays valid.
  static const strokes::SourceData data = strokes::LoadSourceData(INKREC_STROKE_DATA);
  return data.libraries.at("letters");
}

std::vector<InkPoint> Respace(const strokes::Stroke& s, double scale, double dx, double dy) {
  std::vector<InkPoint> out;
  auto at = [&](const strokes::Point& p) {
    return InkPoint{static_cast<i16>(std::lround(p.x * scale + dx)), static_cast<i16>(std::lround(p.y * scale + dy))};
  };
  out.push_back(at(s[0]));
  for (size_t i = 1; i < s.size(); ++i) {
    const double len = std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y) * scale;
    // A length of 7 gives 3 steps of about 2.3 units; anything under 4 gives a single step. The
    // last step lands on the corner itself, so corners survive.
    const int steps = std::max(1, static_cast<int>(len / 2));
    for (int k = 1; k <= steps; ++k) {
      const double t = static_cast<double>(k) / steps;
      out.push_back(at({s[i - 1].x + (s[i].x - s[i - 1].x) * t, s[i - 1].y + (s[i].y - s[i - 1].y) * t}));
    }
  }
  return out;
}

}  // namespace

bool AddStroke(ZelInk* ink, const std::vector<InkPoint>& points) {
  // The last start slot is reserved for the end of the final stroke. Both limits are tested before
  // anything is written, so a refused stroke leaves the ink unchanged.
  if (ink->nStrokes >= kZelMaxStrokeStarts - 1 || ink->nPoints + points.size() > kZelMaxPoints) return false;
  ink->strokeStart[ink->nStrokes] = ink->nPoints;
  for (const InkPoint& p : points) {
    ink->points[ink->nPoints++] = {static_cast<u16>(p.x), static_cast<u16>(p.y)};
  }
  ++ink->nStrokes;
  ink->strokeStart[ink->nStrokes] = ink->nPoints;
  return true;
}

ZelInk WriteWord(const std::u16string& word, const WordLayout& layout) {
  ZelInk ink{};
  double x = layout.x;
  unsigned state = layout.seed;
  for (size_t i = 0; i < word.size(); ++i) {
    const auto found = Letters().find(static_cast<u16>(word[i]));
    if (found == Letters().end()) throw std::runtime_error("no source shape for a letter");
    const size_t which = i < layout.shape.size() ? static_cast<size_t>(layout.shape[i]) : 0;
    const strokes::Shape shape = Wobble(found->second.at(which), layout.wobble, &state);
    double lo = 1e9;
    double hi = -1e9;
    for (const auto& s : shape) {
      for (const auto& p : s) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
      }
    }
    // With lo = 20, scale 0.6 and x = 10, dx is -2 and the left edge lands on 12 - 2 = 10.
    const double dx = x - lo * layout.scale;
    for (const auto& s : shape) {
      if (!AddStroke(&ink, Respace(s, layout.scale, dx, layout.y))) throw std::runtime_error("word too long");
    }
    x += (hi - lo) * layout.scale + layout.gap;
  }
  return ink;
}

std::u16string Top1(const RCRESULT* results, int n) {
  std::u16string s;
  for (int i = 0; i < n; ++i) s += static_cast<char16_t>(results[i].cand[0].code);
  return s;
}

std::string Utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}
