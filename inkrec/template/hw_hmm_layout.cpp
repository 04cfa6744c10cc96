// Where each feature kind sits inside a frame, for both feature words of
// the model: kinds are laid out in order, each taking its code range.
#include "core/le_read.h"
#include "template/hw_hmm.h"
#include "template/hw_hmm_extra.h"

namespace {

constexpr u32 kKindSize[HW_HMM_FEATURE_KINDS] = {36, 36, 64, 64, 16, 32};

}  // namespace

u32 HWX_FeatureOffsets(u32 bits, u32* out) {
  if (out == nullptr) return 0;
  u32 count = 0;
  u32 at = 0;
  for (u32 k = 0; k < HW_HMM_FEATURE_KINDS; ++k) {
    if (((bits >> k) & 1u) == 0) continue;
    out[count++] = at;
    at += kKindSize[k];
  }
  return count;
}

i32 HWX_HmmFeatureLayout(const u8* model, HWHmmFeatureLayout* out) {
  HWHmmTables tables;
  if (out == nullptr || HWX_LoadHmmModel(model, &tables) != 0) return 6;
  out->componentCount = HWX_FeatureOffsets(ReadU32LE(model + hwhmm::kComponentBits), out->componentOffsets);
  out->verifyCount = HWX_FeatureOffsets(ReadU32LE(model + hwhmm::kVerifyBits), out->verifyOffsets);
  return 0;
}
