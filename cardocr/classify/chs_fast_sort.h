// Partial ordering of (distance, class) pairs: the smallest few of
// thousands come to the front without a full sort.
#pragma once
#include "records/krd_types.h"

// Brings up to wanted of the smallest distances of positions first..last
// to the front in ascending order, classes moving along. Returns the number
// of ordered leading positions; heavy ties can drop entries, so it may be
// fewer than wanted.
i32 FastSort(u16* dists, u16* classes, i32 first, i32 last, i32 wanted);
// Selection: positions from, from + 1, ... below min(to, from + count) get
// the smallest of the rest of from..to, the first on ties.
void bubblesort(u16* dists, u16* classes, i32 from, i32 to, i32 count);
