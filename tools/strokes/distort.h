// Writer-like variants of a source shape: seeded random scale, aspect,
// slant, rotation, stroke placement, wobble, point spacing and end hooks,
// turned into pen points as a tablet would report them.
#pragma once
#include <cstdint>
#include <vector>

#include "core/ink.h"
#include "source_data.h"

namespace strokes {

using InkStroke = std::vector<InkPoint>;
using Ink = std::vector<InkStroke>;

// A small portable generator, so the same seed gives the same variants
// with every standard library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  double Uniform(double lo, double hi);  // [lo, hi)
  double Normal();                       // about N(0, 1), from four uniforms
  bool Chance(double p) { return Uniform(0, 1) < p; }

 private:
  uint64_t state_;
};

struct Distortion {
  double minHeight, maxHeight;  // ink units of the longer side
  double aspect;                // log-range of the width factor
  double slant;                 // shear of x by y
  double rotateDeg;
  double strokeShift;             // of the size, per stroke
  double wobble;                  // of the size, slow wave along a stroke
  double hookChance;              // per stroke end
  double hookLength;              // of the size
  double minSpacing, maxSpacing;  // ink units between reported points
  // Of the size, the most a hand's tremor moves the pen off its path: a
  // quick wave along every stroke, which leaves a straight one a little
  // wavy. None unless asked for, so that variants drawn without it stay.
  double tremor = 0;
};

// What the builder averages templates from, what it widens preclass masks
// with, and the mix the benchmark tests on.
extern const Distortion kTrainingDistortion;
extern const Distortion kMaskDistortion;
extern const Distortion kHeldOutDistortion;

// A character written in an input box rather than on its own: the source
// frame (capitals 0..100 high, small letters on 40..100, descenders to 140)
// is kept, so that case and punctuation show in size and position as they
// do when a person writes in a box.
struct BoxPlacement {
  double originX, originY;  // where source point (0, 0) lands
  double unitsPerSource;    // ink units per source unit
  double sizeJitter;        // log-range of the writer's size from one character to the next
  double shiftJitter;       // of the source frame's height, up or down
};

// Without a placement the variant is scaled to a random size of its own and
// centred on (400, 400).
Ink Distort(const Shape& shape, Rng& rng, const Distortion& d, const BoxPlacement* box = nullptr);

// The sizes of the benchmarks' scale sweeps, and the ink at one of them
// (every coordinate times k, rounded).
inline constexpr double kSweepScales[] = {0.33, 0.5, 0.75, 1.25, 1.5, 2, 3, 4, 5, 6, 7, 8};
Ink Scaled(const Ink& ink, double k);
// The sweeps' larger writing areas around the same ink, as a device's pad
// around a word written small in it: the fitting area's sides times k.
inline constexpr int kAreaSweepScales[] = {4, 10};

// Mixes the stroke order the way writers do: swaps one pair of strokes.
Shape SwapTwoStrokes(const Shape& shape, Rng& rng);

}  // namespace strokes
