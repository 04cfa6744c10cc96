// The integer square root the classifiers, the layout and the skew share.
#pragma once
#include "records/krd_types.h"

// May come out one above the exact floor: the iteration stops once two
// estimates differ by at most 1.
u16 FastSqrt(u32 a);
