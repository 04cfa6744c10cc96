// Lengths the Hangul recogniser counts in ink units were set for a writing
// area 100 high. Counted against the current area instead, the same ink in
// an area k times larger, itself k times larger, is cut alike.
#pragma once
#include "core/engine_state.h"
#include "core/types.h"

constexpr i32 kReferenceAreaHeight = 100;

// The writing area's height; the reference height for an empty area.
inline i32 AreaHeight() {
  const i32 h = _rtWritingArea.bottom - _rtWritingArea.top;
  return h > 0 ? h : kReferenceAreaHeight;
}

// n / d (both positive) floored to whole hundredths of the area, not to
// whole ink units: in the reference area the integer quotient; k times
// larger ink in an area k times larger gives k times that quotient.
inline i32 AreaQuotient(i32 n, i32 d) {
  const i64 a = AreaHeight();
  return static_cast<i32>(static_cast<i64>(n) * kReferenceAreaHeight / (d * a) * a / kReferenceAreaHeight);
}

// n / d rounded, halves up, to whole hundredths of the area.
inline i32 AreaRounded(i32 n, i32 d) {
  const i64 a = AreaHeight();
  return static_cast<i32>((2 * kReferenceAreaHeight * static_cast<i64>(n) + d * a) / (2 * d * a) * a /
                          kReferenceAreaHeight);
}
