// The rectangle of ink coordinates shared by the API and the recognisers.
#pragma once
#include "core/types.h"

struct InkRect {
  i16 top;
  i16 left;
  i16 right;
  i16 bottom;
};
static_assert(sizeof(InkRect) == 8, "four 16-bit edges");
