// How far a benchmark's answer is from the text written: the number of
// characters inserted, deleted or replaced (Levenshtein).
#pragma once
#include <string>

namespace strokes {

int EditDistance(const std::u16string& a, const std::u16string& b);

}  // namespace strokes
