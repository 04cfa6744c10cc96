/*
 * Turns a source shape into one random pen-written variant. Distort first draws the values the
 * whole shape shares, then for each stroke bends and places the points, may add end hooks, spaces
 * the points unevenly, adds tremor if asked and rounds to ink coordinates. One generator runs
 * through all of it, so adding, dropping or reordering a draw changes what follows from the same
 * seed. Stroke count and order stay those of the shape.
 */
#include "distort.h"

#include <algorithm>
#include <cmath>

namespace strokes {

// Values go by position in the order of the struct's fields; the twelfth, tremor, is left at 0
// here.
const Distortion kTrainingDistortion = {60, 220, 0.12, 0.18, 5.0, 0.025, 0.015, 0.12, 0.05, 1.5, 6.0};
// The masks also see a writer's tremor: a short bar drawn a little wavy
// turns down once, and a mask that never saw it shuts its template out.
const Distortion kMaskDistortion = {40, 300, 0.20, 0.30, 9.0, 0.045, 0.03, 0.25, 0.08, 1.0, 9.0, 0.04};
const Distortion kHeldOutDistortion = {40, 300, 0.20, 0.30, 9.0, 0.045, 0.03, 0.25, 0.08, 1.0, 9.0};

uint64_t Rng::Next() {
  // splitmix64
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::Uniform(double lo, double hi) {
  // The top 53 bits fit a double exactly, so u stays below 1.
  double u = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
  return lo + (hi - lo) * u;
}

double Rng::Normal() {
  double s = 0;
  for (int i = 0; i < 4; ++i) s += Uniform(-1, 1);
  // The sum has variance 4/3 and the factor squared is 3/4, which gives 1; no result lies beyond
  // about 3.46.
  return s * 0.8660254037844386;  // four uniforms of variance 1/3 each
}

namespace {

struct Vec {
  double x, y;
};

double Length(Vec a, Vec b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Pen points along a polyline, at a spacing that varies as pen speed does.
std::vector<Vec> Respace(const std::vector<Vec>& line, Rng& rng, double spacing) {
  std::vector<Vec> out{line.front()};
  // Distance walked since the last pen point when a segment begins. With a step of 5 and a segment
  // 3 long no point falls, carry becomes 3, and the next segment gets its point at 2.
  double carry = 0;
  double step = spacing * rng.Uniform(0.6, 1.4);
  for (size_t i = 1; i < line.size(); ++i) {
    double len = Length(line[i - 1], line[i]);
    double pos = step - carry;
    while (pos <= len) {
      double t = pos / len;
      out.push_back({line[i - 1].x + (line[i].x - line[i - 1].x) * t, line[i - 1].y + (line[i].y - line[i - 1].y) * t});
      step = spacing * rng.Uniform(0.6, 1.4);
      pos += step;
    }
    carry = len - (pos - step);
  }
  if (Length(out.back(), line.back()) > 0.3) out.push_back(line.back());
  return out;
}

// Moves the pen points off their path by a wave of a few units along the
// stroke's length, in x and y apart, as a writer's hand trembles.
void Tremble(std::vector<Vec>* pts, Rng& rng, double most, double size) {
  struct Wave {
    double amplitude, length, phase;
  };
  const auto wave = [&]() {
    return Wave{most * rng.Uniform(0.3, 1.0), size * rng.Uniform(0.25, 0.6), rng.Uniform(0, 2 * M_PI)};
  };
  const Wave wx = wave(), wy = wave();
  double along = 0;
  for (size_t i = 0; i < pts->size(); ++i) {
    if (i > 0) along += Length((*pts)[i - 1], (*pts)[i]);
    const Vec at = (*pts)[i];
    (*pts)[i] = {at.x + wx.amplitude * std::sin(wx.phase + 2 * M_PI * along / wx.length),
                 at.y + wy.amplitude * std::sin(wy.phase + 2 * M_PI * along / wy.length)};
  }
}

}  // namespace

Ink Scaled(const Ink& ink, double k) {
  Ink out = ink;
  for (InkStroke& stroke : out) {
    for (InkPoint& p : stroke) p = {static_cast<i16>(p.x * k + 0.5), static_cast<i16>(p.y * k + 0.5)};
  }
  return out;
}

Ink Distort(const Shape& shape, Rng& rng, const Distortion& d, const BoxPlacement* box) {
  const auto [minX, minY, maxX, maxY] = BoundsOf(shape);
  double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  // At least 1, so that a lone dot does not divide by zero below.
  double extent = std::max({maxX - minX, maxY - minY, 1.0});
  double size, scale;
  double originX = 400, originY = 400;
  if (box) {
    scale = box->unitsPerSource * std::exp(rng.Uniform(-box->sizeJitter, box->sizeJitter));
    size = extent * scale;
    // The centre is placed without the size jitter, so a larger or smaller character grows about
    // its own middle.
    originX = box->originX + cx * box->unitsPerSource;
    originY = box->originY + (cy + rng.Normal() * box->shiftJitter * 140) * box->unitsPerSource;
  } else {
    size = rng.Uniform(d.minHeight, d.maxHeight);
    scale = size / extent;
  }
  // A log-range of 0.12 gives a width factor from about 0.89 to 1.13.
  double aspect = std::exp(rng.Uniform(-d.aspect, d.aspect));
  double slant = rng.Uniform(-d.slant, d.slant);
  double rot = rng.Uniform(-d.rotateDeg, d.rotateDeg) * M_PI / 180.0;
  double cr = std::cos(rot), sr = std::sin(rot);
  double spacing = rng.Uniform(d.minSpacing, d.maxSpacing);

  // Long ink at fine spacing would pass the engine's point limit.
  double pathLength = 0;
  for (const Stroke& s : shape) {
    for (size_t i = 1; i < s.size(); ++i) {
      pathLength += std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y) * scale * 1.3;
    }
  }
  // Steps average one spacing, so this holds the ink near 300 points: a path of 1000 units counts
  // as 1300 and gets a spacing of at least 4.33.
  spacing = std::max(spacing, pathLength / 300);

  Ink ink;
  for (const Stroke& s : shape) {
    double sx = rng.Normal() * d.strokeShift * size;
    double sy = rng.Normal() * d.strokeShift * size;
    double phase = rng.Uniform(0, 2 * M_PI);
    double freq = rng.Uniform(1.0, 3.0);
    double wx = rng.Normal() * d.wobble * size, wy = rng.Normal() * d.wobble * size;
    std::vector<Vec> line;
    for (size_t i = 0; i < s.size(); ++i) {
      double x = (s[i].x - cx) * scale * aspect, y = (s[i].y - cy) * scale;
      x += slant * -y;  // a forward slant leans the top to the right
      double t = s.size() > 1 ? static_cast<double>(i) / (s.size() - 1) : 0;
      // Half a period to one and a half over the stroke, by point index rather than length.
      double wave = std::sin(phase + freq * M_PI * t);
      line.push_back({originX + x * cr - y * sr + sx + wx * wave, originY + x * sr + y * cr + sy + wy * wave});
    }
    for (int end = 0; end < 2; ++end) {
      // A dot gets no hook, and no random draw is spent on it.
      if (line.size() < 2 || !rng.Chance(d.hookChance)) continue;
      double ang = rng.Uniform(0, 2 * M_PI), len = rng.Uniform(0.3, 1.0) * d.hookLength * size;
      Vec at = end == 0 ? line.front() : line.back();
      Vec hook{at.x + len * std::cos(ang), at.y + len * std::sin(ang)};
      if (end == 0)
        line.insert(line.begin(), hook);
      else
        line.push_back(hook);
    }
    std::vector<Vec> pts = line.size() > 1 ? Respace(line, rng, spacing) : line;
    // Without tremor nothing is drawn, so those variants keep their random sequence.
    if (d.tremor > 0) Tremble(&pts, rng, d.tremor * size, size);
    InkStroke out;
    for (const Vec& v : pts) {
      InkPoint p{static_cast<i16>(std::lround(v.x)), static_cast<i16>(std::lround(v.y))};
      if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
    }
    ink.push_back(out);
  }
  return ink;
}

Shape SwapTwoStrokes(const Shape& shape, Rng& rng) {
  Shape s = shape;
  if (s.size() < 2) return s;
  size_t a = static_cast<size_t>(rng.Next() % s.size());
  size_t b = static_cast<size_t>(rng.Next() % (s.size() - 1));
  // Stepping over a keeps the two apart: with a = 1 of four strokes, draws 0, 1, 2 become 0, 2, 3.
  if (b >= a) ++b;
  std::swap(s[a], s[b]);
  return s;
}

}  // namespace strokes
