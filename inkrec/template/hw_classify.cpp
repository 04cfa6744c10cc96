// The classifier's entry: lays out the stage area, collects the enabled
// templates and hands them to the distance back-end the model selects.
#include <cstdint>
#include <cstring>

#include "template/hw_classify.h"
#include "template/hw_stages.h"

namespace {

// Runs one classification inside a work area supplied by the caller, which must already hold the
// feature bytes. HWX_ClassifyStaged divides the area into features, packed features, back-end
// state and candidates, fills the candidate array and hands it to a back-end. HWX_Classify then
// reads the result from the front of that same array, so both rely on HWX_CandidateAreaOffset
// giving the same place.
u32 StateBytes(const HWTemplateModel* model) {
  if (HWX_ConfigIsSegQuant(model) != 0) return HW_SQ_STATE_BYTES;
  return HWX_ConfigIsQuant(model) != 0 ? HW_QUANT_STATE_BYTES : HW_PLAIN_STATE_BYTES;
}

// The state holds u16 tables, so it starts on an even byte; rounding X up
// to 4 gives the same X either way.
u32 StateOffset(i32 dims) {
  const u32 d = static_cast<u32>(dims);
  // With 6 dimensions, 6 feature bytes and 3 packed bytes end at 9, so the state starts at 10.
  return (d + d / 2 + 1) & ~1u;
}

}  // namespace

u32 HWX_CandidateAreaOffset(i32 dims, const HWTemplateModel* model) {
  if (dims < 0 || model == nullptr) return 0;
  // For 6 dimensions and a 256-byte state, 266 is rounded up to 268, which keeps the 32-bit
  // candidates aligned.
  return (StateOffset(dims) + StateBytes(model) + 3) & ~3u;
}

i32 HWX_ClassifyStaged(const HWTemplateModel* model, u8* work, u32 workSize, u32 mode, u32 subLang, u32 nCand,
                       const u16* codeSet, i32 codeSetCount) {
  if (model == nullptr || model->base == nullptr || work == nullptr) return 0;
  if ((reinterpret_cast<std::uintptr_t>(work) & 3u) != 0) return 0;
  const u32 x = HWX_CandidateAreaOffset(model->dims, model);
  // At least two candidates must fit, because a full array is cut to half its capacity and half of
  // one would keep nothing.
  if (workSize < x || (workSize - x) / 4 < 2) return 0;
  HWStageLayout layout{work, work + model->dims, work + StateOffset(model->dims),
                       reinterpret_cast<HWXCandidate*>(work + x), (workSize - x) / 4};
  subLang &= 0xFFFFu;
  if (subLang == 0xFFFFu) subLang = HW_ANY_SUBLANG;
  i32 n = 0;
  i32 row = 0;
  if (codeSet != nullptr) {
    n = HWX_MatchInCodeSet(model, &layout, 0, codeSet, codeSetCount);
  } else if (HWX_IsExtMode(model, mode) != 0) {
    const i32 ext = HWX_PickScheduleExt(model, mode, subLang);
    n = HWX_CollectCandidatesExt(model, &layout, mode, subLang, ext);
    row = ext + 1;
    // Starts at n, so the cluster members already collected stay in front and are not scored
    // again.
    n = HWX_CollectCandidates(model, &layout, mode, subLang, n);
  } else {
    // Schedule rows are passed on one higher, 1 to 4; 0 means that no schedule was picked, as with
    // a code set.
    row = 1 + HWX_PickScheduleForMode(model, mode, subLang);
    n = HWX_CollectCandidates(model, &layout, mode, subLang, 0);
  }
  if (HWX_ConfigIsQuant(model) != 0) return HWX_SortDistanceQ(model, &layout, n, row, nCand);
  if (HWX_ConfigIsSegQuant(model) != 0) return HWX_SortDistanceSQ(model, &layout, n, row);
  return HWX_SortDistance(model, &layout, n, row, nCand);
}

i32 HWX_Classify(const u16*, const HWTemplateModel* model, const HWXContext* context, HWXCandidate* out,
                 const u16* codeSet, i32 codeSetCount) {
  if (context == nullptr || out == nullptr) return 0;
  const u32 nCand = context->nCand;
  std::memset(out, 0, static_cast<size_t>(nCand) * sizeof(HWXCandidate));
  const i32 n = HWX_ClassifyStaged(model, context->work, context->workSize, context->mode, context->subLang, nCand,
                                   codeSet, codeSetCount);
  // A null model also ends here, because the staged call answers 0 for it, so model->dims below is
  // not reached.
  if (n <= 0) return 0;
  const u32 kept = static_cast<u32>(n) < nCand ? static_cast<u32>(n) : nCand;
  const u32 x = HWX_CandidateAreaOffset(model->dims, model);
  std::memcpy(out, context->work + x, kept * sizeof(HWXCandidate));
  return static_cast<i32>(kept);
}
