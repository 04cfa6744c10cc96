// Feature records of strokes drawn through a few hand-placed points, made by
// the engine's own conversion and resampling.
#pragma once
#include <initializer_list>
#include <vector>

#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "ink_fixture.h"

// A stroke through the corners in order, each side drawn with a few points.
Stroke Through(std::initializer_list<InkPoint> corners);
// Converts the strokes as a digit-or-symbol request and leaves their
// features in _pFet and the ink in DrawnInk(); returns _pFet.
FetStroke* Draw(const std::vector<Stroke>& strokes);
const InkC& DrawnInk();
const RCCONTEXT& DrawnContext();
