// The image view shared by the card engine's image code.
#pragma once

#include "records/krd_types.h"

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
