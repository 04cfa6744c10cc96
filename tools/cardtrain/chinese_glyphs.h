// The Chinese training fonts, and Chinese characters rendered from them as
// boxes the English classifier must read unsure.
#pragma once
#include <string>
#include <vector>

#include "samples.h"

namespace cardtrain {

// Two Hei and Ming styles and two Kai styles, none of them an outline copy
// of a font kept for the benchmarks.
std::vector<std::string> ChineseTrainingFonts();

// Characters frequent on cards (names, titles, companies, labels) in every
// Chinese training font, at three sizes, sharp and blurred. cls is -1.
std::vector<Sample> ChineseGlyphs();

}  // namespace cardtrain
