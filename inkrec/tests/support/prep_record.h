// Hand-made PREPDATA records for the Hangul stage tests.
#pragma once
#include <initializer_list>

#include "hangul/prep.h"

struct PrepPoint {
  u8 x, y;
  u8 type = 0;
  u16 source = 0;
};

// One stroke per list; the record is zeroed first.
PREPDATA MakePrep(std::initializer_list<std::initializer_list<PrepPoint>> strokes);
