// One character through the template engine: context, work memory layout
// and the pipeline over its stages.
#include <cstdint>
#include <cstring>

#include "template/hw_base.h"
#include "template/hw_engine.h"
#include "template/hw_features.h"
#include "template/hw_stages.h"

namespace {

constexpr u16 kDotCode = 0x002E;
constexpr i32 kShapeClassFirst = 3;
constexpr i32 kShapeClassLast = 5;
constexpr i32 kGestureFirst = 8;
constexpr i32 kGestureLast = 32;
constexpr char kVersion[] = "HWRC_2010.06.03";

u32 Min(u32 a, u32 b) { return a < b ? a : b; }

void ClearList(HWXList* list, u32 nCand) {
  list->kind = 0;
  list->count = 0;
  const u32 n = Min(nCand, static_cast<u32>(sizeof list->entries / sizeof list->entries[0]));
  for (u32 k = 0; k < n; ++k) list->entries[k] = 0;
}

i32 AnswerOne(HWXList* list, u32 nCand, u16 code) {
  ClearList(list, nCand);
  list->kind = static_cast<u16>(HW_KIND_ONE_CHAR);
  list->count = 1;
  list->entries[0] = code;
  return 1;
}

// Copies the shape class's ten codes, unmasked; answers the leading
// nonzero codes copied, at most nCand.
i32 AnswerShapeClass(HWXList* list, const HWTemplateModel* model, u32 nCand, i32 shapeClass) {
  ClearList(list, nCand);
  const u32 n = Min(nCand, HW_SHAPE_LIST_CODES);
  list->kind = static_cast<u16>(HW_KIND_ONE_CHAR);
  // The count is n even when fewer codes are usable; the return value alone tells how many lead
  // without a gap, and on 0 HWX_RecognizeSingle answers -1.
  list->count = static_cast<u16>(n);
  const u8* codes = HWX_ModelTable(model, HW_SLOT_SHAPE_CODES);
  if (codes == nullptr) return 0;
  // Each class owns a run of ten codes: class 5 starts at (5 - 3) * 10 = 20.
  const u32 first = static_cast<u32>(shapeClass - kShapeClassFirst) * HW_SHAPE_LIST_CODES;
  i32 leading = 0;
  bool gap = false;
  for (u32 k = 0; k < n; ++k) {
    const u16 code = static_cast<u16>(HWX_TableU16(codes, first + k) ^ HW_SHAPE_CODE_MASK);
    list->entries[k] = code;
    // The first zero code ends the tally but not the copy: for nonzero, zero, nonzero the three
    // entries are stored and 1 is returned.
    gap = gap || code == 0;
    if (!gap) ++leading;
  }
  return leading;
}

// A null set places no restriction, while a set with a count of 0 holds nothing and refuses every
// code.
bool InCodeSet(u16 code, const u16* codeSet, i32 count) {
  if (codeSet == nullptr) return true;
  for (i32 k = 0; k < count; ++k) {
    if (codeSet[k] == code) return true;
  }
  return false;
}

}  // namespace

const HWTemplateModel* HWX_GetModel(const HWXContext* context) { return context != nullptr ? context->model : nullptr; }

i32 HWX_CopyContext(HWXContext* destination, const HWXContext* source) {
  if (destination == nullptr || source == nullptr) return -1;
  *destination = *source;
  // The copy is done even when -1 reports a missing model. It is shallow: both contexts then point
  // at the same work memory and model.
  return source->model != nullptr ? 1 : -1;
}

const char* HWGetVersion() { return kVersion; }

i32 HWX_FeatureAndClassify(const u16* ink, const HWXContext* context, HWXCandidate* out, const u16* codeSet,
                           i32 codeSetCount) {
  i32 strokes = 0;
  // The extraction gets the work area first, and HWX_Classify then gets the same context. A 0 from
  // the extraction skips classification and reaches HWX_RecognizeCore as no candidates.
  if (HWX_ExtractFeatures(ink, context->model, context->work, context->workSize, &strokes) == 0) return 0;
  return HWX_Classify(ink, context->model, context, out, codeSet, codeSetCount);
}

i32 HWX_RecognizeCore(const u16* ink, HWXContext* context, HWXList* list, const u16* codeSet, i32 codeSetCount) {
  const HWTemplateModel* model = HWX_GetModel(context);
  if (model == nullptr) return -3;
  if (context->workSize < model->minWorkSize || context->workSize < HW_STAGE_AREA_AT + HW_STAGE_SCRATCH_AT) {
    return -2;
  }
  // The candidates and the u32 arrays are laid straight over this memory, so its address must be a
  // multiple of 4.
  if (context->work == nullptr || (reinterpret_cast<std::uintptr_t>(context->work) & 3u) != 0) return -2;
  // The stages work on a copy whose mode is masked by the model and whose work area starts past
  // the candidate array; the caller's context keeps its own values.
  HWXContext local = *context;
  local.mode &= model->modeMask;
  local.work += HW_STAGE_AREA_AT;
  local.workSize -= HW_STAGE_AREA_AT;
  u8* stage = local.work;
  const u32 nCand = context->nCand;

  const i32 special = HWX_DetectSpecialShape(ink, &local);
  // Shape classes answer without asking the code set. A gesture has to be in it, and a refused one
  // goes on to the classifier like ordinary ink.
  if (special >= kShapeClassFirst && special <= kShapeClassLast) {
    return AnswerShapeClass(list, model, nCand, special);
  }
  if (special >= kGestureFirst && special <= kGestureLast &&
      InCodeSet(static_cast<u16>(special), codeSet, codeSetCount)) {
    return AnswerOne(list, nCand, static_cast<u16>(special));
  }

  HWXCandidate* cands = reinterpret_cast<HWXCandidate*>(context->work);
  u32* flags = reinterpret_cast<u32*>(context->work + HW_FLAGS_AT);
  u32* dists = reinterpret_cast<u32*>(context->work + HW_DISTS_AT);
  u32* codes = reinterpret_cast<u32*>(context->work + HW_CODES_AT);
  i32 n = HWX_FeatureAndClassify(ink, &local, cands, codeSet, codeSetCount);
  if (n <= 0) {
    // Ink that yields no candidate is read as a dot if the mode and model allow that code; the
    // code set is not consulted here.
    if (HWX_IsSpecialCodeOn(local.mode, local.subLang, model, kDotCode) != 0) return AnswerOne(list, nCand, kDotCode);
    return -1;
  }
  if (n > static_cast<i32>(HW_MAX_CANDS)) n = static_cast<i32>(HW_MAX_CANDS);
  u8* scratch = stage + HW_STAGE_SCRATCH_AT;
  // Up to here a candidate's low word is a template number, which the mapping overwrites with a
  // character code. Tagging therefore comes first; its flags later serve the re-ranker as template
  // indexes.
  HWX_TagScriptGroups(cands, flags, n, model, scratch);
  HWX_MapCandidateCodes(HWX_ModelTable(model, HW_SLOT_TEMPLATE_CODE), cands, n);
  for (i32 k = 0; k < n; ++k) {
    codes[k] = HWCandCode(cands[k]);
    dists[k] = HWCandDistance(cands[k]);
  }
  u16 minCost = 0;
  // The HMM model is read from the bytes right behind the template model, at base + size.
  HWX_RerankCandidates(ink, stage + HW_RERANK_SCRATCH_AT, cands, flags, n,
                       HWX_ModelTable(model, HW_SLOT_RERANK_EXCLUDE), model->base + model->size, model->rerankMode,
                       &minCost);
  const u8* pairs = HWX_ModelTable(model, HW_SLOT_TRAD_SIMP);
  if (pairs != nullptr) n = HWX_ConvertScript(cands, flags, n, pairs, scratch);
  n = HWX_PostProcess(ink, stage, cands, n, model, local.mode, local.subLang, scratch);
  if (context->areaBox != nullptr) HWX_ApplySizeRules(&local, ink, cands, n);
  if (model->nConvert > 0 && model->convertWidth == 2) HWX_ConvertCodesByTable(cands, n, model);
  // Runs after the conversions because these can turn different candidates into the same code.
  n = HWX_DedupCandidates(cands, n, nullptr, model, scratch);
  if (n > static_cast<i32>(HW_MAX_CONVERTED)) n = static_cast<i32>(HW_MAX_CONVERTED);
  return HWX_WriteAnswer(list, cands, n, nCand);
}

i32 HWX_RecognizeSingle(const u16* ink, HWXContext* context, HWXList* list, const u16* codeSet, i32 codeSetCount) {
  if (context == nullptr || HWX_IsValidDic(context->model) == 0) return -3;
  if (ink == nullptr || list == nullptr) return -1;
  // Capped before the clear, whose length depends on it: 30 candidates give 30 * 8 + 4 = 244
  // bytes. The cap stays in the caller's context.
  if (context->nCand > HW_MAX_CANDS) context->nCand = HW_MAX_CANDS;
  std::memset(list, 0, context->nCand * 8 + 4);
  const i32 r = HWX_RecognizeCore(ink, context, list, codeSet, codeSetCount);
  if (r == 0) return -1;
  if (r < 0) return r;
  if (codeSet != nullptr) return 0;
  const HWTemplateModel* model = context->model;
  // Width 4 converts the finished list here, and only without a code set; width 2 was handled on
  // the candidates, before duplicates were dropped.
  if (model->nConvert > 0 && model->convertWidth == 4) HWX_ConvertCodesByTable(list->entries, list->count, model);
  list->count = static_cast<u16>(HWX_FoldCaseWidth(list->entries, list->count, context));
  return 0;
}

i32 HWX_Recognize(const u16* ink, HWXContext* context, HWXList* list) {
  return HWX_RecognizeSingle(ink, context, list, nullptr, 0);
}

i32 HWRecognizeOne(const u16* ink, const attrib* request, void* result) {
  if (request == nullptr || result == nullptr) return -1;
  // The request carries no length: the model is taken to be as long as it
  // declares, and every table is checked against that before any read.
  HWTemplateModel model{};
  const bool open = HWX_OpenModel(request->model, HWX_DeclaredModelSize(request->model), &model) == 0;
  HWXContext context{
      0,      request->mode, request->nCand, HW_WORK_ONE_CHAR, static_cast<u8*>(request->ram), open ? &model : nullptr,
      nullptr};
  HWXList list;
  std::memset(&list, 0, sizeof list);
  const i32 r = HWX_Recognize(ink, &context, &list);
  u16* record = static_cast<u16*>(result);
  // Written whatever r is: after a failure that never reached the list, kind and count are the
  // zeros set above.
  record[0] = list.kind;
  record[1] = list.count;
  for (u32 k = 0; k < list.count; ++k) record[2 + k] = HWCandCode(list.entries[k]);
  return r;
}
