// Radical-level matching: a level-building dynamic programme over the
// chain's radicals and connectors, each matched to a run of the ink's
// segment symbols by a three-move alignment of its expected symbols.
#include <cstring>

#include "core/le_read.h"
#include "template/hw_radical_match.h"

namespace {

using namespace hwhmm;

// Scores characters by splitting the ink's segment symbols among the radicals and connectors of
// each stored variant. HMMS_SectRecognize loads the model and extracts the symbols once, then
// tries each code's variants and keeps the cheapest. For a variant, each unit is aligned from
// every reachable start, and opt keeps the best cost per level and symbol count. Tracing back
// gives the unit boundaries and the path length that normalises the cost. All working arrays live
// in the context, so one context serves one call at a time.
constexpr u32 kDirectionWeight = 3;
constexpr u32 kCostUnit = 256;
constexpr u32 kArctangentAt = 1676;
constexpr u32 kAngleThresholdsAt = 1808;
constexpr u32 kLengthThresholdsAt = 1840;
constexpr u32 kDistanceBytes = 2 * 16 * 16;
enum Move : u8 { kDiagonal = 1, kVertical = 2, kHorizontal = 3 };

// The cap doubles as the mark for unreachable, so sums stay small and a path that costs this much
// counts as none.
u32 Saturate(u32 v) { return v < HMMS_UNREACHABLE ? v : HMMS_UNREACHABLE; }

u32 Local(const HMMSContext* c, const HMMSUnit& unit, u32 state, u8 symbol) {
  const u8* d = c->radicals.distances;
  // A connector has no length to compare, only a direction: its low three bits pick an even row,
  // so connector 3 reads row 6.
  if (unit.states == nullptr) return kDirectionWeight * d[16u * (2u * (unit.connector & 7u)) + (symbol & 0xFu)];
  const u8 x = unit.states[state];
  return kDirectionWeight * d[16u * (x & 0xFu) + (symbol & 0xFu)] + d[256u + 16u * (x >> 4) + (symbol >> 4)];
}

u32 Min3(u32 a, u32 b, u32 c, u8* move) {
  *move = kDiagonal;
  // The comparisons are strict, so ties go to the diagonal first and then to the vertical move.
  u32 best = a;
  if (b < best) {
    best = b;
    *move = kVertical;
  }
  if (c < best) {
    best = c;
    *move = kHorizontal;
  }
  return best;
}

}  // namespace

// The matcher's steps, exported with the rest of its interface.

// Row 0 of a unit begun at symbol begin: its first state over the symbols.
void HMMS_InitStateWithRadTrc(HMMSContext* c, const HMMSUnit& unit, u32 begin) {
  const u8* s = c->seg.symbols;
  const u32 n = c->seg.symbolCount;
  // The rows are shared by all units and starts, so cells left from the last match must be
  // cleared.
  for (u32 e = 0; e < HMMS_CELLS; ++e) c->rows[0][e] = HMMS_UNREACHABLE;
  c->rows[0][begin] = Saturate(Local(c, unit, 0, s[begin]));
  c->trace[0][begin] = kDiagonal;
  for (u32 e = begin + 1; e < n; ++e) {
    c->rows[0][e] = Saturate(c->rows[0][e - 1] + Local(c, unit, 0, s[e]));
    c->trace[0][e] = kHorizontal;
  }
}

// Row k from row k - 1: diagonal twice the local cost, the others once.
void HMMS_MatchStateWithRadTrc(HMMSContext* c, const HMMSUnit& unit, u32 k, u32 begin) {
  const u8* s = c->seg.symbols;
  const u32 n = c->seg.symbolCount;
  u32* row = c->rows[k];
  const u32* up = c->rows[k - 1];
  for (u32 e = 0; e < HMMS_CELLS; ++e) row[e] = HMMS_UNREACHABLE;
  for (u32 e = begin; e < n; ++e) {
    const u32 l = Local(c, unit, k, s[e]);
    // The double weight makes every path between the same corners weigh the same: 3 states over 5
    // symbols total 1 + 2 + 4 = 7 local costs however the path runs. In the first column only the
    // vertical move exists.
    const u32 diagonal = e > begin ? up[e - 1] + 2 * l : HMMS_UNREACHABLE;
    const u32 left = e > begin ? row[e - 1] + l : HMMS_UNREACHABLE;
    row[e] = Saturate(Min3(diagonal, up[e] + l, left, &c->trace[k][e]));
  }
}

// The unit's last row: its cost over symbols begin..e for every e.
const u32* HMMS_MatchRadicalType(HMMSContext* c, const HMMSUnit& unit, u32 begin) {
  HMMS_InitStateWithRadTrc(c, unit, begin);
  for (u32 k = 1; k < unit.count; ++k) HMMS_MatchStateWithRadTrc(c, unit, k, begin);
  // Points into the context's rows, so the result must be used before the next unit is matched.
  return c->rows[unit.count - 1];
}

void HMMS_InitOptInfor(HMMSContext* c) {
  for (u32 u = 0; u <= c->unitCount; ++u) {
    for (u32 e = 0; e < HMMS_CELLS; ++e) c->opt[u][e] = HMMS_UNREACHABLE;
  }
  // Only the empty prefix is free, which forces the first unit to begin at symbol 0.
  c->opt[0][0] = 0;
}

// Unit u begun at symbol begin and ended at any e: the best way to level u + 1.
void HMMS_UpdateOptPath(HMMSContext* c, u32 u, u32 begin, const u32* last) {
  for (u32 e = begin; e < c->seg.symbolCount; ++e) {
    const u32 v = Saturate(c->opt[u][begin] + last[e]);
    if (v < c->opt[u + 1][e + 1]) {
      // last is indexed by the final symbol, while opt counts the symbols used, hence e + 1.
      c->opt[u + 1][e + 1] = v;
      c->from[u + 1][e + 1] = static_cast<u8>(begin);
    }
  }
}

// False when no way reaches the next level.
bool HMMS_EndLevelMatch(const HMMSContext* c, u32 u) {
  for (u32 e = 0; e <= c->seg.symbolCount; ++e) {
    if (c->opt[u + 1][e] < HMMS_UNREACHABLE) return true;
  }
  return false;
}

// Where every unit began, from the last back.
void HMMS_BackTrackRad(const HMMSContext* c, u8* begins) {
  u32 e = c->seg.symbolCount;
  for (u32 u = c->unitCount; u > 0; --u) {
    // A unit's start is also the number of symbols used by the units before it, so it is the
    // column to read one level down. The entries mean something only if the full cost was
    // reachable.
    begins[u - 1] = c->from[u][e];
    e = begins[u - 1];
  }
}

// Moves of the path from (last state, end) back to (0, begin).
u32 HMMS_StateBackTrack(const HMMSContext* c, u32 lastState, u32 begin, u32 end) {
  // Counts the starting cell, which no move enters. A purely diagonal path over 3 states and 3
  // symbols answers 3.
  u32 moves = 1;
  u32 k = lastState;
  u32 e = end;
  while (k > 0 || e > begin) {
    const u8 m = c->trace[k][e];
    if (m != kHorizontal && k > 0) --k;
    if (m != kVertical && e > begin) --e;
    ++moves;
  }
  return moves;
}

u32 HMMS_MatchStateWithStateTrc(HMMSContext* c, const HMMSUnit& unit, u32 begin, u32 end) {
  // The trace holds only the unit matched last, so the chosen unit is aligned again before it is
  // walked back.
  HMMS_MatchRadicalType(c, unit, begin);
  return HMMS_StateBackTrack(c, unit.count - 1, begin, end);
}

u32 HMMS_BackTrackStateMatch(HMMSContext* c, const u8* begins) {
  u32 length = 0;
  for (u32 u = 0; u < c->unitCount; ++u) {
    const u32 end = u + 1 < c->unitCount ? begins[u + 1] : c->seg.symbolCount;
    length += HMMS_MatchStateWithStateTrc(c, c->units[u], begins[u], end - 1);
  }
  return length;
}

namespace {

// The variant's units; false when it has more components than fit.
bool Units(HMMSContext* c, const u8* variant) {
  const u32 n = variant[1];
  if (n == 0 || n > HMMS_MAX_COMPONENTS) return false;
  const u8* connectors = HWX_HmmConnectors(variant);
  c->unitCount = 0;
  for (u32 k = 0; k < n; ++k) {
    // The variant lists component numbers; the types table turns each into the radical type whose
    // states are matched.
    const u32 type = ReadU16LE(c->radicals.types + 2 * ReadU16LE(variant + 2 + 2 * k));
    const u32 first = HMMS_GetTypeStateBgn(&c->radicals, type);
    c->units[c->unitCount++] =
        HMMSUnit{c->radicals.states + first, HMMS_GetTypeStateBgn(&c->radicals, type + 1) - first, 0};
    // Connectors stand only between radicals, so 3 radicals give 5 units, and the 64 allowed give
    // 127, exactly HMMS_MAX_UNITS.
    if (c->tables.hasConnectors != 0 && k + 1 < n) c->units[c->unitCount++] = HMMSUnit{nullptr, 1, connectors[k]};
  }
  return true;
}

}  // namespace

// The second term in the bracket equals n - 1 bytes rounded up to an even number: 3 components
// take 2 + 6 + 2 = 10 bytes, 4 take 2 + 8 + 4 = 14.
u32 HWX_HmmVariantSize1(const u8* variant) { return 2u + 2u * (variant[1] + variant[1] / 2u); }

u32 HMMS_GetTypeStateBgn(const HWRadicalTables* r, u32 type) { return ReadU32LE(r->stateStart + 4 * type); }

u32 HMMS_ComputeRadsStateNum(const HMMSContext* c, const u8* variant, u32* out) {
  const u32 n = variant[1];
  for (u32 k = 0; k < n; ++k) {
    const u32 type = ReadU16LE(c->radicals.types + 2 * ReadU16LE(variant + 2 + 2 * k));
    out[k] = HMMS_GetTypeStateBgn(&c->radicals, type + 1) - HMMS_GetTypeStateBgn(&c->radicals, type);
  }
  return n;
}

u32 HMMS_GetTypeCharStateNum(const HMMSContext* c, const u8* variant) {
  // The component count is a single byte, so 256 entries hold any variant.
  u32 perRadical[256];
  const u32 n = HMMS_ComputeRadsStateNum(c, variant, perRadical);
  u32 total = c->tables.hasConnectors != 0 ? n - 1 : 0;
  for (u32 k = 0; k < n; ++k) total += perRadical[k];
  return total;
}

i32 HMMS_LoadRadicals(const HWHmmTables* t, HWRadicalTables* out) {
  std::memset(out, 0, sizeof *out);
  if (t->radicals[0] == nullptr) return 13;
  const u32 size = t->size;
  u32 at[4];
  for (u32 k = 0; k < 4; ++k) at[k] = static_cast<u32>(t->radicals[k] - t->model);
  const LeReader r(t->model, size);
  // The loader has fitted the component offsets, so 2 bytes a component do not overflow.
  if (!r.Has(at[0], 2 * t->componentCount) || !r.Has(at[1], 4) || !r.Has(at[3], kDistanceBytes)) return 13;
  const u32 types = ReadU32LE(t->model + at[1]);
  // The count word and types + 1 starts must fit: 10 types need 48 bytes. The sum is done in 64
  // bits so that a huge count cannot wrap past the test.
  if (types == 0 || (static_cast<u64>(types) + 2) * 4 > size - at[1]) return 13;
  const u8* starts = t->model + at[1] + 4;
  for (u32 k = 0; k < types; ++k) {
    const u32 from = ReadU32LE(starts + 4 * k);
    const u32 to = ReadU32LE(starts + 4 * (k + 1));
    // Later code takes count - 1 as a row index, so a type needs at least one state and no more
    // than there are rows.
    if (to <= from || to - from > HMMS_MAX_TYPE_STATES) return 13;
  }
  if (!r.Has(at[2], ReadU32LE(starts + 4 * types))) return 13;
  for (u32 i = 0; i < t->componentCount; ++i) {
    // Checked here once, so Units can look up a component's states without testing its type.
    if (ReadU16LE(t->model + at[0] + 2 * i) >= types) return 13;
  }
  *out = HWRadicalTables{t->model + at[0], starts, t->model + at[2], t->model + at[3], types};
  return 0;
}

u32 HMMS_MatchSectChar(HMMSContext* c, const u8* variant) {
  const u32 n = c->seg.symbolCount;
  // Each unit uses up at least one symbol, so a chain with more units than symbols can never fit.
  if (!Units(c, variant) || c->unitCount > n) return kNoScore;
  HMMS_InitOptInfor(c);
  for (u32 u = 0; u < c->unitCount; ++u) {
    for (u32 begin = 0; begin < n; ++begin) {
      if (c->opt[u][begin] >= HMMS_UNREACHABLE) continue;
      HMMS_UpdateOptPath(c, u, begin, HMMS_MatchRadicalType(c, c->units[u], begin));
    }
    if (!HMMS_EndLevelMatch(c, u)) return kNoScore;
  }
  const u32 cost = c->opt[c->unitCount][n];
  if (cost >= HMMS_UNREACHABLE) return kNoScore;
  u8 begins[HMMS_MAX_UNITS];
  HMMS_BackTrackRad(c, begins);
  const u32 path = HMMS_BackTrackStateMatch(c, begins);
  // Dividing by path length plus symbol count makes long and short characters comparable: cost 90
  // with path 20 and 16 symbols gives 23040 / 36 = 640.
  const u32 v = cost * kCostUnit / (path + n);
  return v < kMaxCost ? v : kMaxCost;
}

u32 HMMS_GetOptCharTmplt(HMMSContext* c, u16 code, i32* variant) {
  *variant = -1;
  const u8* record = nullptr;
  if (HWX_FindHmmChar(&c->tables, code, &record) < 0) return kNoScore;
  u32 best = kNoScore;
  const u8* v = record + 2;
  for (u32 k = 0; k < record[1]; ++k, v = HWX_NextHmmVariant(v, &c->tables)) {
    const u32 cost = HMMS_MatchSectChar(c, v);
    // On equal costs the earlier variant stays; if none can be scored, variant remains -1.
    if (cost < best) {
      best = cost;
      *variant = static_cast<i32>(k);
    }
  }
  return best;
}

i32 HMMS_SectRecognize(HMMSContext* c, const u16* ink, const u16* codes, u32 n, const u8* model, u16* costs) {
  if (c == nullptr || ink == nullptr || codes == nullptr || costs == nullptr || n < 1 || n > HMMS_MAX_CODES) {
    return -1;
  }
  if (HWX_LoadHmmModel(model, &c->tables) != 0) return -6;
  if (HMMS_LoadRadicals(&c->tables, &c->radicals) != 0) return -13;
  std::memset(&c->seg, 0, sizeof c->seg);
  c->seg.levels16 = 1;
  c->seg.model.model = model;
  c->seg.model.arctangent = model + kArctangentAt;
  c->seg.model.angleThresholds = model + kAngleThresholdsAt;
  c->seg.model.lengthThresholds = model + kLengthThresholdsAt;
  // The symbols depend on the ink alone, so they are extracted once and shared by all codes.
  if (HWX_SegFeatures(ink, &c->seg) == 0) return -13;
  for (u32 i = 0; i < n; ++i) {
    i32 variant = -1;
    costs[i] = static_cast<u16>(HMMS_GetOptCharTmplt(c, codes[i], &variant));
  }
  return static_cast<i32>(n);
}
