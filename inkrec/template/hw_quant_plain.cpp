// The 4-bit and plain distance back-ends: stage sums of absolute
// differences against the prototypes' own values, and the full rescoring
// of the survivors through the model's distance table.
#include <cstddef>

#include "template/hw_classify.h"

namespace {

// Computes candidate distances in two ways. The accumulate functions add absolute differences,
// segment by segment, to the distance a candidate already has, using a lookup table they build in
// the caller's state buffer. The rescore functions discard that distance and sum the costs over
// all segments anew. Both map a candidate's code to a prototype index and read that column in each
// segment's row of prototype bytes.
constexpr u32 kSaturated = 0xFFFF;
constexpr i32 kAbsZero = 255;
constexpr i32 kDistZero = 256;
constexpr u32 kLevelsPerPair = 32;
constexpr u32 kLowLevels = 16;

HWXCandidate AddDistance(HWXCandidate c, u32 add) {
  const u16 d = static_cast<u16>(HWCandDistance(c) + add);  // stage sums wrap, they do not saturate
  return (static_cast<u32>(d) << 16) | HWCandCode(c);
}

HWXCandidate WithDistance(HWXCandidate c, u32 distance) {
  return ((distance > kSaturated ? kSaturated : distance) << 16) | HWCandCode(c);
}

const u8* ProtoRow(const HWTemplateModel* model, u32 seg) {
  // One row per segment with a byte for each prototype, so a stage over a few segments touches
  // only their rows.
  return HWX_ModelTable(model, HW_SLOT_PROTO_CODES) + static_cast<size_t>(seg) * model->nProto;
}

// The model's distance table when it carries one, else none (d² then).
const u8* StoredCosts(const HWTemplateModel* model) {
  return HWX_ConfigIsDistTable(model) != 0 ? HWX_ModelTable(model, HW_SLOT_DIST_TABLE) : nullptr;
}

u32 Cost(const u8* stored, i32 d) {
  // The difference may be negative, so the table's zero sits at entry 256: d = -3 reads entry 253,
  // or costs 9 without a table.
  return stored != nullptr ? HWX_TableU16(stored, static_cast<u32>(kDistZero + d)) : static_cast<u32>(d * d);
}

}  // namespace

void HWX_BuildPairL1Table(u8 packedFeature, u8* table) {
  const i32 a = packedFeature >> 4;
  const i32 b = packedFeature & 0x0F;
  for (i32 v = 0; v < 256; ++v) {
    const i32 dx = (v >> 4) - a;
    const i32 dy = (v & 0x0F) - b;
    // At most 15 + 15 = 30, so a byte is enough. Feature 0x5A against prototype 0x3C gives 2 + 2 =
    // 4.
    table[v] = static_cast<u8>((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy));
  }
}

void HWX_InitAbsDiffTable(u8* table) {
  // Fills 511 bytes, with the zero difference at index 255.
  for (i32 d = -kAbsZero; d <= kAbsZero; ++d) table[kAbsZero + d] = static_cast<u8>(d < 0 ? -d : d);
}

void HWX_GetSegmentDistQ(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, const u8* table,
                         const u8* protoRow) {
  for (i32 i = 0; i < n; ++i) {
    const u32 p = HWX_PrototypeOf(model, HWCandCode(candidates[i]));
    candidates[i] = AddDistance(candidates[i], table[protoRow[p]]);
  }
}

void HWX_GetSegmentDist(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, const u8* absDiff,
                        const u8* protoRow, u8 feature) {
  // Shifting the base by the feature lets the prototype byte index the table directly: feature 200
  // and prototype 180 reach entry 235, which holds 20.
  const u8* zero = absDiff + kAbsZero - feature;
  for (i32 i = 0; i < n; ++i) {
    const u32 p = HWX_PrototypeOf(model, HWCandCode(candidates[i]));
    candidates[i] = AddDistance(candidates[i], zero[protoRow[p]]);
  }
}

void HWX_AccumulateQ(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, u8* state, u32 fromSeg, u32 toSeg,
                     const u8* packed) {
  if (candidates == nullptr || n < 1) return;
  for (u32 s = fromSeg; s < toSeg; ++s) {
    // The table depends on the feature pair, so it is rebuilt for each segment; toSeg itself is
    // not included.
    HWX_BuildPairL1Table(packed[s], state);
    HWX_GetSegmentDistQ(candidates, n, model, state, ProtoRow(model, s));
  }
}

void HWX_AccumulateL1(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, u8* state, u32 fromSeg, u32 toSeg,
                      const u8* features) {
  if (candidates == nullptr || n < 1 || fromSeg >= toSeg) return;
  HWX_InitAbsDiffTable(state);
  for (u32 s = fromSeg; s < toSeg; ++s)
    HWX_GetSegmentDist(candidates, n, model, state, ProtoRow(model, s), features[s]);
}

void HWX_Rescore(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, const u8* features) {
  const u32 dims = HWX_SegmentCount(model);
  const u8* stored = StoredCosts(model);
  for (i32 i = 0; i < n; ++i) {
    const u32 p = HWX_PrototypeOf(model, HWCandCode(candidates[i]));
    u32 sum = 0;
    // Stops once the sum reaches 65535, as WithDistance would cap it there anyway; candidates that
    // far off all end equal.
    for (u32 j = 0; j < dims && sum < kSaturated; ++j) sum += Cost(stored, ProtoRow(model, j)[p] - features[j]);
    candidates[i] = WithDistance(candidates[i], sum);
  }
}

void HWX_RescoreQ(HWXCandidate* candidates, i32 n, const HWTemplateModel* model, const u8* features) {
  const u32 pairs = HWX_SegmentCount(model);
  const u8* levels = HWX_ModelTable(model, HW_SLOT_CODEBOOKS);
  const u8* stored = StoredCosts(model);
  for (i32 i = 0; i < n; ++i) {
    const u32 p = HWX_PrototypeOf(model, HWCandCode(candidates[i]));
    u32 sum = 0;
    for (u32 j = 0; j < pairs && sum < kSaturated; ++j) {
      const u8 packed = ProtoRow(model, j)[p];
      // Each pair has 32 levels, 16 for the high nibble and then 16 for the low one. The prototype
      // is expanded through them and compared with the two unpacked features.
      const u8* pairLevels = levels + static_cast<size_t>(j) * kLevelsPerPair;
      sum += Cost(stored, pairLevels[packed >> 4] - features[2 * j]);
      sum += Cost(stored, pairLevels[kLowLevels + (packed & 0x0F)] - features[2 * j + 1]);
    }
    candidates[i] = WithDistance(candidates[i], sum);
  }
}
