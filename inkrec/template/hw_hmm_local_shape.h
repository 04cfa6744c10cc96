// Local shape of the resampled ink around one point (fine-feature kind 3):
// how tall the window is against its width, how much longer its path is
// than its box, and how far its inner points stray from its chord.
#pragma once
#include "core/types.h"
#include "template/hw_hmm.h"

namespace hwhmm {
constexpr u32 kShapeMeasures = 3;
// The kind-3 codebook: 64 entries of {i16 aspect, i16 length ratio,
// i16 straightness} at table T13, needed only when kind 3 is coded.
constexpr u32 kShapeCodebookTable = 13;
constexpr u32 kShapeCodebookBytes = kCodebookEntries * kShapeMeasures * 2;
// Scales above this would let the measures leave the codebook's i16 range.
constexpr u32 kMaxShapeScale = 1024;
}  // namespace hwhmm

// box: minX, minY, maxX, maxY.
void HWX_GrowBox(i32* box, HWPoint16 p);
// 0 for a flat window, 31 * scale for an upright one.
i32 HWX_AspectMeasure(i32 w, i32 h, i32 scale);
i32 HWX_LengthRatioMeasure(i32 w, i32 h, i32 pathLength, i32 scale);
// Mean stray of points a+1 .. b-1 from the chord p[a] -> p[b], in units of
// meanStep / 8, times scale, in 0 .. 31 * scale.
i32 HWX_StraightnessMeasure(const HWPoint16* points, u32 a, u32 b, u32 meanStep, i32 scale);
// The local shape at resampled point j of m: one codebook index, or in raw
// mode the three unscaled measures and a zero byte. Answers the next
// output position.
u8* HWX_LocalShapeCode(const HWHmmFeatureContext* context, u8* out, const HWPoint16* points, u32 m, u32 j, i32 raw);
