// The candidates a QHWRecognize answer holds, read back as the result
// buffer lays them out.
#pragma once
#include <string>
#include <vector>
#include "core/types.h"

// `count` candidates of the result buffer `buf`, which holds `wanted` at
// most: type 0 slots of {code, 0}, type 1 strings each ended by a 0. An
// empty slot reads as an empty candidate.
std::vector<std::u16string> ResultCandidates(const u16* buf, i32 type, i32 wanted, i32 count);
