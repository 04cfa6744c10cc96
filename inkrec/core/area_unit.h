// Sizes that the engine's rules count in ink units of writing 100 units
// high. Writing of another size counts them in proportion to its measured
// size, continuously: one unit more of writing changes every such length by
// about a hundredth, never by a step, and a copy k times larger counts k
// times the units.
#pragma once
#include "core/ink.h"
#include "core/types.h"

inline constexpr i32 kReferenceAreaHeight = 100;

// Lengths against the writing are kept in fixed point, this many parts to
// an ink unit, and rounded once where a rule compares or stores them.
inline constexpr i64 kAreaParts = 100;
// The reference height in those parts.
inline constexpr i64 kReferenceAreaParts = kReferenceAreaHeight * kAreaParts;

// The height of the writing area that the writing of this call stands for,
// in kAreaParts of an ink unit: its measured size (see WritingSizeScope)
// times a fixed share, as writing takes up part of the area it is written
// in. The reference height itself outside a call.
i64 WritingAreaHeight();

// A box's extent counted with its end column, in kAreaParts of a hundredth
// of an ink unit: the end column is one unit in an area 100 high, the
// area's hundredth in another.
i64 ExtentWithEndColumn(i32 span);

// units (of an area 100 high) in ink units, rounded halves up.
i32 AreaLength(i32 units);

// An ink length in units of an area 100 high, to the nearest, halves up.
i64 InAreaUnits(i32 length);

// n / d (both positive) floored to whole units of the area, then to the
// nearest ink unit: for an area 100 high the integer quotient.
i32 AreaQuotient(i32 n, i32 d);

// n / d rounded, halves up, to whole units of the area, then to the nearest
// ink unit.
i32 AreaRounded(i32 n, i32 d);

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
