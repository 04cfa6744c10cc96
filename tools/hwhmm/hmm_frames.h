// The engine's own fine features of one ink, with each frame labelled by
// the stroke it lies in or the pen-up gap it crosses, so that a character's
// frames can be shared out to its chain without a search.
#pragma once
#include <cstdint>
#include <vector>

#include "core/types.h"

namespace hwhmm {

struct StepVector {
  i32 dx;
  i32 dy;
};

struct LabelledFrames {
  std::vector<u8> symbols;
  std::vector<StepVector> steps;  // the step each frame describes
  // Per frame: 2k for stroke k, 2k + 1 for the gap after stroke k.
  std::vector<u32> labels;
  u32 strokes = 0;
};

// The frames of ink (template-engine ink, any size) as the verifier computes
// them with the model given (its codebook and feature words); false when
// the ink has no frames.
bool EngineFrames(const std::vector<u16>& ink, const std::vector<u8>& model, LabelledFrames* out);

}  // namespace hwhmm
