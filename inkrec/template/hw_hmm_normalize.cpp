// Cost normalisers: the verifier's costs moved to a common scale by the
// cost statistics of characters with as many states as the leading
// candidates, and look-alike characters held together.
#include "core/le_read.h"
#include "template/hw_base.h"
#include "template/hw_hmm.h"
#include "template/hw_hmm_extra.h"

namespace {

constexpr u32 kModelRows = 68;
constexpr u32 kCostFloor = 1044;
constexpr u32 kGroupStep = 1048;
constexpr i64 kScaleUnit = 3000;
constexpr i64 kCentre = 30000;
constexpr i64 kBuiltinShift = 28000;
constexpr u32 kFewStates = 13;
constexpr u32 kGroupWindow = 10;
constexpr u32 kGroupMembers = 4;
constexpr u32 kLeadingCodes = 4;

struct NormRow {
  i64 mean;
  i64 offset;
  i64 scale;
};

// Rounds towards minus infinity for a positive b, where plain division rounds towards zero: -7
// over 3 gives -3.
i64 FloorDiv(i64 a, i64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

u32 Normalised(i64 cost, const NormRow& r) {
  // One deviation above the mean adds 3000: a cost of 12000 against mean 10000, scale 2000 and
  // offset 30000 becomes 33000. The scale must not be zero, which callers test first.
  const i64 v = (cost - r.mean) * kScaleUnit / r.scale + r.offset;
  return static_cast<u32>(v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v));
}

// Lowers the mean so that the first candidate does not fall below floor.
void KeepFirstAbove(NormRow* r, i64 first, i64 floor) {
  // Solves the formula in Normalised for the mean that puts the first cost on the floor. With
  // first 9000, offset 30000, floor 28000 and scale 1500 the limit is 10000, and that mean gives
  // exactly 28000. Rounding down keeps the mean from ending up above the limit.
  const i64 highest = FloorDiv(first * kScaleUnit - (floor - r->offset) * r->scale, kScaleUnit);
  if (r->mean > highest) r->mean = highest;
}

// The exchange holds n codes followed by n costs, so the buffer must have room for 2 * n words.
bool ExchangeSound(const u32* exchange, u32 n) { return exchange != nullptr && n >= 1 && n <= HW_HMM_MAX_NORM_CANDS; }

u32 AverageStates(const u32* exchange, u32 n, const HWHmmTables* tables) {
  u16 codes[kLeadingCodes];
  const u32 k = n < kLeadingCodes ? n : kLeadingCodes;
  for (u32 i = 0; i < k; ++i) codes[i] = static_cast<u16>(exchange[i]);
  return HWX_HmmAverageStates(codes, k, tables);
}

// The mean carries the same shift that the caller adds to each cost; the two cancel in the
// difference, so they must change together.
NormRow BuiltinRow(u32 a) {
  return NormRow{static_cast<i64>(kHmmCostStatistics[a].mean) + kBuiltinShift, kCentre,
                 kHmmCostStatistics[a].deviation};
}

// Look-alike groups; 0 ends a group.
const u16 kGroups[][kGroupMembers] = {
    {'o', 'O', '0', 0x3002}, {'i', ':', 0, 0}, {'i', '1', 'l', '|'}, {'u', 'a', 0, 0}, {'a', 'G', 'q', 'Q'},
    {'e', 'l', 0, 0},        {'y', 'g', 0, 0}, {'z', 'Z', '2', 0},   {'9', 'q', 0, 0}, {'l', 'c', 'C', '('},
};

bool InGroup(const u16* group, i32 code) {
  for (u32 k = 0; k < kGroupMembers && group[k] != 0; ++k) {
    if (static_cast<i32>(group[k]) == code) return true;
  }
  return false;
}

}  // namespace

// Orders the four-byte entries of HWX_CapLookalikeGroups by the little-endian cost in bytes 2 and
// 3; the index in byte 0 plays no part.
i32 HWX_CompareSecondHalf(const void* a, const void* b) {
  const u16 x = ReadU16LE(static_cast<const u8*>(a) + 2);
  const u16 y = ReadU16LE(static_cast<const u8*>(b) + 2);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Within the first ten candidates, the k-th cheapest member of a group may cost at most the best
// plus k steps. Costs 20000, 22000 and 20300 with step 500 become 20000, 21000 and 20300. Costs
// are only lowered. Groups share characters and run in table order, so a later group sees the caps
// of an earlier one.
void HWX_CapLookalikeGroups(const i32* codes, u32* costs, u32 n, u32 step) {
  if (codes == nullptr || costs == nullptr) return;
  const u32 window = n < kGroupWindow ? n : kGroupWindow;
  for (const u16* group : kGroups) {
    u8 entries[kGroupWindow][4];
    i32 count = 0;
    for (u32 i = 0; i < window; ++i) {
      if (!InGroup(group, codes[i])) continue;
      // Costs are saturated to 16 bits for sorting, and the index fits a byte because the window
      // is at most ten.
      const u16 cost = static_cast<u16>(costs[i] > 0xFFFFu ? 0xFFFFu : costs[i]);
      entries[count][0] = static_cast<u8>(i);
      entries[count][1] = 0;
      entries[count][2] = static_cast<u8>(cost);
      entries[count][3] = static_cast<u8>(cost >> 8);
      ++count;
    }
    if (count < 2) continue;
    HW_qsort(entries, count, 4, HWX_CompareSecondHalf);
    const u32 best = ReadU16LE(entries[0] + 2);
    for (i32 k = 1; k < count; ++k) {
      const u32 cap = best + static_cast<u32>(k) * step;
      u32& cost = costs[entries[k][0]];
      if (cost > cap) cost = cap;
    }
  }
}

i32 HWX_HmmNormalizeCosts(u32* exchange, u32 n, const u8* model) {
  HWHmmTables tables;
  if (!ExchangeSound(exchange, n) || HWX_LoadHmmModel(model, &tables) != 0) return 13;
  const u32 a = AverageStates(exchange, n, &tables);
  const u8* row = model + kModelRows + 6 * a;
  NormRow r{ReadU16LE(row), ReadU16LE(row + 2), ReadU16LE(row + 4)};
  // Leaves before any cost is changed, since the scale divides below.
  if (r.scale == 0) return 13;
  u32* costs = exchange + n;
  if (a < kFewStates) KeepFirstAbove(&r, costs[0], ReadU32LE(model + kCostFloor));
  for (u32 i = 0; i < n; ++i) costs[i] = Normalised(costs[i], r);
  // Runs after the scaling, so the step is measured in normalised units.
  HWX_CapLookalikeGroups(reinterpret_cast<const i32*>(exchange), costs, n, ReadU32LE(model + kGroupStep));
  return 0;
}

i32 HWX_HmmNormalizeCostsBuiltin(u32* exchange, u32 n, const u8* model) {
  HWHmmTables tables;
  if (!ExchangeSound(exchange, n) || HWX_LoadHmmModel(model, &tables) != 0) return 13;
  const u32 a = AverageStates(exchange, n, &tables);
  NormRow r = BuiltinRow(a);
  if (r.scale == 0) return 13;
  u32* costs = exchange + n;
  if (a < kFewStates) {
    // Here the floor drops by one step for each average state, unlike the model-row version, which
    // uses it as stored.
    const i64 floor =
        static_cast<i64>(ReadU32LE(model + kCostFloor)) - static_cast<i64>(a) * ReadU32LE(model + kGroupStep);
    KeepFirstAbove(&r, static_cast<i64>(costs[0]) + kBuiltinShift, floor);
  }
  for (u32 i = 0; i < n; ++i) costs[i] = Normalised(static_cast<i64>(costs[i]) + kBuiltinShift, r);
  return 0;
}

// Takes the costs alone, without codes in front, and applies no shift and no floor.
i32 HWX_NormalizeByStateClass(u32* costs, u32 n, u32 stateClass) {
  if (costs == nullptr || n == 0 || n > HW_HMM_MAX_NORM_CANDS) return 13;
  // Class k reads the statistics of k average states: rows 1..75.
  const u32 row = stateClass < 1 ? 1 : (stateClass > HW_HMM_NORM_ROWS - 1 ? HW_HMM_NORM_ROWS - 1 : stateClass);
  const NormRow r{kHmmCostStatistics[row].mean, kCentre, kHmmCostStatistics[row].deviation};
  if (r.scale == 0) return 13;
  for (u32 i = 0; i < n; ++i) costs[i] = Normalised(costs[i], r);
  return 0;
}
