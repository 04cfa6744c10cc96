// Word lists for the dictionary section: a system word list or a syllable
// list, one entry a line.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace carddata {

// Adds to `words` the entries made of ASCII letters only (names,
// possessives and accented words of a system list drop out, and so do "# "
// comment lines), lowered; `words` comes out each word once, in byte order,
// so that several lists load as their union.
bool LoadWordList(const std::string& path, std::vector<std::string>* words, std::string* error);

// The `count` heaviest pairs of adjacent Chinese characters (U+4E00 to
// U+9FFF) inside the words of a word-frequency list ("word frequency ..."
// a line), each pair weighted by the summed frequencies of the words it
// occurs in; ties go to the smaller codes.
bool LoadBigramList(const std::string& path, size_t count, std::vector<std::pair<uint16_t, uint16_t>>* pairs,
                    std::string* error);

}  // namespace carddata
