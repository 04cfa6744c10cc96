// Forced segmentation of one character's ink into the components of its
// best HMM chain: a Viterbi pass that keeps its decisions in a sparse
// traceback, the frames' states recovered from it, and the component
// boundaries carried back to the ink's points.
#pragma once
#include "core/types.h"
#include "template/hw_hmm.h"

// Exported with C names, as the library's interface gives them.
extern "C" {

constexpr u32 HW_SEG_MAX_STATES = 128;
constexpr u32 HW_SEG_SPARSE_ENTRIES = 4864;
constexpr u32 HW_SEG_MAX_PIECES = HW_SEG_MAX_STATES;
constexpr u32 HW_SEG_MAX_FRAMES = HW_HMM_MAX_RESAMPLED;

// Per state row, the times at which its decision changes: from each such
// time on the state was entered from the one before (1) or kept (0).
struct HWSparseTrace {
  u16 rowStart[HW_SEG_MAX_STATES + 1];
  u16 time[HW_SEG_SPARSE_ENTRIES];
  u8 enter[HW_SEG_SPARSE_ENTRIES];
  u32 count;
  u32 rows;
};

struct HWForceSegContext {
  HWHmmScratch hmm;
  HWSparseTrace trace;
  HWHmmState states[HW_SEG_MAX_STATES];
  u8 component[HW_SEG_MAX_STATES];  // the state's component, 0xFF for a connector
  u8 frameState[HW_SEG_MAX_FRAMES];
  u16 stateLength[HW_SEG_MAX_STATES];
  u32 stateCount;
};

struct HWSegRequest {
  const u8* model;  // HWHmmModel
  const u16* ink;   // template-engine ink, coordinates 0..255
  u16 code;
};

// One component's points, as indexes into the ink's points with repeated
// points left out.
struct HWForcePiece {
  u16 component;  // place in the chain
  u16 first;
  u16 last;
};

struct HWForceSegmentation {
  u32 cost;  // as the verifier scales it, plus the site score
  i32 variant;
  HWForcePiece pieces[HW_SEG_MAX_PIECES];
};

// Pieces written, in order; -1 for a null argument, -6 for a model that
// does not load, -13 for ink without frames, -2 for a character the model
// lacks, -3 when its chain has 128 states or more, does not fit the frames
// or overflows the traceback.
i32 Seg_SegmentAChar(HWForceSegContext* context, HWForceSegmentation* out, const HWSegRequest* request);
// The Viterbi of the verifier over the context's states, keeping decisions.
u32 Seg_ViterbiTrain(HWForceSegContext* context);
// Fills column j from column j - 1; false when the traceback is full.
bool Seg_MatchNormState(HWForceSegContext* context, u32 j, const u32* previous, u32* current);
void SLH_AddNewMatchRow(HWSparseTrace* trace, u32 row);
bool SLH_AddSprseElem(HWSparseTrace* trace, u32 time, u8 enter);
// The decision of state row at time t.
u8 SLH_Decision(const HWSparseTrace* trace, u32 row, u32 t);
void Seg_Backtrack(HWForceSegContext* context);
void Seg_IncreaseState(HWForceSegContext* context);
u32 Seg_ComputeRadicalLen(const HWForceSegContext* context, u32 component);
// Mean site-table cost of the frames, each at its place in its component's
// box; 0 without site tables.
u32 Seg_ComputeStateInfoScore(const HWForceSegContext* context, const u8* ids, u32 components);
u32 Seg_ComputeStateSiteScore(const u8* sites, u32 componentId, u32 cell);
u32 Seg_QuantizeFtrSite(HWPoint16 p, const i32* box);
u32 SegSI_QuantizeSite(i32 offset, i32 reference);
i32 SegSI_GetRefLen(const i32* box);
// Component frames to ink points; answers the pieces kept.
u32 SplitByForceAndRemoveFlaw(const HWForceSegContext* context, HWForcePiece* pieces, u32 components);
u32 SLH_GetShiftPtNum(const HWFineFeatures* record, u32 point);
// Polyline point to ink point; a point in a pen-up gap goes to the next
// stroke's first point (start) or the last stroke's end (not start).
u32 SLH_FtrPtNumToTrcPtNum(const HWFineFeatures* record, u32 point, bool start);
u32 SegRS_ComputeStateLen(const HWForcePiece& piece);
// The longest piece of a stroke of strokeLength points that counts as too
// short to stand on its own.
u32 GetForcePtLen(u32 strokeLength);
u32 SLH_PostSegment(HWForcePiece* pieces, u32 n);
// length * 96 / total each, at most 255 (0 for a total of 0).
void Seg_ComputeStateLenRatio(const u16* lengths, u32 n, u32 total, u8* out);
void Seg_ComputeRadicalLenRatio(const u16* lengths, u32 n, u32 total, u8* out);

}  // extern "C"
