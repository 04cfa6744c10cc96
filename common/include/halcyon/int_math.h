// Small integer helpers shared by both recognition engines, in place of a copy
// at the top of each file.
#pragma once
#include "halcyon/fixed_width.h"

inline i32 Min(i32 a, i32 b) { return a < b ? a : b; }
inline i32 Max(i32 a, i32 b) { return a > b ? a : b; }
inline i32 Abs(i32 v) { return v < 0 ? -v : v; }
// True when lo <= v <= hi.
inline bool In(i32 v, i32 lo, i32 hi) { return v >= lo && v <= hi; }
