// Traditional-simplified character pairs from OpenCC's character tables
// as the opencc-js package ships them ("key value value|key value|...").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hwmodel {

struct TradSimpPair {
  uint16_t trad;
  uint16_t simp;
  bool operator<(const TradSimpPair& o) const { return trad != o.trad ? trad < o.trad : simp < o.simp; }
  bool operator==(const TradSimpPair& o) const { return trad == o.trad && simp == o.simp; }
};

// Every pair of distinct BMP characters that the traditional-to-simplified
// table maps, or that the simplified-to-traditional table maps the other
// way; sorted by traditional, then simplified code.
std::vector<TradSimpPair> LoadTradSimpPairs(const std::string& dictDir);

// Pairs of one table text: the key, then its values.
std::vector<std::pair<uint16_t, std::vector<uint16_t>>> ParseOpenccTable(const std::string& text);

}  // namespace hwmodel
