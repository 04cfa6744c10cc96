// Names the source data gives the engine's template tables, and the class
// groups the benchmarks and the builder report by.
#pragma once
#include <cstdint>
#include <string>

#include "core/model_table.h"

namespace strokes {

// The engine's compiled-in table of that name, or null.
const ModelTable* EngineTable(const std::string& name);

// False for the kana tables: the API hands Japanese requests to the other
// engine, so they are read through the stroke-model wrapper instead.
bool ReadThroughApi(const std::string& name);

// The class group of a code of a table: digits, upper case, lower case,
// symbols, accented, Cyrillic, gestures, tone marks, hiragana, katakana or
// voiced marks.
const char* GroupOf(const std::string& table, uint16_t code);

}  // namespace strokes
