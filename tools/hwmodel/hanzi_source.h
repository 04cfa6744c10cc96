// Ordered stroke medians of hanzi and kanji from the hanzi-writer-data
// package: one JSON file per character, strokes as median polylines on a
// 1024 box whose y axis points up from a baseline at 900.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "source_data.h"

namespace hwmodel {

// Codes of the package's one-character files, ascending.
std::vector<uint16_t> ListHanziCodes(const std::string& dir);

// The character's strokes in writing order on a 0..100 box, y down.
// Throws std::runtime_error when the file is missing or malformed.
strokes::Shape LoadHanziMedians(const std::string& dir, uint16_t code);

// The medians of one file's text ("medians": [[[x, y], ...], ...]).
strokes::Shape ParseMedians(const std::string& json);

}  // namespace hwmodel
