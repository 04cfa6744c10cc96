// Narrowing helpers: the engine's thresholds depend on exact 16-bit wraps, so
// every narrowing is written out through these. Divisions are plain C++
// integer divisions, which truncate toward zero as the thresholds expect.
#pragma once
#include "core/types.h"

inline i16 to_i16(i32 v) { return static_cast<i16>(static_cast<u16>(static_cast<u32>(v))); }
inline u16 to_u16(i32 v) { return static_cast<u16>(static_cast<u32>(v)); }
inline u8 to_u8(i32 v) { return static_cast<u8>(static_cast<u32>(v)); }

// Clamps into the i16 range instead of wrapping.
inline i16 clamp_i16(i32 v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<i16>(v);
}

// Clamps into the u16 range: a slope ratio past the top of the range is as
// steep as the top, where a wrap would make it shallow again.
inline u16 clamp_u16(i32 v) {
  if (v > 65535) return 65535;
  if (v < 0) return 0;
  return static_cast<u16>(v);
}

inline i32 abs_i32(i32 v) { return v < 0 ? -v : v; }
