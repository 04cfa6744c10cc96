// The template engine's recogniser context, candidate lists and the
// single-character pipeline over its stages.
#pragma once
#include "core/types.h"
#include "template/hw_model.h"
#include "template/hw_recognize.h"

// Work memory of one single-character recognition.
constexpr u32 HW_WORK_ONE_CHAR = 36864;
constexpr u32 HW_WORK_ROW = 81920;
constexpr u32 HW_STAGE_AREA_AT = 480;
constexpr u32 HW_FLAGS_AT = 120;
constexpr u32 HW_DISTS_AT = 240;
constexpr u32 HW_CODES_AT = 360;
constexpr u32 HW_RERANK_SCRATCH_AT = 1024;  // within the stage area
constexpr u32 HW_STAGE_SCRATCH_AT = 2048;   // within the stage area
constexpr u32 HW_MAX_CONVERTED = 32;

// A candidate: u16 template index or code in the low half, u16 distance in
// the high half; ordered as one unsigned number.
using HWXCandidate = u32;
inline u16 HWCandCode(HWXCandidate c) { return static_cast<u16>(c & 0xFFFFu); }
inline u16 HWCandDistance(HWXCandidate c) { return static_cast<u16>(c >> 16); }

struct HWXContext {
  u32 subLang;  // matched against the tables' sub-ids; -1 there matches any
  u32 mode;     // HWRecogMode bits
  u32 nCand;
  u32 workSize;
  u8* work;
  const HWTemplateModel* model;
  i16* areaBox;  // writing area {left, top, width, height} or null
};

// The internal answer of one character: entries {u16 code, u16 0}.
constexpr u32 HW_LIST_BYTES = 256;
struct HWXList {
  u16 kind;
  u16 count;
  u32 entries[(HW_LIST_BYTES - 4) / 4];
};

i32 HWRecognizeOne(const u16* ink, const attrib* request, void* result);
i32 HWX_Recognize(const u16* ink, HWXContext* context, HWXList* list);
i32 HWX_RecognizeSingle(const u16* ink, HWXContext* context, HWXList* list, const u16* codeSet, i32 codeSetCount);
i32 HWX_RecognizeCore(const u16* ink, HWXContext* context, HWXList* list, const u16* codeSet, i32 codeSetCount);
i32 HWX_FeatureAndClassify(const u16* ink, const HWXContext* context, HWXCandidate* out, const u16* codeSet,
                           i32 codeSetCount);
const HWTemplateModel* HWX_GetModel(const HWXContext* context);
i32 HWX_CopyContext(HWXContext* destination, const HWXContext* source);
const char* HWGetVersion();

// Candidate-list helpers.
i32 HWX_MapCandidateCodes(const u8* table, HWXCandidate* entries, i32 n);
void HWX_ConvertCodesByTable(HWXCandidate* entries, i32 n, const HWTemplateModel* model);
i32 HWX_IsCodeExcluded(u16 code);
i32 HWX_ChangeCodeCandidate(u16* codes, u16 code, i32 limit, i32 count, i32 force);
// The answer of step 13: up to nCand codes of n candidates, a code of 32 or
// below only as the first; answers the count written.
i32 HWX_WriteAnswer(HWXList* list, const HWXCandidate* cands, i32 n, u32 nCand);
u16* HWX_ShiftInkToFrame(u16* ink);
