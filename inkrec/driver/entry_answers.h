// What the entry points hand out of their recognisers' lists. The Latin,
// kana, Hangul and word recognisers leave empty slots (code 5, distance
// 5000) inside their counts: where a reading was rejected, and on a line
// where a path stops short of a position or no path was found. They are no
// reading; the gesture recogniser's code 5 ("right, then up") is one, and
// never passes through here.
#pragma once
#include "core/cand_list.h"
#include "core/types.h"

// Drops the list's empty slots, the others moving up in their order; the
// number kept.
i32 KeepCharReadings(RCRESULT* list);

// String k of a line takes candidate k of each of the n positions, up to
// the shortest list and stopping at a code 0. Leaves out every string that
// takes an empty slot or reads as an earlier one (two cuts of the ink can
// read alike), the strings kept moving up in their order in every position.
// Every position's count becomes the number kept, which is returned.
i32 KeepLineReadings(RCRESULT* pos, i32 n);
