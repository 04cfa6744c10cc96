// Sizes that the engine's rules count in ink units of writing 100 units
// high. Writing of another size counts them in proportion, so the same ink
// reads alike in any writing area that holds it, and a copy k times larger
// alike.
#pragma once
#include "core/ink.h"
#include "core/types.h"

inline constexpr i32 kReferenceAreaHeight = 100;

// The ink units that count as kReferenceAreaHeight units in the writing of
// this call: its size (see WritingSizeScope) taken up to the next power of
// two times 100, so that a copy 2, 4 or 8 times larger measures in exactly
// 2, 4 or 8 times the units. The reference height itself outside a call.
i32 WritingAreaHeight();

// A box's extent counted with its end column, in hundredths of an ink unit:
// the end column is one unit in writing 100 high, the writing's hundredth in
// other writing.
i64 ExtentWithEndColumn(i32 span);

// n / d (both positive) floored to whole units of the writing, not to whole
// ink units: for writing 100 high the integer quotient; k times larger ink
// gives k times that quotient.
inline i32 AreaQuotient(i32 n, i32 d) {
  const i64 a = WritingAreaHeight();
  return static_cast<i32>(static_cast<i64>(n) * kReferenceAreaHeight / (d * a) * a / kReferenceAreaHeight);
}

// n / d rounded, halves up, to whole units of the writing.
inline i32 AreaRounded(i32 n, i32 d) {
  const i64 a = WritingAreaHeight();
  return static_cast<i32>((2 * kReferenceAreaHeight * static_cast<i64>(n) + d * a) / (2 * d * a) * a /
                          kReferenceAreaHeight);
}

// Measures the writing of one recognition call, a line's height or a
// character's larger side, and keeps it for the units above while the call
// lasts. The pad it was written on plays no part. A call made within another
// keeps the outer call's size.
class WritingSizeScope {
 public:
  WritingSizeScope(const ZelInk* ink, bool line);
  ~WritingSizeScope();
  WritingSizeScope(const WritingSizeScope&) = delete;
  WritingSizeScope& operator=(const WritingSizeScope&) = delete;

 private:
  bool set_ = false;
};
