// Builds inks for tests from strokes written as point lists.
#pragma once
#include <initializer_list>
#include <vector>

#include "core/ink.h"
#include "core/types.h"

using Stroke = std::vector<InkPoint>;

InkC MakeInkC(std::initializer_list<Stroke> strokes);
ZelInk MakeZelInk(std::initializer_list<Stroke> strokes);
// n evenly spaced points from (x0, y0) to (x1, y1).
Stroke Line(int x0, int y0, int x1, int y1, int n);
Stroke Concat(const Stroke& a, const Stroke& b);
// A lower-case a written in one stroke on a 100 x 100 pad.
extern const Stroke kLowerA;
