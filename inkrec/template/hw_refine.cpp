// Stages 2 to 4 of the 4-bit and plain back-ends, then the refinement:
// batches of the best remaining candidates get their full distance and are
// merged into the accepted list until enough codes are accepted.
#include "template/hw_classify.h"
#include "template/hw_stages.h"

namespace {

constexpr u16 kIterationMark = 0x3005;
constexpr u16 kLastControlCode = 32;

using Rescorer = void (*)(HWXCandidate*, i32, const HWTemplateModel*, const u8*);

u16 CodeOf(const HWTemplateModel* model, HWXCandidate c) {
  const u8* codes = HWX_ModelTable(model, HW_SLOT_TEMPLATE_CODE);
  return codes != nullptr ? HWX_TableU16(codes, HWCandCode(c)) : HWCandCode(c);
}

i32 StagesAndRefine(const HWTemplateModel* model, const HWStageLayout* layout, i32 n, i32 row, u32 nCand,
                    Rescorer rescore, const u8* features) {
  if (row < 0 || row > 4) return 0;
  u32 ends[4];
  HWX_StageEnds(model, HWX_SegmentCount(model), ends);
  const i16* keep = model->schedule[row];
  HWXCandidate* c = layout->candidates;
  for (u32 stage = 0; stage < 3; ++stage) {
    n = HWX_CutCandidates(c, n, keep[stage]);
    HWX_AddSegments(model, layout, c, n, ends[stage], ends[stage + 1]);
  }
  const i32 batch = keep[3] > 0 ? keep[3] : 1;
  const u8* codeTable = HWX_ModelTable(model, HW_SLOT_TEMPLATE_CODE);
  const i32 wanted = static_cast<i32>(nCand);
  // Accepted entries stand at c[0, accepted); the remaining ones at
  // c[next, n). Places between were consumed by earlier batches.
  i32 accepted = 0;
  i32 next = 0;
  while (next < n && (next == 0 || accepted < wanted)) {
    const i32 k = n - next < batch ? n - next : batch;
    HWX_SelectSmallest(c + next, k, n - next);
    rescore(c + next, k, model, features);
    HWX_SortCandidates(c + next, k);
    const i32 m = HWX_DedupCandidates(c + next, k, codeTable, model, nullptr);
    if (next == 0) {
      accepted = m;
    } else {
      for (i32 i = 0; i < m; ++i) c[accepted + i] = c[next + i];
      accepted = HWX_MergeCandidates(c, accepted, c + accepted, m, model);
      accepted = HWX_DedupCandidates(c, accepted, codeTable, model, nullptr);
    }
    next += k;
  }
  return accepted < wanted ? accepted : wanted;
}

}  // namespace

i32 HWX_MergeCandidates(HWXCandidate* out, i32 na, const HWXCandidate* b, i32 nb, const HWTemplateModel* model) {
  // b follows a directly in out, so merging is ordering the joined run.
  const i32 n = na + nb;
  if (b != out + na) {
    for (i32 i = 0; i < nb; ++i) out[na + i] = b[i];
  }
  HWX_SortCandidates(out, n);
  i32 kept = n > 0 ? 1 : 0;
  for (i32 i = 1; i < n; ++i) {
    const u16 code = CodeOf(model, out[i]);
    if (code <= kLastControlCode || code == kIterationMark) continue;
    out[kept++] = out[i];
  }
  return kept;
}

i32 HWX_SortDistance(const HWTemplateModel* model, const HWStageLayout* layout, i32 n, i32 row, u32 nCand) {
  return StagesAndRefine(model, layout, n, row, nCand, HWX_Rescore, layout->features);
}

i32 HWX_SortDistanceQ(const HWTemplateModel* model, const HWStageLayout* layout, i32 n, i32 row, u32 nCand) {
  return StagesAndRefine(model, layout, n, row, nCand, HWX_RescoreQ, layout->features);
}
