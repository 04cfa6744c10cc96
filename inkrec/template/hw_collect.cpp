// Gathering the enabled templates into the candidate array, scored on the
// first stage; an overflowing array keeps its best half and goes on.
#include <algorithm>

#include "template/hw_classify.h"

namespace {

struct Collector {
  const HWTemplateModel* model;
  const HWStageLayout* layout;
  i32 count;
  i32 scored;

  void Append(u32 index) {
    layout->candidates[count++] = index & 0xFFFFu;
    const i32 capacity = static_cast<i32>(layout->capacity);
    if (count < capacity) return;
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

i32 HWX_ScoreFirstStage(const HWTemplateModel* model, const HWStageLayout* layout, i32 from, i32 to) {
  if (from < to) {
    const u32 end = model->segEnd[0] > 0 ? static_cast<u32>(model->segEnd[0]) : 0;
    HWX_CandGetDistanceSQ(layout->candidates + from, to - from, model, layout->state, 0, end, layout->features);
  }
  return to;
}

i32 HWX_CollectCandidates(const HWTemplateModel* model, const HWStageLayout* layout, u32 mode, u32 subLang,
                          i32 start) {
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
    if (std::binary_search(codeSet, codeSet + codeSetCount, HWX_TableU16(codes, t))) c.Append(t);
  }
  return c.Finish();
}
