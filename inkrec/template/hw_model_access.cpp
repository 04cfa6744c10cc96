// Answers from the template model's header and special-code table.
#include "template/hw_model.h"

namespace {

// Answers questions about an opened model from its mode bytes and its special-code table. The
// table queries scan the rows in order through SpecialCount and Row, while the fold queries go
// through HWX_FirstSpecialRow and so depend on the first row with their code. Nothing is cached or
// changed, so the answers depend only on the arguments and the model.
constexpr u32 kAnySubLang = 0xFFFFFFFFu;
// The codes below are row keys in the special table; the rows found under them supply the masks
// and sub-ids.
constexpr u16 kTradGroupCode = 0x6F22;
constexpr u16 kSimpGroupCode = 0x6C49;
constexpr u16 kLowerFoldCode = 0x0063;
constexpr u16 kUpperFoldCode = 0x0043;
constexpr u16 kWidthFoldCode = 0xFF26;

// One row gathered from three separate columns; the model does not store rows in this shape.
struct SpecialRow {
  u32 code;
  u32 mask;
  u32 subId;
};

// Row i of a model whose special table validation has sized.
SpecialRow Row(const HWTemplateModel* m, u32 i) {
  return {HWX_TableU32(HWX_ModelTable(m, HW_SLOT_SPECIAL), i), HWX_TableU32(HWX_ModelTable(m, HW_SLOT_SPECIAL + 1), i),
          HWX_TableU32(HWX_ModelTable(m, HW_SLOT_SPECIAL + 2), i)};
}

// Answering 0 for a missing model or an empty table keeps the callers' loops from reaching Row,
// which needs all three columns.
u32 SpecialCount(const HWTemplateModel* m) {
  if (m == nullptr || m->base == nullptr || m->nSpecial <= 0) return 0;
  return static_cast<u32>(m->nSpecial);
}

i32 FoldOn(const HWTemplateModel* m, u32 mode, u32 subLang, u16 code) {
  u32 mask = 0;
  u32 subId = 0;
  HWX_FirstSpecialRow(m, &mask, &subId, code);
  // With no row the mask stays 0 and the answer is 0. Otherwise one shared bit is enough: mode 4
  // passes a mask of 6.
  if ((mode & mask) == 0) return 0;
  // The wildcard counts on either side here, in the request or in the row.
  return subLang == kAnySubLang || subLang == subId || subId == kAnySubLang ? 1 : 0;
}

}  // namespace

i32 HWX_IsValidDic(const HWTemplateModel* model) {
  // A view that HWX_OpenModel rejected has version 0 and so answers 0.
  return model != nullptr && model->version == HW_MODEL_VERSION ? 1 : 0;
}

// The mode bytes pack several fields, and each test masks out its own. A quantMode of 0x18 gives 8
// under 0x0C, so segment coding is on; 0x10 under 0x30, so HWX_ConfigProjRows is 0; and 0 under
// 0xC0, so HWX_ConfigProjPlain is 1. The model must not be null.
i32 HWX_ConfigIsSegQuant(const HWTemplateModel* model) { return (model->quantMode & 0x0C) == 8 ? 1 : 0; }
i32 HWX_ConfigIsQuant(const HWTemplateModel* model) { return (model->quantMode & 0x0C) == 4 ? 1 : 0; }
i32 HWX_ConfigIsDistTable(const HWTemplateModel* model) { return model->distTableKind == 2 ? 1 : 0; }
i32 HWX_ConfigIsKind3(const HWTemplateModel* model) { return model->distTableKind == 3 ? 1 : 0; }
i32 HWX_ConfigProjRows(const HWTemplateModel* model) { return (model->quantMode & 0x30) == 0 ? 1 : 0; }
i32 HWX_ConfigProjPlain(const HWTemplateModel* model) { return (model->quantMode & 0xC0) == 0 ? 1 : 0; }
i32 HWX_ConfigProjVariant(const HWTemplateModel* model) { return (model->projFlags & 3) == 1 ? 1 : 0; }
i32 HWX_ConfigProjBits23(const HWTemplateModel* model) { return (model->projFlags & 0x0C) == 4 ? 1 : 0; }
i32 HWX_IsExtMode(const HWTemplateModel* model, u32 mode) { return (mode & model->extModeMask) != 0 ? 1 : 0; }
i32 HWX_GetRerankMode(const HWTemplateModel* model) { return model->rerankMode; }
u32 HWX_GetDefaultRange(const HWTemplateModel* model) { return model->defaultRange; }

i32 HWX_IsSpecialCodeOn(u32 mode, u32 subLang, const HWTemplateModel* model, u16 code) {
  const u32 n = SpecialCount(model);
  for (u32 i = 0; i < n; ++i) {
    const SpecialRow row = Row(model, i);
    if (row.code != code) continue;
    // A row that fails either test does not end the search, as a later row with the same code may
    // still match. The wildcard counts only in the row, unlike in FoldOn.
    if ((row.subId == kAnySubLang || row.subId == subLang) && (row.mask & mode) != 0) return 1;
  }
  return 0;
}

i32 HWX_GetSpecialRows(const HWTemplateModel* model, u16 code, u32* masks, u32* subIds, i32 max) {
  if (masks == nullptr || subIds == nullptr || max <= 0) return 0;
  const u32 n = SpecialCount(model);
  i32 found = 0;
  // Rows beyond max are dropped, so an answer equal to max may mean that more exist.
  for (u32 i = 0; i < n && found < max; ++i) {
    const SpecialRow row = Row(model, i);
    if (row.code != code) continue;
    masks[found] = row.mask;
    subIds[found] = row.subId;
    ++found;
  }
  return found;
}

i32 HWX_GetTradRows(const HWTemplateModel* model, u32* masks, u32* subIds, i32 max) {
  return HWX_GetSpecialRows(model, kTradGroupCode, masks, subIds, max);
}

i32 HWX_GetSimpRows(const HWTemplateModel* model, u32* masks, u32* subIds, i32 max) {
  return HWX_GetSpecialRows(model, kSimpGroupCode, masks, subIds, max);
}

void HWX_FirstSpecialRow(const HWTemplateModel* model, u32* mask, u32* subId, u16 code) {
  if (mask == nullptr || subId == nullptr) return;
  *mask = 0;
  *subId = 0;
  // Writes nothing when no row matches, so the zeros set above remain as the answer.
  HWX_GetSpecialRows(model, code, mask, subId, 1);
}

i32 HWX_IsLowerFoldOn(const HWTemplateModel* model, u32 mode, u32 subLang) {
  return FoldOn(model, mode, subLang, kLowerFoldCode);
}
i32 HWX_IsUpperFoldOn(const HWTemplateModel* model, u32 mode, u32 subLang) {
  return FoldOn(model, mode, subLang, kUpperFoldCode);
}
i32 HWX_IsWidthFoldOn(const HWTemplateModel* model, u32 mode, u32 subLang) {
  return FoldOn(model, mode, subLang, kWidthFoldCode);
}
