// Which templates a mode word enables, through the code-range tables, and
// the schedule row their number selects.
#include "template/hw_classify.h"

namespace {

// Decides which templates a request enables, by testing the mask and sub-id of each table row
// against the mode word and sub-language. The matching rows are either summed, to pick one of four
// schedule rows, or searched for one template index, to set a flag on it. Tables A and C use mask
// kind 1 and tables B and D kind 0, and callers must keep that pairing.
struct RangeTable {
  const u8* masks;
  const u8* subIds;
  const u8* firsts;
  const u8* counts;
  i32 rows;
};

// Tables C and D hold four columns; tables A and B six, the template range
// in the last two.
RangeTable Table(const HWTemplateModel* m, u32 slot, i16 rows, u32 firstColumn) {
  // An absent table gets no rows and null columns; the count is then 0 and the range search
  // answers 0.
  if (rows <= 0) return {nullptr, nullptr, nullptr, nullptr, 0};
  return {HWX_ModelTable(m, slot), HWX_ModelTable(m, slot + 1), HWX_ModelTable(m, slot + firstColumn),
          HWX_ModelTable(m, slot + firstColumn + 1), rows};
}

// Mask 6 with mode 2 matches under kind 1, which needs one shared bit, but not under kind 0, which
// needs both. A zero mask matches under neither.
bool MaskMatches(u32 mask, u32 mode, i32 kind) {
  if (kind == 1) return (mask & mode) != 0;
  if (kind == 0) return mask != 0 && (mask & mode) == mask;
  return false;
}

u32 CountIn(const RangeTable& t, u32 mode, u32 subLang, i32 kind) {
  u32 total = 0;
  for (i32 i = 0; i < t.rows; ++i) {
    const u32 row = static_cast<u32>(i);
    if (HWX_RangeRowEnabled(HWX_TableU32(t.masks, row), HWX_TableU32(t.subIds, row), mode, subLang, kind)) {
      // Counts are summed row by row, so a template lying in two enabled rows counts twice.
      total += HWX_TableU32(t.counts, row);
    }
  }
  return total;
}

}  // namespace

bool HWX_RangeRowEnabled(u32 mask, u32 subId, u32 mode, u32 subLang, i32 kind) {
  return MaskMatches(mask, mode, kind) && (subId == HW_ANY_SUBLANG || subId == subLang);
}

u32 HWX_CountEnabledTemplates(const HWTemplateModel* model, u32 mode, u32 subLang) {
  if (model == nullptr || model->base == nullptr) return 0;
  return CountIn(Table(model, HW_SLOT_RANGE_C, model->nRangeC, 2), mode, subLang, 1) +
         CountIn(Table(model, HW_SLOT_RANGE_D, model->nRangeD, 2), mode, subLang, 0);
}

i32 HWX_PickSchedule(u32 count, const HWTemplateModel* model) {
  const i64 c = count;
  // Thresholds are expected to ascend, and a count equal to one moves on to the next row: with
  // 100, 500 and 2000, a count of 100 picks row 1. Entry 0 is not read.
  if (c < model->scheduleThresh[1]) return 0;
  if (c < model->scheduleThresh[2]) return 1;
  if (c < model->scheduleThresh[3]) return 2;
  return 3;
}

i32 HWX_PickScheduleForMode(const HWTemplateModel* model, u32 mode, u32 subLang) {
  return HWX_PickSchedule(HWX_CountEnabledTemplates(model, mode, subLang), model);
}

i32 HWX_InCodeRange(u32 index, u32 mode, u32 subLang, const u8* masks, const u8* subIds, const u8* firsts,
                    const u8* counts, i32 rows, i32 kind) {
  if (masks == nullptr || subIds == nullptr || firsts == nullptr || counts == nullptr) return 0;
  for (i32 i = 0; i < rows; ++i) {
    const u32 row = static_cast<u32>(i);
    const u32 subId = HWX_TableU32(subIds, row);
    // Here a request for HW_ANY_SUBLANG accepts every sub-id, whereas HWX_RangeRowEnabled would
    // accept only rows marked with that value.
    if (subId != subLang && subId != HW_ANY_SUBLANG && subLang != HW_ANY_SUBLANG) continue;
    if (!MaskMatches(HWX_TableU32(masks, row), mode, kind)) continue;
    // The sum is formed in 64 bits, so a range ending near the top of u32 cannot wrap.
    const u64 first = HWX_TableU32(firsts, row);
    if (first <= index && index < first + HWX_TableU32(counts, row)) return 1;
  }
  return 0;
}

u32 HWX_FlagIfInRanges(const HWTemplateModel* model, u32 index, u32 mode, u32 subLang, u32 flag) {
  if (model == nullptr || model->base == nullptr) return index;
  const RangeTable tables[] = {
      Table(model, HW_SLOT_RANGE_A, model->nRangeA, 4), Table(model, HW_SLOT_RANGE_B, model->nRangeB, 4),
      Table(model, HW_SLOT_RANGE_C, model->nRangeC, 2), Table(model, HW_SLOT_RANGE_D, model->nRangeD, 2)};
  const i32 kinds[] = {1, 0, 1, 0};
  for (u32 k = 0; k < 4; ++k) {
    const RangeTable& t = tables[k];
    if (HWX_InCodeRange(index, mode, subLang, t.masks, t.subIds, t.firsts, t.counts, t.rows, kinds[k]) != 0) {
      // The first table that holds the index settles it; without a hit the index goes back
      // unflagged.
      return index | flag;
    }
  }
  return index;
}
