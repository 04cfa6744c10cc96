// HMM operations that no recognition calls: exported for the tools around
// the model.
#pragma once
#include "core/types.h"
#include "template/hw_hmm.h"

// Exported with C names, as the library's interface gives them.
extern "C" {

struct HWHmmVariantScore {
  i32 index;  // -1 when the character is missing
  u32 cost;   // at most 65,534
};

// (1, 2, 1) / 4 smoothing; the first and last points are copied.
void HWX_SmoothPoints(const HWPoint16* in, HWPoint16* out, u32 n);
void HWX_SmoothStrokes(const HWPoint16* in, HWPoint16* out, u32 strokeCount, const HWStrokeRange* ranges);
i32 HWX_IsCjkIdeograph(u16 code);

// A character's variant count; its variants' state totals are added to stateSum.
u32 HWX_HmmCharVariants(const HWHmmTables* tables, u16 code, u32* stateSum);
// Over the first four codes: states per variant, rounded, at most 75; 1 for none.
u32 HWX_HmmAverageStates(const u16* codes, u32 n, const HWHmmTables* tables);
// The same, under the second name the interface gives it.
u32 HWX_HmmAverageStatesCopy(const u16* codes, u32 n, const HWHmmTables* tables);
// States per variant of one character, 1 when it is missing.
u32 HWX_HmmMeanStates(u16 code, const HWHmmTables* tables);
// The states of the k-th variant's components, 0 when it is missing.
u32 HWX_HmmVariantChainStates(const HWHmmTables* tables, u16 code, u32 k);
// Over all variants: the first component's low word with the last's high word.
u32 HWX_HmmComponentEnds(u16 code, const HWHmmTables* tables);
// The variant with the smallest path cost on the context's frames.
i32 HWX_HmmBestVariant(u16 code, HWHmmVariantScore* result, HWHmmFeatureContext* context);

// Fine-feature variants.
constexpr u32 HW_HMM_BINS = 256;
constexpr u32 HW_HMM_FEATURE_KINDS = 6;

// Line density of the polyline along x and along y, one bin per unit.
struct HWHmmProjections {
  u16 x[HW_HMM_BINS];
  u16 y[HW_HMM_BINS];
};

// Normalises the context's polyline into its point buffer by density
// moments and sets the level thresholds; 13 (nothing changed) for a null
// context, no points, more than 1,022, or one point in both directions.
i32 HWX_HmmMomentNormalize(HWHmmFeatureContext* context);
void HWX_HmmDensityProjections(HWHmmProjections* p, const HWPoint16* points, u32 n);
// Spreads 8 units per unit of length over the bins a..b.
void HWX_HmmAddSegmentDensity(u16* projection, i32 a, i32 b, u32 length);
void HWX_HmmAddPointDensity(HWHmmProjections* p, const HWPoint16* points, u32 n);
// sqrt(19 * variance * 64) over one projection, at least 32; the mean bin.
u32 HWX_HmmAxisSpread(const u16* projection, i32* mean);
// Raises the smaller spread to 47/64 of the larger.
void HWX_HmmLimitSpread(u32* a, u32* b);

// Offsets of the enabled feature kinds inside a frame; answers their count.
u32 HWX_FeatureOffsets(u32 bits, u32* out);
struct HWHmmFeatureLayout {
  u32 componentCount;
  u32 componentOffsets[HW_HMM_FEATURE_KINDS];
  u32 verifyCount;
  u32 verifyOffsets[HW_HMM_FEATURE_KINDS];
};
// 0, or 6 when the model does not load.
i32 HWX_HmmFeatureLayout(const u8* model, HWHmmFeatureLayout* out);

// Step lengths with the pen-up gaps scaled to the strokes' mean step, short
// pieces lifted and every step blended towards the mean by weight / 64
// (0..64). Answers the new total, 0 for unsound input.
u32 HWX_ReweightGapLengths(const u16* stepLengths, const HWStrokeRange* ranges, u32 strokeCount, u32 pointCount,
                           u16* out, u32 weight);
// Points every step units of path length (stepLengths[k]: from point k - 1
// to k), at most 400, with the points each lies between.
u32 HWX_ResampleByLength(const HWPoint16* points, u32 n, HWPoint16* out, const u16* stepLengths, u32 step,
                         u16 (*spans)[2]);
// 0 flat, 1 falling diagonal (+x, +y), 2 steep, 3 rising diagonal.
i32 AplE_GetDirection4(i32 dx, i32 dy);

// Cost normalisers. exchange: i32 code[n] then u32 cost[n], as the verifier's.
constexpr u32 HW_HMM_NORM_ROWS = 76;
constexpr u32 HW_HMM_MAX_NORM_CANDS = 30;

// Per average state count: the verifier's cost of the right character.
struct HWHmmCostStatistics {
  u16 mean;
  u16 deviation;
};
extern const HWHmmCostStatistics kHmmCostStatistics[HW_HMM_NORM_ROWS];

// Costs normalised by the model's table at 68; 13 (costs untouched) for a
// model that does not load or has no row for the candidates' state count,
// a null exchange, or n outside 1..30.
i32 HWX_HmmNormalizeCosts(u32* exchange, u32 n, const u8* model);
// The same from the built-in statistics, with 28,000 added to every cost.
i32 HWX_HmmNormalizeCostsBuiltin(u32* exchange, u32 n, const u8* model);
// Costs around 30,000 by the built-in statistics of state class 1..75.
i32 HWX_NormalizeByStateClass(u32* costs, u32 n, u32 stateClass);
// Caps the costs of look-alike characters among the first ten candidates
// to the group's best plus its rank times step.
void HWX_CapLookalikeGroups(const i32* codes, u32* costs, u32 n, u32 step);
// Orders 4-byte entries by their upper u16.
i32 HWX_CompareSecondHalf(const void* a, const void* b);

// Component-level recognition. One scored component, 18 bytes, little
// endian in the output; the cost is the fourth u16.
struct HWHmmComponentScore {
  u16 id;
  u16 states;
  u16 a;
  u16 cost;  // path cost, at most 65,535
  u16 b;
  u16 frames;
  u16 order;  // place in the selection
  u16 pathLow;
  u16 pathHigh;
};
static_assert(sizeof(HWHmmComponentScore) == 18);

constexpr u32 HW_HMM_SCORE_ALL = 1;
constexpr u32 HW_HMM_SCORE_RANGE = 2;
constexpr u32 HW_HMM_SCORE_LIST = 4;
constexpr u32 HW_HMM_RETURN_RECORDS = 0x0200;

// Scores request->id alone on the context's frames; answers its record, or
// null when the model has no such component.
const u8* HWX_HmmScoreComponent(HWHmmComponentScore* request, HWHmmFeatureContext* context);
// Frames of ink with the component-level feature words; answers their count.
i32 HWX_HmmFeaturesOnly(HWHmmScratch* scratch, const u16* ink);
// Scores components against ink, best first. Mode (low byte): 1 all, 2 ids
// first..last-1, 4 the *inOutCount u16 ids given at out. out holds
// *inOutCount records whatever the form; with 0x0200 the records are
// answered, else u16 ids then u16 costs. 0, or 13 for no frames or unsound
// input (nothing selected, more than out holds, an id the model lacks).
i32 HWX_HmmRecognizeComponents(HWHmmScratch* scratch, const u8* model, const u16* ink, u8* out, u32* inOutCount,
                               u32 mode, u32 first, u32 last);
i32 HWX_CompareFourthHalf(const void* a, const void* b);

}  // extern "C"
