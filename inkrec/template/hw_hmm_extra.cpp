// Exported HMM operations off the recognition road: point smoothing, state
// counts of characters and variants, the best variant of a character, the
// components at a character's ends, and the ideograph test.
#include "template/hw_hmm_extra.h"
#include "core/le_read.h"
#include "template/hw_hmm.h"

namespace {

constexpr u32 kMaxAverageCodes = 4;
constexpr u32 kMaxAverageStates = 75;

// The first four bytes of a component's record, the same two words that HWX_HmmScoreComponent
// reports as a and b.
u32 LeadingWord(const HWHmmTables* t, const u8* ids, u32 k) {
  const u8* c = HWX_HmmComponent(t->components, ReadU16LE(ids + 2 * k), t->componentOffsets);
  return static_cast<u32>(ReadU16LE(c)) | (static_cast<u32>(ReadU16LE(c + 2)) << 16);
}

HWPoint16 Smooth(const HWPoint16& a, const HWPoint16& b, const HWPoint16& c) {
  // The sums are formed in int, so they cannot overflow i16, and the division truncates towards
  // zero: 0, 3, 0 gives 6 / 4 = 1.
  return HWPoint16{static_cast<i16>((a.x + 2 * b.x + c.x) / 4), static_cast<i16>((a.y + 2 * b.y + c.y) / 4)};
}

}  // namespace

// Each result needs the unsmoothed left neighbour, so out must not be the same array as in. One or
// two points are simply copied.
void HWX_SmoothPoints(const HWPoint16* in, HWPoint16* out, u32 n) {
  if (n == 0) return;
  out[0] = in[0];
  for (u32 i = 1; i + 1 < n; ++i) out[i] = Smooth(in[i - 1], in[i], in[i + 1]);
  out[n - 1] = in[n - 1];
}

void HWX_SmoothStrokes(const HWPoint16* in, HWPoint16* out, u32 strokeCount, const HWStrokeRange* ranges) {
  for (u32 s = 0; s < strokeCount; ++s) {
    // Range ends are inclusive, and the unsigned length below would wrap for a range such as {5,
    // 3}.
    if (ranges[s].end < ranges[s].start) continue;
    HWX_SmoothPoints(in + ranges[s].start, out + ranges[s].start, ranges[s].end - ranges[s].start + 1);
  }
}

i32 HWX_IsCjkIdeograph(u16 code) { return code >= 0x3400 && code <= 0x9FA5 ? 1 : 0; }

u32 HWX_HmmCharVariants(const HWHmmTables* tables, u16 code, u32* stateSum) {
  const u8* record = nullptr;
  if (HWX_FindHmmChar(tables, code, &record) < 0) return 0;
  // Byte 1 of a character's record counts its variants, which start at byte 2. Each variant holds
  // its state total, its component count and then the u16 ids. The caller must initialise
  // stateSum, since the totals are only added.
  const u8* v = record + 2;
  for (u32 k = 0; k < record[1]; ++k, v = HWX_NextHmmVariant(v, tables)) *stateSum += v[0];
  return record[1];
}

u32 HWX_HmmAverageStates(const u16* codes, u32 n, const HWHmmTables* tables) {
  u32 states = 0;
  u32 variants = 0;
  for (u32 i = 0; i < n && i < kMaxAverageCodes; ++i) variants += HWX_HmmCharVariants(tables, codes[i], &states);
  if (variants == 0) return 1;
  // Adding half the divisor rounds to nearest: 41 states over 3 variants give 42 / 3 = 14, where
  // HWX_HmmMeanStates truncates to 13.
  const u32 average = (states + variants / 2) / variants;
  return average < kMaxAverageStates ? average : kMaxAverageStates;
}

u32 HWX_HmmAverageStatesCopy(const u16* codes, u32 n, const HWHmmTables* tables) {
  return HWX_HmmAverageStates(codes, n, tables);
}

u32 HWX_HmmMeanStates(u16 code, const HWHmmTables* tables) {
  u32 states = 0;
  const u32 variants = HWX_HmmCharVariants(tables, code, &states);
  return variants == 0 ? 1 : states / variants;
}

u32 HWX_HmmVariantChainStates(const HWHmmTables* tables, u16 code, u32 k) {
  const u8* record = nullptr;
  if (HWX_FindHmmChar(tables, code, &record) < 0 || k >= record[1]) return 0;
  const u8* v = record + 2;
  // Variants differ in length, so the k-th is reached only by stepping over those before it.
  for (u32 i = 0; i < k; ++i) v = HWX_NextHmmVariant(v, tables);
  return HWX_HmmChainStates(tables, v + 2, v[1]);
}

u32 HWX_HmmComponentEnds(u16 code, const HWHmmTables* tables) {
  const u8* record = nullptr;
  if (HWX_FindHmmChar(tables, code, &record) < 0) return 0;
  u32 ends = 0;
  const u8* v = record + 2;
  for (u32 k = 0; k < record[1]; ++k, v = HWX_NextHmmVariant(v, tables)) {
    // The words of all variants are combined by OR, so the answer is a union of bits and not the
    // ends of one particular variant.
    ends |= (LeadingWord(tables, v + 2, 0) & 0xFFFFu) | (LeadingWord(tables, v + 2, v[1] - 1u) & 0xFFFF0000u);
  }
  return ends;
}

i32 HWX_HmmBestVariant(u16 code, HWHmmVariantScore* result, HWHmmFeatureContext* context) {
  result->index = -1;
  result->cost = hwhmm::kNoScore;
  const u8* record = nullptr;
  if (HWX_FindHmmChar(context->tables, code, &record) < 0) return -1;
  const u8* v = record + 2;
  for (u32 k = 0; k < record[1]; ++k, v = HWX_NextHmmVariant(v, context->tables)) {
    const u32 cost = HWX_HmmViterbi(context, v + 2, v[1], v);
    // The index test accepts the first variant whatever its cost, and the strict comparison leaves
    // a tie with the earlier one.
    if (result->index < 0 || cost < result->cost) {
      result->index = static_cast<i32>(k);
      result->cost = cost < hwhmm::kMaxCost ? cost : hwhmm::kMaxCost;
    }
  }
  return result->index;
}
