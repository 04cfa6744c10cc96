// The staged template classifier: every enabled template is scored on the
// first segments, and only the best part of the candidates goes on to each
// further stretch of segments.
#pragma once
#include "core/types.h"
#include "template/hw_engine.h"

constexpr u32 HW_SQ_STATE_BYTES = 1536;  // distance table, then centroid table
constexpr u32 HW_CENTROIDS = 256;
constexpr u32 HW_GROUP_FLAGS = 128;
constexpr u32 HW_TRAD_FLAG = 0x40000000u;
constexpr u32 HW_SIMP_FLAG = 0x20000000u;
constexpr u32 HW_ANY_SUBLANG = 0xFFFFFFFFu;

// The segment layout of the segment-quantised back-end.
struct HWSegLayout {
  u32 nSeg;
  const u8* dimsPerSeg;
  const u8* codesPerSeg;  // u16 little-endian per segment
  const u8* codebooks;
};

// Where the back-end state and the candidate array lie in the stage area.
struct HWStageLayout {
  u8* features;
  u8* packed;
  u8* state;
  HWXCandidate* candidates;
  u32 capacity;
};

u32 HWX_CandidateAreaOffset(i32 dims, const HWTemplateModel* model);
i32 HWX_ClassifyStaged(const HWTemplateModel* model, u8* work, u32 workSize, u32 mode, u32 subLang, u32 nCand,
                       const u16* codeSet, i32 codeSetCount);

// Code ranges enabled by a mode word.
// kind 1: the row's mask shares a bit with mode; kind 0: the whole nonzero
// mask lies in mode. The row's sub-id is -1 or subLang.
bool HWX_RangeRowEnabled(u32 mask, u32 subId, u32 mode, u32 subLang, i32 kind);
u32 HWX_CountEnabledTemplates(const HWTemplateModel* model, u32 mode, u32 subLang);
i32 HWX_PickSchedule(u32 count, const HWTemplateModel* model);
i32 HWX_PickScheduleForMode(const HWTemplateModel* model, u32 mode, u32 subLang);
i32 HWX_InCodeRange(u32 index, u32 mode, u32 subLang, const u8* masks, const u8* subIds, const u8* firsts,
                    const u8* counts, i32 rows, i32 kind);
u32 HWX_FlagIfInRanges(const HWTemplateModel* model, u32 index, u32 mode, u32 subLang, u32 flag);

// Candidate collection; each answers the count in the array.
i32 HWX_CollectCandidates(const HWTemplateModel* model, const HWStageLayout* layout, u32 mode, u32 subLang, i32 start);
i32 HWX_MatchInCodeSet(const HWTemplateModel* model, const HWStageLayout* layout, i32 start, const u16* codeSet,
                       i32 codeSetCount);
i32 HWX_ScoreFirstStage(const HWTemplateModel* model, const HWStageLayout* layout, i32 from, i32 to);

// Selection and ordering of u32 entries.
void HWX_SelectSmallest(u32* entries, i32 k, i32 n);
void HWX_SortCandidates(u32* entries, i32 n);

// The segment-quantised back-end.
i32 HWX_FillHwSegQ(HWSegLayout* layout, const HWTemplateModel* model);
u16* HWX_InitDistanceTable(const HWTemplateModel* model, u8* state);
void HWX_CandGetDistanceSQ(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, u8* state, u32 fromSeg,
                           u32 toSeg, const u8* features);
i32 HWX_SortDistanceSQ(const HWTemplateModel* model, const HWStageLayout* layout, i32 n, i32 row);

// The 4-bit and plain back-ends: a segment is one packed byte (two 4-bit
// dimensions) or one feature byte, and a prototype row holds the
// prototype's own values. Stage sums do not saturate.
constexpr u32 HW_QUANT_STATE_BYTES = 256;  // the pair table
constexpr u32 HW_PLAIN_STATE_BYTES = 512;  // the absolute-difference table
// The prototype a template stands on (the template itself without a
// template-to-prototype table).
u32 HWX_PrototypeOf(const HWTemplateModel* model, u32 index);
// Segments of the back-end the model selects.
u32 HWX_SegmentCount(const HWTemplateModel* model);
// The four stage ends, kept ascending and inside the nSeg segments.
void HWX_StageEnds(const HWTemplateModel* model, u32 nSeg, u32* ends);
// Keeps the keep smallest of n candidates in front; answers the new count.
i32 HWX_CutCandidates(HWXCandidate* candidates, i32 n, i32 keep);
// Adds segments fromSeg..toSeg-1 to each candidate with the model's back-end.
void HWX_AddSegments(const HWTemplateModel* model, const HWStageLayout* layout, HWXCandidate* candidates, i32 n,
                     u32 fromSeg, u32 toSeg);
// |x - a| + |y - b| of the packed feature (a, b) for every packed (x, y).
void HWX_BuildPairL1Table(u8 packedFeature, u8* table);
// |d| at place 255 + d.
void HWX_InitAbsDiffTable(u8* table);
void HWX_GetSegmentDistQ(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, const u8* table,
                         const u8* protoRow);
void HWX_GetSegmentDist(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, const u8* absDiff,
                        const u8* protoRow, u8 feature);
void HWX_AccumulateQ(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, u8* state, u32 fromSeg, u32 toSeg,
                     const u8* packed);
void HWX_AccumulateL1(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, u8* state, u32 fromSeg, u32 toSeg,
                      const u8* features);
// Full distance over every dimension through the distance table,
// saturating at 65535; replaces the stage distance.
void HWX_Rescore(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, const u8* features);
void HWX_RescoreQ(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, const u8* features);
i32 HWX_SortDistance(const HWTemplateModel* model, const HWStageLayout* layout, i32 n, i32 row, u32 nCand);
i32 HWX_SortDistanceQ(const HWTemplateModel* model, const HWStageLayout* layout, i32 n, i32 row, u32 nCand);
// Merges the ascending lists a (at the front of out) and b into out,
// dropping from the second place on codes of 32 or below and U+3005.
i32 HWX_MergeCandidates(HWXCandidate* out, i32 na, const HWXCandidate* b, i32 nb, const HWTemplateModel* model);

// The extended search over clusters of templates (code-range tables A, B).
i32 HWX_PickScheduleExt(const HWTemplateModel* model, u32 mode, u32 subLang);
u32 HWX_L1Distance(const u8* a, const u8* b);
i32 HWX_CollectCandidatesExt(const HWTemplateModel* model, const HWStageLayout* layout, u32 mode, u32 subLang, i32 row);

u32 HWX_FindCode(const HWXCandidate* list, i32 n, u16 code);
