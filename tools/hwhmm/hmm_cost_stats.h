// The verifier's cost of the right character on writer-like ink, measured
// per average state count on a trained model: the statistics that the cost
// normalisers read, both the model's own table and the built-in one.
#pragma once
#include <array>
#include <vector>

#include "core/types.h"
#include "hmm_format.h"
#include "hmm_trainer.h"

namespace hwhmm {

constexpr u32 kNormRows = 76;

struct CostStatistics {
  u32 mean = 0;
  u32 deviation = 0;
};

struct CostMeasurement {
  std::array<CostStatistics, kNormRows> rows{};
  u32 measuredRows = 0;  // the others borrow the nearest measured row
};

CostMeasurement MeasureCostStatistics(const std::vector<TrainChar>& chars, const std::vector<u8>& model);

// The model's normalisation rows: mean, the common offset, one deviation as
// the scale unit.
std::array<NormRow, kNormRows> NormalisationRows(const CostMeasurement& m);

}  // namespace hwhmm
