// The template engine's own feature road, as the builder and the benchmark
// run it: raw type-5 features of engine ink, and the engine's projection
// of them through a model that holds only a projection matrix.
#pragma once
#include <cstdint>
#include <vector>

#include "template/hw_model.h"

namespace hwmodel {

constexpr int kRawDims = 1284;
constexpr int kDims = 160;
constexpr uint8_t kFeatureType = 5;
constexpr int16_t kProjScale = 208;
constexpr int16_t kProjShift = 15;

// False when the engine finds no features (no usable point, or a dot).
bool RawFeatures(const std::vector<uint16_t>& ink, uint8_t* raw);

class EngineProjection {
 public:
  // matrix: kRawDims rows of kDims signed entries.
  explicit EngineProjection(const std::vector<int8_t>& matrix);
  void Project(const uint8_t* raw, uint8_t* out) const;

 private:
  std::vector<uint8_t> blob_;
  HWTemplateModel model_{};
};

}  // namespace hwmodel
