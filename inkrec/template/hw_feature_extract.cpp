// The feature road of one character, in the caller's work memory: raw
// vector, then scratch (projections, grid, accumulators), then cleaned ink.
#include <cstdint>

#include "template/hw_features.h"
#include "template/hw_ink.h"

namespace {

constexpr u32 kInkSpareEntries = 4;

}  // namespace

u32 HWX_FeatureSize(u32 type) {
  switch (type) {
    case 1:
    case 2: return 1024;
    case 3: return 1220;
    case 4: return 1156;
    case 5: return 1284;
    default: return 0;
  }
}

i32 HWX_ExtractRawFeatures(const u16* ink, u8* work, u32 size, i32* strokesOut, u32 type) {
  const u32 feature = HWX_FeatureSize(type);
  if (ink == nullptr || work == nullptr || feature == 0) return 0;
  const u32 inkAt = feature + HW_FEATURE_SCRATCH_BYTES;
  // Room for the cleaned ink, which the pen-up drawing still reads.
  if (size < inkAt + 4 * (kInkSpareEntries + 1)) return 0;
  if ((reinterpret_cast<std::uintptr_t>(work + inkAt) & 1u) != 0) return 0;
  const i32 limit = static_cast<i32>((size - inkAt) / 4 - kInkSpareEntries);
  u16* cleaned = reinterpret_cast<u16*>(work + inkAt);
  const i32 kept = HWX_NormalizeInk(ink, cleaned, limit);
  if (strokesOut != nullptr) *strokesOut = kept;
  if (kept == 0) return 0;
  u8* grid = work + feature;
  if (HWX_NormalizeShape(cleaned, grid, type) == 0) return 0;
  HWX_ComputeFeatureBlocks(feature, work, cleaned, grid, type, work + inkAt);
  return 1;
}

i32 HWX_ExtractFeatures(const u16* ink, const HWTemplateModel* model, u8* work, u32 size, i32* strokesOut) {
  if (model == nullptr || HWX_ModelTable(model, HW_SLOT_PROJECTION) == nullptr) return 0;
  if (HWX_ExtractRawFeatures(ink, work, size, strokesOut, model->featureType) == 0) return 0;
  HWX_ProjectFeatures(work, model);
  return 1;
}
