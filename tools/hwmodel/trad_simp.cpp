/*
 * Turns the text of two dictionary files into one sorted list of character pairs without
 * duplicates. ParseOpenccTable cuts the quoted string into entries and OneCode makes each word a
 * 16-bit code, with 0 for what it cannot represent. LoadTradSimpPairs brings both tables into the
 * same direction and filters out the zeros, which the parser leaves in.
 */
#include "trad_simp.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "input_file.h"

namespace hwmodel {
namespace {

// Decodes UTF-8 words; a word of more than one character, or outside the
// BMP, gives 0.
uint16_t OneCode(const std::string& w) {
  const auto* b = reinterpret_cast<const unsigned char*>(w.data());
  // The lead byte gives four bits and the two others six each: E5 8F 91 becomes 0x5000 | 0x3C0 |
  // 0x11 = 0x53D1.
  if (w.size() == 3 && (b[0] & 0xF0) == 0xE0) {
    return static_cast<uint16_t>(((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu));
  }
  if (w.size() == 2 && (b[0] & 0xE0) == 0xC0) return static_cast<uint16_t>(((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu));
  return 0;
}

std::string ReadFile(const std::string& path) {
  const std::string text = ReadToolText(path);
  return text;
}

}  // namespace

std::vector<std::pair<uint16_t, std::vector<uint16_t>>> ParseOpenccTable(const std::string& text) {
  const size_t open = text.find('"');
  const size_t close = text.rfind('"');
  // The second test also catches text with a single quote mark, where both searches find the same
  // position.
  if (open == std::string::npos || close <= open) throw std::runtime_error("opencc table: no string");
  std::vector<std::pair<uint16_t, std::vector<uint16_t>>> rows;
  std::istringstream entries(text.substr(open + 1, close - open - 1));
  std::string entry;
  while (std::getline(entries, entry, '|')) {
    std::istringstream words(entry);
    std::string w;
    // An entry of nothing but blanks, such as one between two adjacent bars, gives no row.
    if (!(words >> w)) continue;
    std::pair<uint16_t, std::vector<uint16_t>> row{OneCode(w), {}};
    while (words >> w) row.second.push_back(OneCode(w));
    rows.push_back(row);
  }
  return rows;
}

std::vector<TradSimpPair> LoadTradSimpPairs(const std::string& dictDir) {
  std::vector<TradSimpPair> pairs;
  for (const auto& [trad, simps] : ParseOpenccTable(ReadFile(dictDir + "/TSCharacters.js"))) {
    for (uint16_t simp : simps) pairs.push_back({trad, simp});
  }
  // This table is keyed by the simplified character, so key and value swap places.
  for (const auto& [simp, trads] : ParseOpenccTable(ReadFile(dictDir + "/STCharacters.js"))) {
    for (uint16_t trad : trads) pairs.push_back({trad, simp});
  }
  std::erase_if(pairs, [](const TradSimpPair& p) { return p.trad == 0 || p.simp == 0 || p.trad == p.simp; });
  // std::unique removes adjacent duplicates, so a pair found in both tables goes away only after
  // sorting.
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

}  // namespace hwmodel
