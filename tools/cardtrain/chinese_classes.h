// The Chinese classes: the 6,417 GB2312 characters that Chinese text uses
// most, by the character frequencies of a word-frequency list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cardtrain {

inline constexpr int kChineseClasses = 6417;

// In GB2312 order; empty, with a message, when a source cannot be read.
std::vector<uint16_t> ChineseClasses(const std::string& wordFrequencies, std::string* error);

}  // namespace cardtrain
