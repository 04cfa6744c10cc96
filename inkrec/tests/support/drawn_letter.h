// Letters drawn through a few hand-placed corners per stroke and turned into
// feature records by the engine's own conversion, as the shape rules see them.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"

using Corners = std::vector<InkPoint>;

struct DrawnLetter {
  InkC ink;
  FetStroke fet[kMaxCvtStrokes];
};

// Both letter cases asked.
RCCONTEXT LetterContext();
// Each stroke runs through its corners in order, with a point every few
// units along the way.
DrawnLetter Draw(std::initializer_list<Corners> strokes);
// Rebuilds _cvtData from the letter's ink at 24 points a stroke.
CvtData* Resample24(const DrawnLetter& d);
// Writes a first stroke of 24 points, point k at at(k), straight into
// _cvtData, as if resampling had left it so.
CvtData* Buffer24(const std::function<InkPoint(int)>& at);
// The twelve points of each stroke, for failure messages.
std::string Describe(const DrawnLetter& d);
