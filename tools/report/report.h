#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace report {

// A code point as UTF-8; a lone surrogate or a value past U+10FFFF is "?".
std::string Utf8(char32_t code);

// UTF-16 text as UTF-8, surrogate pairs joined.
std::string Utf8(std::u16string_view text);

// The upper median (the middle element after sorting); 0 for an empty set.
double Median(std::vector<double> v);

}  // namespace report
