// Templates of one table: writer-like variants of every source shape,
// clustered per code and stroke count into exactly the number of
// templates the table has room for.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "source_data.h"

namespace strokes {

struct Template {
  uint16_t code = 0;
  uint16_t flags = 0;
  int strokes = 0;
  std::vector<uint16_t> preMask;            // one per stroke
  std::vector<std::array<uint8_t, 24>> xy;  // 12 points per stroke
  int members = 0;                          // variants in its cluster
};

struct BuiltTable {
  TableSpec spec;
  std::vector<Template> templates;  // by stroke count, then code
};

struct BuildOptions {
  uint64_t seed = 1;
  int variantsPerShape = 80;
  int maskVariantsPerShape = 120;
};

// Throws std::runtime_error when a code of the table has no shape or a
// section cannot be filled.
BuiltTable BuildTable(const TableSpec& spec, const ShapeLibrary& lib, const BuildOptions& opt);

// The engine's template distance between two templates of equal stroke count.
int TemplateDistance(const Template& a, const Template& b);

}  // namespace strokes
