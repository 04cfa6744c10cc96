// Turns generated ink into the engine's feature records through the
// engine's own conversion, resampling and normalisation, so templates and
// live input go through the same arithmetic.
#pragma once
#include <vector>

#include "core/features.h"
#include "distort.h"

namespace strokes {

// False when the engine refuses the ink (too many strokes or points).
bool InkFeatures(const Ink& ink, std::vector<FetStroke>* out);

// Packs the ink into the engine's one-character ink record.
bool ToInkC(const Ink& ink, InkC* out);

}  // namespace strokes
