// The level centres of the segment features (16 directions in degrees, 16
// lengths on the 16,383 extent), measured on the training ink: every shape
// written once with the training distortion and cut into segments between
// feature points exactly as the engine's segment features cut it.
// Directions crowd onto a few stroke directions, so their centres are a
// 1-D k-means (Lloyd) over 0..359 started from even 22.5-degree spacing;
// lengths spread smoothly, so level k sits at the (2k + 1) / 32 quantile,
// giving levels of equal population.
#pragma once
#include <array>
#include <vector>

#include "core/types.h"
#include "hmm_trainer.h"

namespace hwhmm {

struct SegmentLevels {
  std::array<u16, 16> angles{};   // strictly ascending
  std::array<u16, 16> lengths{};  // strictly ascending
};

SegmentLevels MeasureSegmentLevels(const std::vector<TrainChar>& chars);

}  // namespace hwhmm
