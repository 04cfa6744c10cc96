// Characters read through the library's C API the way an application asks
// for them: one class per request, codes as the API delivers them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "distort.h"
#include "engine/rel/source/wrapper/qhwr_main.h"

namespace strokes {

// The request of the class a code of a table belongs to.
std::vector<QHWRMode> RequestFor(const std::string& table, uint16_t code);

// The code the API answers for a table's code: gesture codes 1 and 11 leave
// as 16 and never; internal symbol codes leave as their Unicode symbols.
uint16_t Delivered(const std::string& table, uint16_t code);

// The first `wanted` candidate codes; empty when nothing was recognised.
// Kana requests (language 112 or 113) are read through the stroke-model
// wrapper, since the API hands them to the other engine.
std::vector<uint16_t> Candidates(const Ink& ink, const std::vector<QHWRMode>& modes, int wanted);

}  // namespace strokes
