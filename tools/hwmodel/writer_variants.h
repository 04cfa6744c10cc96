// How writers deviate from a character's model strokes: joined strokes,
// split strokes, mixed stroke order and dropped hooks, on top of the size,
// slant and wobble of strokes::Distort; and the template engine's ink.
#pragma once
#include <cstdint>
#include <vector>

#include "distort.h"
#include "source_data.h"

namespace hwmodel {

struct WriterStyle {
  const strokes::Distortion* distortion;
  double joinChance;   // per pair of consecutive strokes that lie close
  double splitChance;  // per stroke with a sharp corner
  double swapChance;   // per character: one pair of strokes swapped
  double hookChance;   // per stroke that ends in a short sharp turn
};

// The builder's training variants, and the benchmark's stronger ones.
extern const WriterStyle kTrainingStyle;
extern const WriterStyle kHeldOutStyle;

strokes::Shape JoinStrokes(const strokes::Shape& shape, strokes::Rng& rng, double chance);
strokes::Shape SplitStrokes(const strokes::Shape& shape, strokes::Rng& rng, double chance);
strokes::Shape DropHooks(const strokes::Shape& shape, strokes::Rng& rng, double chance);

// One writer-like variant, as pen points.
strokes::Ink WriterVariant(const strokes::Shape& shape, strokes::Rng& rng, const WriterStyle& style);

// The template engine's ink: {x, y} pairs, {0xFFFF, 0} after each stroke
// and {0xFFFF, 0xFFFF} at the end.
std::vector<uint16_t> EngineInk(const strokes::Ink& ink);

}  // namespace hwmodel
