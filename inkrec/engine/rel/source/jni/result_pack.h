// Packing of the API's result buffer into the caller's char array.
#pragma once
#include "core/types.h"

// Copies count 0-terminated candidates from buf (units long) into out
// (length units, at least 2): each candidate followed by a 0, one more 0
// after the last. A candidate that does not fit is cut and packing stops.
// Never reads buf past units nor writes out past length.
void PackCandidates(const u16* buf, u32 units, i32 count, u16* out, i32 length);
