// The validation ink: characters written as pen paths of line and Bezier
// pieces in a 200 x 200 input box (validation/pen_paths.txt), a source the
// template builder never reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "distort.h"
#include "source_data.h"

namespace strokes {

struct PenSample {
  char hand = 0;
  uint16_t code = 0;
  Shape shape;  // box coordinates, points along the path
};

// Reads the file; throws std::runtime_error naming the file and line of the
// first fault.
std::vector<PenSample> LoadPenPaths(const std::string& file);

// One stroke "M x y L x y Q cx cy x y C c1x c1y c2x c2y x y ..." as points.
Stroke ParsePenPath(const std::string& file, int line, const std::string& text);

// How a writer varies from one character to the next in the box: size,
// place, slant, a little wobble, a hand's tremor and tablet point spacing.
extern const Distortion kBoxWriter;
extern const BoxPlacement kPenBox;

}  // namespace strokes
