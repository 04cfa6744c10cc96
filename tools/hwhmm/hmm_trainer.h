// The HMM model trainer: step codewords by k-means over the engine's own
// frames; strokes of every source shape clustered into shared component
// models; each character a chain of its strokes' components joined by
// pen-up connector states; emissions and stays counted from frames whose
// stroke is known, so that no search decides the training alignment.
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

#include "catalogue.h"
#include "core/types.h"
#include "hmm_format.h"
#include "source_data.h"

namespace hwhmm {

struct TrainChar {
  u16 code = 0;                        // as the verifier looks it up (folded)
  std::vector<strokes::Shape> shapes;  // one chain each, at most six
};

struct TrainOptions {
  int variants = 4;  // writer-like variants per shape
  int threads = 1;
};

// The catalogue's characters by the code the verifier looks them up as
// (folded), each with its first shapes in catalogue order.
std::vector<TrainChar> TrainingChars(const hwmodel::Catalogue& cat);

ModelSpec TrainModel(const std::vector<TrainChar>& chars, const TrainOptions& options, std::ostream& log);

// The seed of a character's training variants.
u64 HmmTrainingSeed(u16 code, u32 shape);

}  // namespace hwhmm
