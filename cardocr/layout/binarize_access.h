// Pixel access inside the block in work. Grey and result share one buffer
// (grey five rows in), so reads go through the grey pointer every time.
#pragma once
#include <cstring>

#include "layout/binarize.h"

inline i32 GreyAt(const BinarizeState* s, i32 x, i32 y) { return s->grey[static_cast<i64>(y) * s->imageWidth + x]; }

inline i32 OutAt(const BinarizeState* s, i32 x, i32 y) { return s->out[static_cast<i64>(y) * s->imageWidth + x]; }

inline void SetOut(BinarizeState* s, i32 x, i32 y, u8 v) { s->out[static_cast<i64>(y) * s->imageWidth + x] = v; }

inline i32 AbsDiff(i32 a, i32 b) { return a > b ? a - b : b - a; }

// Per-line mean, step and extremes start empty for every band or strip.
inline void ResetLineStats(BinarizeState* s) {
  std::memset(s->lineMean, 0, sizeof s->lineMean);
  std::memset(s->lineDiff, 0, sizeof s->lineDiff);
  std::memset(s->lineMax, 0, sizeof s->lineMax);
  std::memset(s->lineMin, 255, sizeof s->lineMin);
}
