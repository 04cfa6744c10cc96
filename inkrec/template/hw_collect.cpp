// Gathering the enabled templates into the candidate array, scored on the
// first stage; an overflowing array keeps its best half and goes on.
#include <algorithm>

#include "template/hw_classify.h"

namespace {

// Fills the candidate array with template indexes and gives each its first-stage distance, in
// batches. Entries below scored already carry a distance, and those from scored up to count still
// wait for one. When the array fills up, the batch is scored and the nearer half kept, so any
// number of templates passes through a fixed array. Finish must run last to score the remainder.
// The stage and segment helpers here also serve the extended search.
struct Collector {
  const HWTemplateModel* model;
  const HWStageLayout* layout;
  i32 count;
  i32 scored;

  void Append(u32 index) {
    // The distance half starts at zero because scoring adds to it.
    layout->candidates[count++] = index & 0xFFFFu;
    const i32 capacity = static_cast<i32>(layout->capacity);
    if (count < capacity) return;
    // Scoring must come before the selection, or waiting entries would win with distance 0. With
    // capacity 8, the eighth append scores the batch, keeps 4 and goes on from there.
    HWX_ScoreFirstStage(model, layout, scored, count);
    HWX_SelectSmallest(layout->candidates, capacity / 2, count);
    count = scored = capacity / 2;
  }
  i32 Finish() {
    if (count > scored) HWX_ScoreFirstStage(model, layout, scored, count);
    return count;
  }
};

void AppendRanges(Collector& c, u32 slot, i16 rows, u32 mode, u32 subLang, i32 kind) {
  const HWTemplateModel* m = c.model;
  for (i32 i = 0; i < rows; ++i) {
    const u32 row = static_cast<u32>(i);
    const u32 mask = HWX_TableU32(HWX_ModelTable(m, slot), row);
    if (!HWX_RangeRowEnabled(mask, HWX_TableU32(HWX_ModelTable(m, slot + 1), row), mode, subLang, kind)) continue;
    const u32 first = HWX_TableU32(HWX_ModelTable(m, slot + 2), row);
    const u32 n = HWX_TableU32(HWX_ModelTable(m, slot + 3), row);
    for (u32 t = first; t < first + n; ++t) c.Append(t);
  }
}

}  // namespace

u32 HWX_PrototypeOf(const HWTemplateModel* model, u32 index) {
  const u8* toProto = model->nTemplate != 0 ? HWX_ModelTable(model, HW_SLOT_TEMPLATE_PROTO) : nullptr;
  return toProto != nullptr ? HWX_TableU16(toProto, index) : index;
}

u32 HWX_SegmentCount(const HWTemplateModel* model) {
  if (HWX_ConfigIsSegQuant(model) != 0) {
    HWSegLayout l{};
    return HWX_FillHwSegQ(&l, model) != 0 ? l.nSeg : 0;
  }
  const u32 dims = model->dims > 0 ? static_cast<u32>(model->dims) : 0;
  // A packed byte covers two dimensions, so 64 dimensions make 32 segments.
  return HWX_ConfigIsQuant(model) != 0 ? dims / 2 : dims;
}

void HWX_StageEnds(const HWTemplateModel* model, u32 nSeg, u32* ends) {
  u32 previous = 0;
  for (u32 k = 0; k < 4; ++k) {
    const i32 e = model->segEnd[k];
    u32 v = e < 0 ? 0 : static_cast<u32>(e);
    // Raising to the previous end and then capping keeps the ends usable as ranges: 8, 4, -1, 40
    // with 32 segments becomes 8, 8, 8, 32.
    if (v < previous) v = previous;
    if (v > nSeg) v = nSeg;
    ends[k] = previous = v;
  }
}

i32 HWX_CutCandidates(HWXCandidate* candidates, i32 n, i32 keep) {
  if (keep < 0) keep = 0;
  // A list that already fits is left untouched, in its present order.
  if (n <= keep) return n;
  HWX_SelectSmallest(candidates, keep, n);
  return keep;
}

void HWX_AddSegments(const HWTemplateModel* model, const HWStageLayout* layout, HWXCandidate* candidates, i32 n,
                     u32 fromSeg, u32 toSeg) {
  // The segment-quantised setting is tested first and wins if both are set. Only the 4-bit
  // back-end reads the packed features.
  if (HWX_ConfigIsSegQuant(model) != 0) {
    HWX_CandGetDistanceSQ(candidates, n, model, layout->state, fromSeg, toSeg, layout->features);
  } else if (HWX_ConfigIsQuant(model) != 0) {
    HWX_AccumulateQ(candidates, n, model, layout->state, fromSeg, toSeg, layout->packed);
  } else {
    HWX_AccumulateL1(candidates, n, model, layout->state, fromSeg, toSeg, layout->features);
  }
}

i32 HWX_ScoreFirstStage(const HWTemplateModel* model, const HWStageLayout* layout, i32 from, i32 to) {
  if (from < to) {
    u32 ends[4];
    HWX_StageEnds(model, HWX_SegmentCount(model), ends);
    // Distances accumulate, so a candidate must pass through here once only; a second pass would
    // count the first stage twice.
    HWX_AddSegments(model, layout, layout->candidates + from, to - from, 0, ends[0]);
  }
  return to;
}

i32 HWX_CollectCandidates(const HWTemplateModel* model, const HWStageLayout* layout, u32 mode, u32 subLang, i32 start) {
  // Entries before start count as already scored.
  Collector c{model, layout, start, start};
  AppendRanges(c, HW_SLOT_RANGE_C, model->nRangeC, mode, subLang, 1);
  AppendRanges(c, HW_SLOT_RANGE_D, model->nRangeD, mode, subLang, 0);
  return c.Finish();
}

i32 HWX_MatchInCodeSet(const HWTemplateModel* model, const HWStageLayout* layout, i32 start, const u16* codeSet,
                       i32 codeSetCount) {
  Collector c{model, layout, start, start};
  const u8* codes = HWX_ModelTable(model, HW_SLOT_TEMPLATE_CODE);
  if (codeSet == nullptr || codeSetCount <= 0 || codes == nullptr) return c.Finish();
  const u32 templates = HWX_TemplateCount(model);
  for (u32 t = 0; t < templates; ++t) {
    // The binary search needs codeSet in ascending order, otherwise codes are missed. Each
    // template that carries a listed code is added.
    if (std::binary_search(codeSet, codeSet + codeSetCount, HWX_TableU16(codes, t))) c.Append(t);
  }
  return c.Finish();
}
