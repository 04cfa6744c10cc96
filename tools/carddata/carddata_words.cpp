/*
 * Reads text lists into memory and reduces each to the sorted or ranked form that the writer
 * takes. Both loaders take the whole file at once, bounded by the tool's input limit, then parse
 * it line by line and pass over lines that do not fit. One merges into what the caller already
 * holds, the other replaces it. On failure they return false with a message that names the file.
 */
#include "carddata_words.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "input_file.h"

namespace carddata {

bool LoadWordList(const std::string& path, std::vector<std::string>* words, std::string* error) {
  std::string text;
  if (std::string failed = ReadInputText(path, kMaxToolInputBytes, &text); !failed.empty()) {
    *error = "cannot read the word list " + failed;
    return false;
  }
  std::istringstream f(text);
  size_t read = 0;
  std::string line;
  while (std::getline(f, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool letters = !line.empty() && std::all_of(line.begin(), line.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (!letters) continue;
    for (char& c : line)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    words->push_back(line);
    ++read;
  }
  // Sorting covers words left by earlier calls too; unique drops only neighbouring equals, so it
  // needs this order.
  std::sort(words->begin(), words->end());
  words->erase(std::unique(words->begin(), words->end()), words->end());
  // Counts this file's words rather than the size of `words`, so an empty list fails even after
  // earlier lists filled the vector.
  if (read == 0) {
    *error = "the word list " + path + " holds no words";
    return false;
  }
  return true;
}

namespace {

// The characters of a UTF-8 word, 0 for any that is not a Chinese one of
// the Basic Multilingual Plane (they break the word's pairs).
std::vector<uint16_t> ChineseUnits(const std::string& word) {
  std::vector<uint16_t> units;
  for (size_t i = 0; i < word.size();) {
    const auto lead = static_cast<uint8_t>(word[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    uint16_t unit = 0;
    if (length == 3 && i + 2 < word.size()) {
      // For example E4 B8 AD gives 0x4000 | 0x0E00 | 0x2D = U+4E2D, which is in range.
      unit = static_cast<uint16_t>((lead & 0x0F) << 12 | (word[i + 1] & 0x3F) << 6 | (word[i + 2] & 0x3F));
      if (unit < 0x4E00 || unit > 0x9FFF) unit = 0;
    }
    units.push_back(unit);
    i += length;
  }
  return units;
}

}  // namespace

bool LoadBigramList(const std::string& path, size_t count, std::vector<std::pair<uint16_t, uint16_t>>* pairs,
                    std::string* error) {
  std::string text;
  if (std::string failed = ReadInputText(path, kMaxToolInputBytes, &text); !failed.empty()) {
    *error = "cannot read the word-frequency list " + failed;
    return false;
  }
  std::istringstream f(text);
  // The map's key order, kept by the stable sort below, is what settles ties between equal
  // weights.
  std::map<std::pair<uint16_t, uint16_t>, uint64_t> weight;
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream fields(line);
    std::string word;
    uint64_t frequency = 0;
    if (!(fields >> word >> frequency)) continue;
    const std::vector<uint16_t> units = ChineseUnits(word);
    for (size_t i = 0; i + 1 < units.size(); i++) {
      if (units[i] != 0 && units[i + 1] != 0) weight[{units[i], units[i + 1]}] += frequency;
    }
  }
  std::vector<std::pair<uint64_t, std::pair<uint16_t, uint16_t>>> ranked;
  for (const auto& [pair, w] : weight) ranked.emplace_back(w, pair);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // Checked before `pairs` is cleared, so a short list leaves the caller's pairs as they were.
  if (ranked.size() < count) {
    *error = path + " gives fewer pairs than the dictionary takes";
    return false;
  }
  pairs->clear();
  for (size_t i = 0; i < count; i++) pairs->push_back(ranked[i].second);
  return true;
}

}  // namespace carddata
