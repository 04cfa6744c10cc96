// Sizes that the engine's rules count in ink units of a writing area 100
// high. In another area such a unit is the area's hundredth, so the same ink
// in an area as much larger measures alike.
#pragma once
#include "core/types.h"

inline constexpr i32 kReferenceAreaHeight = 100;

// The writing area's height (bottom - top), or the reference height when it
// has none.
i32 WritingAreaHeight();

// A box's extent counted with its end column, in hundredths of an ink unit:
// the end column is one unit in an area 100 high, the area's hundredth in
// another.
i64 ExtentWithEndColumn(i32 span);

// n / d (both positive) floored to whole hundredths of the area, not to
// whole ink units: in the reference area the integer quotient; k times
// larger ink in an area k times larger gives k times that quotient.
inline i32 AreaQuotient(i32 n, i32 d) {
  const i64 a = WritingAreaHeight();
  return static_cast<i32>(static_cast<i64>(n) * kReferenceAreaHeight / (d * a) * a / kReferenceAreaHeight);
}

// n / d rounded, halves up, to whole hundredths of the area.
inline i32 AreaRounded(i32 n, i32 d) {
  const i64 a = WritingAreaHeight();
  return static_cast<i32>((2 * kReferenceAreaHeight * static_cast<i64>(n) + d * a) / (2 * d * a) * a /
                          kReferenceAreaHeight);
}
