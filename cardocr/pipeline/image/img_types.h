// Fixed-width integer names and the image view shared by the card engine's
// image code.
#pragma once

#include <cstdint>

using i8 = int8_t;
using u8 = uint8_t;
using i16 = int16_t;
using u16 = uint16_t;
using i32 = int32_t;
using u32 = uint32_t;
using i64 = int64_t;
using u64 = uint64_t;

// One 8-bit grey picture: `stride` bytes a row, `height` rows.
struct ImageView {
  u8* data;
  i32 width;
  i32 height;
  i32 stride;

  u8* row(i32 y) const { return data + static_cast<i64>(y) * stride; }
  u8& at(i32 x, i32 y) const { return row(y)[x]; }
};

// Rows handed to the primitives are padded to a multiple of 4 bytes.
inline i32 PaddedStride(i32 width) { return (width + 3) / 4 * 4; }
