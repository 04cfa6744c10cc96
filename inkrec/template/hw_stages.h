// The stages of the single-character pipeline that follow feature
// extraction: pre-detection, classification, re-ranking, script
// conversion, post rules and de-duplication.
#pragma once
#include "core/types.h"
#include "template/hw_engine.h"

// 0, a gesture code (8..32) or a shape class (3, 4, 5).
i32 HWX_DetectSpecialShape(const u16* ink, const HWXContext* context);
// Candidates found, at most nCand, copied to out.
i32 HWX_Classify(const u16* ink, const HWTemplateModel* model, const HWXContext* context, HWXCandidate* out,
                 const u16* codeSet, i32 codeSetCount);
void HWX_TagScriptGroups(const HWXCandidate* cands, u32* flags, i32 n, const HWTemplateModel* model, u8* scratch);
u32 HWX_RerankCandidates(const u16* ink, u8* scratch, HWXCandidate* cands, u32* templateIndex, i32 n,
                         const u8* exclusionTable, const u8* hmmModel, i32 rerankMode, u16* minCostOut);
// The list may grow: cands holds room for HW_MAX_CONVERTED entries.
i32 HWX_ConvertScript(HWXCandidate* cands, u32* flags, i32 n, const u8* pairs, u8* scratch);
i32 HWX_PostProcess(const u16* ink, u8* stageArea, HWXCandidate* entries, i32 n, const HWTemplateModel* model, u32 mode,
                    u32 subLang, u8* scratch);
i32 HWX_ApplySizeRules(const HWXContext* context, const u16* ink, HWXCandidate* entries, i32 n);
i32 HWX_DedupCandidates(HWXCandidate* cands, i32 n, const u8* codeTable, const HWTemplateModel* model, u8* scratch);
i32 HWX_FoldCaseWidth(HWXCandidate* entries, i32 n, const HWXContext* context);
