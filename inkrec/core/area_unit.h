// Sizes that the engine's rules count in ink units of a writing area 100
// high. In another area such a unit is the area's hundredth, so the same ink
// in an area as much larger measures alike.
#pragma once
#include "core/types.h"

// The writing area's height (bottom - top), or 100 when it has none.
i32 WritingAreaHeight();

// A box's extent counted with its end column, in hundredths of an ink unit:
// the end column is one unit in an area 100 high, the area's hundredth in
// another.
i64 ExtentWithEndColumn(i32 span);
