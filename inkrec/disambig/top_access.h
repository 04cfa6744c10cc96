// Short names for what the pairwise dispatch reads and writes in the top-20
// working arrays: entry 0 is the current decision, the top.
#pragma once
#include "core/cand_list.h"
#include "core/int_math.h"
#include "core/top20.h"
#include "core/types.h"

inline u16 Top() { return _ucMinModels[0]; }
inline void SetTop(i32 code) { _ucMinModels[0] = to_u16(code); }
// Code k of the top-20 list: 1 the second, 2 the third, ...
inline u16 Cand(i32 k) { return _ucMinModels[k]; }
// How far candidate k stands behind the top, as a signed 16-bit value.
inline i32 Gap(i32 k) { return to_i16(_unMinDist[k] - _unMinDist[0]); }
inline bool Bit(u32 s, i32 k) { return (s & (1u << k)) != 0; }
inline bool InList(u16 code) { return InCands(code, nullptr) != 0; }
// Whether code is among the second to fifth candidates.
inline bool AmongNextFour(u16 code) {
  for (i32 k = 1; k <= 4; ++k) {
    if (_ucMinModels[k] == code) return true;
  }
  return false;
}

// A penalty in the 16-bit arithmetic of the distance column: it wraps.
inline void AddTopDist(i32 d) { _unMinDist[0] = to_u16(_unMinDist[0] + d); }
// The same, capped at 65535.
inline void AddTopDistSat(i32 d) {
  const i32 sum = _unMinDist[0] + d;
  _unMinDist[0] = sum > 0xFFFF ? 0xFFFF : to_u16(sum);
}
// A bonus that does not take the distance below 0.
inline void LowerTopDist(i32 d) { _unMinDist[0] = _unMinDist[0] > d ? to_u16(_unMinDist[0] - d) : 0; }
