// Radical-level matching: the ink's segment symbols aligned with a
// character chain whose components are read as radical types, each a
// short sequence of expected segment symbols, with a pen-up state for
// every connector.
//
// The radical-type tables, present when byte 1933 of the HMM model is 1:
//   T9:  u16 type[componentCount]: the radical type of every component;
//   T10: u32 typeCount, then u32 stateStart[typeCount + 1]: each type's
//        first state in T11, ascending, 1..64 states a type;
//   T11: u8 expected symbol per state (direction level in the low four
//        bits, length level in the high four);
//   T12: u8 direction distance[16][16], then u8 length distance[16][16].
// The segment features read the model's arctangent table (1676) and its
// angle (1808) and length (1840) thresholds.
#pragma once
#include "core/types.h"
#include "template/hw_hmm.h"
#include "template/hw_seg_model.h"

// Exported with C names, as the library's interface gives them.
extern "C" {

constexpr u32 HMMS_MAX_TYPE_STATES = 64;
constexpr u32 HMMS_MAX_COMPONENTS = 64;
constexpr u32 HMMS_MAX_UNITS = 2 * HMMS_MAX_COMPONENTS - 1;
constexpr u32 HMMS_CELLS = hwseg::kMaxSymbols + 1;
constexpr u32 HMMS_UNREACHABLE = 32767;
constexpr u32 HMMS_MAX_CODES = 30;

struct HWRadicalTables {
  const u8* types;       // T9
  const u8* stateStart;  // T10 past its count
  const u8* states;      // T11
  const u8* distances;   // T12
  u32 typeCount;
};

// One unit of the chain: a radical (its type's states) or a connector.
struct HMMSUnit {
  const u8* states;  // expected symbols; null for a connector
  u32 count;
  u8 connector;  // the connector byte
};

struct HMMSContext {
  HWSegContext seg;
  HWHmmTables tables;
  HWRadicalTables radicals;
  HMMSUnit units[HMMS_MAX_UNITS];
  u32 unitCount;
  u32 opt[HMMS_MAX_UNITS + 1][HMMS_CELLS];  // best cost of units 0..u-1 over symbols 0..e-1
  u8 from[HMMS_MAX_UNITS + 1][HMMS_CELLS];  // where unit u - 1 began
  u32 rows[HMMS_MAX_TYPE_STATES][HMMS_CELLS];
  u8 trace[HMMS_MAX_TYPE_STATES][HMMS_CELLS];
};

// 0 and the view, or 13 when the tables are absent or do not fit the model.
i32 HMMS_LoadRadicals(const HWHmmTables* tables, HWRadicalTables* out);
// Scores every code against the ink into costs[n] (65535: not scored);
// answers n, -1 for a null argument or n outside 1..30, -6 for a model that
// does not load, -13 for absent radical tables or ink without segments.
i32 HMMS_SectRecognize(HMMSContext* context, const u16* ink, const u16* codes, u32 n, const u8* model, u16* costs);
u32 HMMS_GetOptCharTmplt(HMMSContext* context, u16 code, i32* variant);
u32 HMMS_MatchSectChar(HMMSContext* context, const u8* variant);
u32 HMMS_GetTypeStateBgn(const HWRadicalTables* r, u32 type);
u32 HMMS_GetTypeCharStateNum(const HMMSContext* context, const u8* variant);
// States of every radical of the variant into out; answers the radicals.
u32 HMMS_ComputeRadsStateNum(const HMMSContext* context, const u8* variant, u32* out);
u32 HWX_HmmVariantSize1(const u8* variant);

// The steps of HMMS_MatchSectChar: one unit's rows over the symbols from
// begin, the best paths per level, and the traceback.
void HMMS_InitStateWithRadTrc(HMMSContext* context, const HMMSUnit& unit, u32 begin);
void HMMS_MatchStateWithRadTrc(HMMSContext* context, const HMMSUnit& unit, u32 k, u32 begin);
const u32* HMMS_MatchRadicalType(HMMSContext* context, const HMMSUnit& unit, u32 begin);
void HMMS_InitOptInfor(HMMSContext* context);
void HMMS_UpdateOptPath(HMMSContext* context, u32 u, u32 begin, const u32* last);
bool HMMS_EndLevelMatch(const HMMSContext* context, u32 u);
void HMMS_BackTrackRad(const HMMSContext* context, u8* begins);
u32 HMMS_StateBackTrack(const HMMSContext* context, u32 lastState, u32 begin, u32 end);
u32 HMMS_MatchStateWithStateTrc(HMMSContext* context, const HMMSUnit& unit, u32 begin, u32 end);
u32 HMMS_BackTrackStateMatch(HMMSContext* context, const u8* begins);

}  // extern "C"
