// The national character sets that decide which code range a hanzi or
// kanji belongs to, read from the C library's converters.
#pragma once
#include <cstdint>
#include <vector>

namespace hwmodel {

enum class Charset {
  kGb2312Level1,
  kGb2312Level2,
  kBig5,
  kGbk,
  kJisLevel1,
  kJisLevel2,
};

// The set's ideographs (U+3400..U+9FFF), ascending. Throws when the
// converter is missing.
std::vector<uint16_t> CharsetIdeographs(Charset set);

bool IsIdeograph(uint16_t code);

}  // namespace hwmodel
