// The HMM verifier: every candidate's character chains scored against the
// frame string by a banded Viterbi over left-to-right states, in integers.
#include "core/le_read.h"
#include "template/hw_hmm.h"

namespace {

using namespace hwhmm;

constexpr u32 kUnscoredCost = 30000;
constexpr i32 kCostScale = 512;
constexpr i32 kSegmentSpread = 4;
// Moves pen-up symbols to 84 and above. SymbolDistance then puts them at least 29 from any
// pen-down symbol, so a change of pen state starts a new segment.
constexpr i32 kPenUpShift = 56;

}  // namespace

// The chain's states in order: each component's states, with a connector
// state between components when the variant has connectors.
u32 HWX_HmmChainStateList(const HWHmmTables* t, const u8* ids, u32 n, const u8* variant, HWHmmState* out) {
  // Without a variant the ids are a bare chain and no connector states are added.
  const bool connectors = variant != nullptr && t->hasConnectors != 0;
  const u8* connectorBytes = variant != nullptr ? HWX_HmmConnectors(variant) : nullptr;
  u32 s = 0;
  for (u32 k = 0; k < n; ++k) {
    const u8* c = HWX_HmmComponent(t->components, ReadU16LE(ids + 2 * k), t->componentOffsets);
    const u32 states = c[4];
    // The overflow answer is one more than the limit, which HWX_HmmViterbi rejects before reading
    // any state.
    if (s + states > kMaxChainStates) return kMaxChainStates + 1;
    for (u32 j = 0; j < states; ++j) {
      // Bytes 5 onwards of a component choose, state by state, a pair of stay and leave costs.
      const u8* pair = t->transitions + 2 * c[5 + j];
      out[s++] = HWHmmState{c + kComponentHeaderBytes + j * t->emissionLength, pair[0], pair[1]};
    }
    if (connectors && k + 1 < n) {
      if (s + 1 > kMaxChainStates) return kMaxChainStates + 1;
      const u8 b = connectorBytes[k];
      // The high four bits choose the transition pair, in strides of 16, and the low four the
      // emission row: 0x35 means pair 48 and row 5.
      const u8* pair = t->transitions + 2 * (16u * (b >> 4));
      out[s++] = HWHmmState{t->connectors + (b & 0xFu) * t->connectorEmissionLength, pair[0], pair[1]};
    }
  }
  return s;
}

namespace {

// Circular distance of two step symbols on 28 steps.
i32 SymbolDistance(i32 a, i32 b) {
  // Symbols 26 and 2 differ by 24, which wraps to 4. A shifted pen-up symbol can make the
  // difference exceed 28, and the last line turns the negative result positive.
  i32 d = a > b ? a - b : b - a;
  if (d > static_cast<i32>(kStepCodewords) / 2) d = static_cast<i32>(kStepCodewords) - d;
  return d < 0 ? -d : d;
}

}  // namespace

// Cell k of a state's column is the lowest cost of having consumed k frames and being in that
// state. Only two columns are kept because the cost alone is wanted, not the path. Answers
// kNoScore when the chain is empty or too long, or when there are not more than s + 1 frames.
u32 HWX_HmmViterbi(HWHmmFeatureContext* context, const u8* componentIds, u32 n, const u8* variant) {
  HWHmmState states[kMaxChainStates];
  const u32 s = HWX_HmmChainStateList(context->tables, componentIds, n, variant, states);
  const u32 t = context->frameCount;
  if (s == 0 || s > kMaxChainStates || t <= s + 1) return kNoScore;
  const u32 stride = context->frameBytes;
  const u8* o = context->frames;
  // Rounds up to a multiple of 8 above t, so that index t fits in a column: 16 and 20 frames both
  // give 24 rows.
  const u32 rows = (t + 8) & ~7u;
  u32* prev = context->buffer.columns;
  u32* cur = prev + rows;
  // The last cell worth filling for state j, since the later states need a frame each. With 5
  // states and 20 frames, state 0 stops at 16 and state 4 at 20.
  auto up = [&](u32 j) { return t + 1 - s + j < t ? t + 1 - s + j : t; };
  prev[0] = 0;
  for (u32 k = 1; k <= up(0); ++k) prev[k] = prev[k - 1] + states[0].stay + states[0].emission[o[(k - 1) * stride]];
  for (u32 j = 1; j < s; ++j) {
    const HWHmmState& p = states[j - 1];
    const HWHmmState& q = states[j];
    const u32 upPrev = up(j - 1);
    const u32 e = upPrev == t ? t : upPrev + 1;
    // State j is first reached after j frames, one in each earlier state, so this cell can only be
    // entered from the state before. Cells below j keep old values and are not read.
    cur[j] = prev[j - 1] + p.emission[o[(j - 1) * stride]] + p.leave;
    for (u32 k = j + 1; k <= e; ++k) {
      const u32 stay = cur[k - 1] + q.emission[o[(k - 1) * stride]] + q.stay;
      const u32 enter = prev[k - 1] + p.emission[o[(k - 1) * stride]] + p.leave;
      cur[k] = stay < enter ? stay : enter;
    }
    for (u32 k = e + 1; k <= up(j); ++k) cur[k] = cur[k - 1] + q.emission[o[(k - 1) * stride]] + q.stay;
    u32* swap = prev;
    prev = cur;
    cur = swap;
  }
  const HWHmmState& last = states[s - 1];
  // The last frame is emitted by the last state, which must then be left, so each path ends in the
  // final state.
  return prev[t - 1] + last.emission[o[(t - 1) * stride]] + last.leave;
}

// Takes the cheapest variant, then scales it by 512 over the frame count, so a path of 3000 over
// 60 frames costs 25600. An unknown code, a character without variants or a cost beyond the limit
// answers kNoScore.
u32 HWX_HmmCandidateCost(const HWHmmTables* tables, u16 code, HWHmmFeatureContext* context, u32 segmentCount) {
  const u8* record = nullptr;
  if (HWX_FindHmmChar(tables, code, &record) < 0 || record[1] == 0) return kNoScore;
  // Segments are counted on the first frame byte, which holds a step symbol only when kind 0 is
  // on.
  const bool penalty = (context->featureBits & 1u) != 0;
  const i64 weight = static_cast<i64>(ReadU32LE(tables->model + kPenaltyWeight)) * kCostScale;
  i64 best = kNoScore;
  const u8* variant = record + 2;
  for (u32 v = 0; v < record[1]; ++v, variant = HWX_NextHmmVariant(variant, tables)) {
    const u32 path = HWX_HmmViterbi(context, variant + 2, variant[1], variant);
    // A chain that does not fit the frames stays unscored whatever its penalty.
    if (path >= kNoScore) continue;
    i64 value = path;
    if (penalty && segmentCount > 0) {
      const i64 states = HWX_HmmVariantStates(variant, tables);
      // The penalty follows the relative surplus of states: 9 states against 6 segments add half
      // the weight. Fewer states than segments lower the cost, but not below zero.
      value += (states - static_cast<i64>(segmentCount)) * weight / static_cast<i64>(segmentCount);
      if (value < 0) value = 0;
    }
    if (value < best) best = value;
  }
  if (best > kMaxCost) return kNoScore;
  const i64 scaled = best * kCostScale / static_cast<i64>(context->frameCount);
  return static_cast<u32>(scaled < kMaxCost ? scaled : kMaxCost);
}

u32 HWX_HmmCountSegments(const u8* frames, u32 frameCount, u32 frameBytes) {
  if (frameCount < 2) return 1;
  u32 segments = 0;
  i32 lo = 0;
  i32 hi = 0;
  for (u32 i = 0; i < frameCount; ++i) {
    i32 symbol = frames[i * frameBytes];
    if (symbol >= static_cast<i32>(kStepCodewords)) symbol += kPenUpShift;
    // A symbol must lie within 4 steps of both ends of the running range. For 0, 2, 5 the range
    // grows to 0..2, then 5 is 5 steps from 0 and opens a second segment.
    if (i == 0 || SymbolDistance(symbol, lo) > kSegmentSpread || SymbolDistance(symbol, hi) > kSegmentSpread) {
      ++segments;
      lo = hi = symbol;
    } else if (symbol < lo) {
      lo = symbol;
    } else if (symbol > hi) {
      hi = symbol;
    }
  }
  return segments;
}

// Gives entries with code -1 a cost from their nearest scored neighbours: the mean between two,
// the largest cost after the last one, the smallest before the first. Since the codes stay -1, a
// filled cost is never taken as a neighbour.
void HWX_HmmFillUnscored(const i32* codes, u32* costs, u32 n, u32 smallest, u32 largest) {
  for (u32 i = 0; i < n; ++i) {
    if (codes[i] != -1) continue;
    i32 before = -1;
    for (i32 k = static_cast<i32>(i) - 1; k >= 0 && before < 0; --k) {
      if (codes[k] != -1) before = k;
    }
    i32 after = -1;
    for (u32 k = i + 1; k < n && after < 0; ++k) {
      if (codes[k] != -1) after = static_cast<i32>(k);
    }
    if (before >= 0 && after >= 0) {
      costs[i] = (costs[before] + costs[after]) >> 1;
    } else if (before >= 0) {
      costs[i] = largest;
    } else if (after >= 0) {
      // A smallest cost of zero is not passed on, as it would make an unscored entry look perfect.
      costs[i] = smallest != 0 ? smallest : kUnscoredCost;
    } else {
      costs[i] = kUnscoredCost;
    }
  }
}

// The exchange holds n codes followed by n costs, and only the costs are written. Answers 0 with
// the costs untouched when an argument, the model or the feature extraction fails; otherwise it
// answers a word stored in the model.
u32 HWX_HmmVerify(HWHmmScratch* scratch, const u16* ink, u32* exchange, u32 n, const u8* model) {
  if (scratch == nullptr || ink == nullptr || exchange == nullptr || n == 0) return 0;
  HWHmmTables* tables = &scratch->tables;
  if (HWX_LoadHmmModel(model, tables) != 0) return 0;
  HWHmmFeatureContext* context = &scratch->context;
  HWX_HmmSetInput(context, ink, tables, 1);
  HWFineFeatures* record = &scratch->record;
  *record = HWFineFeatures{};
  if (tables->charCount == 0 || Apl_ExtractFineFeaturesPlus(context, record) <= 0) return 0;
  // The frames are the same for all candidates, so extraction and segment count are done once
  // before the loop.
  const u32 segments = HWX_HmmCountSegments(context->frames, context->frameCount, context->frameBytes);
  const i32* codes = reinterpret_cast<const i32*>(exchange);
  u32* costs = exchange + n;
  u32 smallest = 0xFFFFFFFFu;
  u32 largest = 0;
  for (u32 i = 0; i < n; ++i) {
    if (codes[i] == -1) continue;
    costs[i] = HWX_HmmCandidateCost(tables, static_cast<u16>(codes[i]), context, segments);
    if (costs[i] < smallest) smallest = costs[i];
    if (costs[i] > largest) largest = costs[i];
  }
  HWX_HmmFillUnscored(codes, costs, n, smallest, largest);
  return ReadU32LE(model + kVerifyAnswer);
}
