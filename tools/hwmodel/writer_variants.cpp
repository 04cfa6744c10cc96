/*
 * Makes a character's strokes look written by different hands, then flattens the ink for the
 * engine. WriterVariant chains the steps, each working on the previous result and drawing from the
 * same random generator. Strokes must hold at least one point, since joining reads their first and
 * last.
 */
#include "writer_variants.h"

#include <cmath>

namespace hwmodel {
namespace {

constexpr uint16_t kMarker = 0xFFFF;
// A joining pen travels this far at most (source units of a 100 box).
constexpr double kJoinReach = 45.0;
// A hook is a last leg shorter than this share of its stroke...
constexpr double kHookShare = 0.3;
// ...turning by more than this (cosine below).
constexpr double kSharpTurnCos = 0.0;

double Dist(strokes::Point a, strokes::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

double PathLength(const strokes::Stroke& s) {
  double len = 0;
  for (size_t i = 1; i < s.size(); ++i) len += Dist(s[i - 1], s[i]);
  return len;
}

// Cosine of the turn at point i of a stroke.
double TurnCos(const strokes::Stroke& s, size_t i) {
  // Needs a point on both sides of i. Straight on gives 1, a right angle 0 and a full reversal -1.
  const double ax = s[i].x - s[i - 1].x, ay = s[i].y - s[i - 1].y;
  const double bx = s[i + 1].x - s[i].x, by = s[i + 1].y - s[i].y;
  const double n = std::hypot(ax, ay) * std::hypot(bx, by);
  // A repeated point makes a leg of length zero; it counts as straight on, which also avoids
  // dividing by zero.
  return n > 0 ? (ax * bx + ay * by) / n : 1.0;
}

}  // namespace

const WriterStyle kTrainingStyle = {&strokes::kTrainingDistortion, 0.08, 0.04, 0.15, 0.25};
const WriterStyle kHeldOutStyle = {&strokes::kHeldOutDistortion, 0.2, 0.08, 0.35, 0.4};

strokes::Shape JoinStrokes(const strokes::Shape& shape, strokes::Rng& rng, double chance) {
  strokes::Shape out;
  for (const strokes::Stroke& s : shape) {
    // The distance is taken from the end of the stroke built so far, so several strokes can chain
    // into one. The generator is drawn from only when the gap is small enough.
    const bool join = !out.empty() && Dist(out.back().back(), s.front()) < kJoinReach && rng.Chance(chance);
    if (join)
      out.back().insert(out.back().end(), s.begin(), s.end());
    else
      out.push_back(s);
  }
  return out;
}

strokes::Shape SplitStrokes(const strokes::Shape& shape, strokes::Rng& rng, double chance) {
  strokes::Shape out;
  for (const strokes::Stroke& s : shape) {
    // Inner points start at index 1, so 0 can mean that no corner was found.
    size_t corner = 0;
    double sharpest = 0.5;  // only turns of more than 60 degrees split
    for (size_t i = 1; i + 1 < s.size(); ++i) {
      const double c = TurnCos(s, i);
      if (c < sharpest) {
        sharpest = c;
        corner = i;
      }
    }
    if (corner == 0 || !rng.Chance(chance)) {
      out.push_back(s);
      continue;
    }
    // The corner point goes into both parts, so a three-point stroke gives two of two points each.
    // A stroke is split once at most, at its sharpest turn.
    out.emplace_back(s.begin(), s.begin() + static_cast<long>(corner) + 1);
    out.emplace_back(s.begin() + static_cast<long>(corner), s.end());
  }
  return out;
}

strokes::Shape DropHooks(const strokes::Shape& shape, strokes::Rng& rng, double chance) {
  strokes::Shape out = shape;
  for (strokes::Stroke& s : out) {
    const size_t n = s.size();
    if (n < 3) continue;
    // For (50, 0), (50, 90), (42, 82) the last leg is 11.3 against 0.3 * 101.3 = 30.4, and the
    // cosine is -0.71: a hook.
    const bool hook = Dist(s[n - 2], s[n - 1]) < kHookShare * PathLength(s) && TurnCos(s, n - 2) < kSharpTurnCos;
    if (hook && rng.Chance(chance)) s.pop_back();
  }
  return out;
}

strokes::Ink WriterVariant(const strokes::Shape& shape, strokes::Rng& rng, const WriterStyle& style) {
  // Hooks go first: a split at the hook's sharp turn would make it a two-point stroke, which
  // DropHooks skips. Joining comes after the swap, so it sees the strokes in their final order.
  strokes::Shape s = DropHooks(shape, rng, style.hookChance);
  s = SplitStrokes(s, rng, style.splitChance);
  if (rng.Chance(style.swapChance)) s = strokes::SwapTwoStrokes(s, rng);
  s = JoinStrokes(s, rng, style.joinChance);
  return strokes::Distort(s, rng, *style.distortion);
}

std::vector<uint16_t> EngineInk(const strokes::Ink& ink) {
  std::vector<uint16_t> out;
  for (const strokes::InkStroke& s : ink) {
    for (const InkPoint& p : s) {
      // An x of 0xFFFF would read as a marker, so coordinates have to stay below it.
      out.push_back(static_cast<uint16_t>(p.x));
      out.push_back(static_cast<uint16_t>(p.y));
    }
    out.push_back(kMarker);
    out.push_back(0);
  }
  out.push_back(kMarker);
  out.push_back(kMarker);
  return out;
}

}  // namespace hwmodel
