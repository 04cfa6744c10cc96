// HMM operations that no recognition calls: exported for the tools around
// the model.
#pragma once
#include "core/types.h"
#include "template/hw_hmm.h"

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
// States per variant of one character, 1 when it is missing.
u32 HWX_HmmMeanStates(u16 code, const HWHmmTables* tables);
// The states of the k-th variant's components, 0 when it is missing.
u32 HWX_HmmVariantChainStates(const HWHmmTables* tables, u16 code, u32 k);
// Over all variants: the first component's low word with the last's high word.
u32 HWX_HmmComponentEnds(u16 code, const HWHmmTables* tables);
// The variant with the smallest path cost on the context's frames.
i32 HWX_HmmBestVariant(u16 code, HWHmmVariantScore* result, HWHmmFeatureContext* context);
