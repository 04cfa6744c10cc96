// The boxes of an ink's points, which the location, case and size rules
// measure.
#pragma once
#include "core/ink.h"
#include "core/types.h"

// Box of the points first..end of an ink, read as the API's signed
// coordinates.
InkRect ZelInkBox(const ZelInk* ink, i32 first, i32 end);
InkRect InkCBox(const InkC* ink);
