// The built tables in the engine's stored layout, and the generated C++
// source that compiles them into the library.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "template_builder.h"

namespace strokes {

struct TableBytes {
  std::array<uint16_t, 6> counts{};
  std::array<uint16_t, 6> bases{};  // in u16 words from the table start
  std::vector<uint8_t> bytes;
};

TableBytes LayOut(const BuiltTable& table);

// The whole template_tables.cpp: every table named in tables.txt under the
// engine's symbol names, and the kana tables (built elsewhere) empty.
std::string GenerateSource(const std::vector<BuiltTable>& tables, const std::string& command);

}  // namespace strokes
