// Other ways of writing a source shape, derived by rule the way writers
// vary it: the pen lifted at each sharp corner, strokes that meet joined,
// a printing hand's stroke order and direction, the top stroke first, one
// stroke drawn backwards.
#pragma once
#include <vector>

#include "source_data.h"

namespace strokes {

struct DerivedShape {
  Shape shape;
  int rateDiv;  // drawn at 1/rateDiv of the variants of the source shape
};

// Every derived shape that differs from the source and from the others and
// has at most six strokes.
std::vector<DerivedShape> DeriveShapes(const Shape& shape);

// Each stroke cut at the corners that turn by more than 60 degrees, where
// both pieces are long enough to be written apart; not where the pen turns
// back along its own line, since a writer who lifts there starts the next
// stroke elsewhere.
Shape SplitAtCorners(const Shape& shape);

// Strokes joined where one ends about where a later one begins (that one
// then follows at once).
Shape JoinTouching(const Shape& shape);

// As a printing hand writes it: every stroke from its top (from its left
// when it lies flat), the strokes ordered by where they begin, top first.
Shape Printed(const Shape& shape);

// The strokes as written, top stroke first: marks above a letter before it.
Shape TopFirst(const Shape& shape);

}  // namespace strokes
