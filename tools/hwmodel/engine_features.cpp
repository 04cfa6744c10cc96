/*
 * Runs the engine's own feature extraction and projection outside a full recognition. RawFeatures
 * turns ink into raw features; EngineProjection wraps a matrix in a minimal model image, has the
 * engine open it once, and then projects raw features through it.
 */
#include "engine_features.h"

#include <cstring>
#include <stdexcept>

#include "template/hw_engine.h"
#include "template/hw_features.h"

namespace hwmodel {
namespace {

// The stage area of a one-character recognition, as the engine sizes it.
constexpr uint32_t kStageBytes = HW_WORK_ONE_CHAR - HW_STAGE_AREA_AT;
// The slot stores its offset from the end of the header, so the matrix here is at offset 2.
constexpr uint32_t kMatrixAt = HW_MODEL_HEADER_BYTES + 2;

// Writes low byte first whatever the host's order: 1284 becomes 04 05. The caller makes sure both
// bytes lie inside b.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v));
  Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

}  // namespace

// raw needs room for kRawDims bytes and is left untouched on false.
bool RawFeatures(const std::vector<uint16_t>& ink, uint8_t* raw) {
  std::vector<uint32_t> work(kStageBytes / 4);
  i32 strokes = 0;
  u8* w = reinterpret_cast<u8*>(work.data());
  if (HWX_ExtractRawFeatures(ink.data(), w, kStageBytes, &strokes, kFeatureType) == 0) return false;
  std::memcpy(raw, w, kRawDims);
  return true;
}

// The matrix must hold exactly 1284 x 160 = 205440 entries; the copy below relies on it.
EngineProjection::EngineProjection(const std::vector<int8_t>& matrix) {
  if (matrix.size() != static_cast<size_t>(kRawDims) * kDims) throw std::runtime_error("projection size");
  blob_.assign(kMatrixAt + matrix.size(), 0);
  Put32(blob_, 0, static_cast<uint32_t>(blob_.size()));
  Put32(blob_, 4, HW_MODEL_VERSION);
  blob_[56] = kFeatureType;
  Put32(blob_, 88 + 4 * HW_SLOT_PROJECTION, kMatrixAt - HW_MODEL_HEADER_BYTES);
  Put16(blob_, 600, kRawDims);
  Put16(blob_, 602, kDims);
  Put16(blob_, 604, static_cast<uint16_t>(kProjScale));
  Put16(blob_, 606, static_cast<uint16_t>(kProjShift));
  std::memcpy(blob_.data() + kMatrixAt, matrix.data(), matrix.size());
  if (HWX_OpenModel(blob_.data(), static_cast<u32>(blob_.size()), &model_) != 0) {
    throw std::runtime_error("the engine refuses the projection");
  }
}

// The engine projects in place, so the raw features are copied into a work buffer with scratch
// space behind them, rounded up to whole words. out receives kDims bytes.
void EngineProjection::Project(const uint8_t* raw, uint8_t* out) const {
  std::vector<uint32_t> work((kRawDims + HW_FEATURE_SCRATCH_BYTES + 3) / 4);
  u8* w = reinterpret_cast<u8*>(work.data());
  std::memcpy(w, raw, kRawDims);
  HWX_ProjectFeatures(w, &model_);
  std::memcpy(out, w, kDims);
}

}  // namespace hwmodel
