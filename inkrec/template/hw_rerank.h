// Re-ranking of one character's template candidates by the HMM verifier:
// the two distances merged with a fixed weight, then a few confusable-pair
// rules that give the template's own decision back.
#pragma once
#include "core/types.h"
#include "template/hw_hmm.h"

constexpr u32 HW_RERANK_MAX = 32;
constexpr u32 HW_RERANK_INK_POINTS = 2048;
constexpr i32 HW_RERANK_FRAME = 255;
constexpr u16 HW_UNVERIFIED = 0xFFFF;

struct HWRerankRecord {
  u32 code;
  u32 dist;
};

// Codes then costs, n entries each, in template order.
struct HWCodeCosts {
  u16 code[HW_RERANK_MAX];
  u16 cost[HW_RERANK_MAX];
};

// The re-ranker's scratch, from stage area + 1,024 of the work memory.
struct HWRerankScratch {
  u16 ink[HW_RERANK_INK_POINTS * 2];
  HWRerankRecord records[HW_RERANK_MAX];
  HWCodeCosts folded;
  HWCodeCosts verify;
  u32 exchange[2 * HW_RERANK_MAX];  // the verifier's i32 codes, then costs, n apart
  HWHmmScratch hmm;
};

void HWX_FoldForVerify(u16* codes, i32 n);
i32 HWX_IsVerifiableCode(u16 code);
i32 HWX_IsRangeExempt(u16 code);
void HWX_ExcludeByTemplateRange(HWCodeCosts* verify, const u32* templateIndex, i32 n, const u8* table);
void HWX_EqualizeLookalikes(HWCodeCosts* verify, i32 n);
void HWX_SortByHmmCost(const HWCodeCosts* verify, HWCodeCosts* folded, i32 n);
void HWX_MergeAndSort(HWRerankRecord* records, const HWCodeCosts* verify, i32 n, i32 weight, u32* templateIndex);
u32 HWX_VerifyAndMerge(HWRerankScratch* scratch, i32 n, u32* templateIndex, const u8* exclusionTable,
                       const u8* hmmModel, i32 rerankMode);
void HWX_ApplyConfusableRules(HWRerankRecord* records, u32* templateIndex, const HWCodeCosts* folded,
                              const u32* templateCands, i32 n);
i32 HWX_PromoteCandidate(HWRerankRecord* records, u32* templateIndex, i32 n, u16 code);
