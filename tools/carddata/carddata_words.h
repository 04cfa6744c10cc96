// Word lists for the dictionary section: a system word list or a syllable
// list, one entry a line.
#pragma once
#include <string>
#include <vector>

namespace carddata {

// Keeps the entries made of ASCII letters only (names, possessives and
// accented words of a system list drop out, and so do "# " comment lines),
// lowered, each once, in byte order.
bool LoadWordList(const std::string& path, std::vector<std::string>* words, std::string* error);

}  // namespace carddata
