// Touching letters for the splitter tests: glyphs drawn one by one, stood
// on one baseline and pushed together until their ink overlaps.
#pragma once
#include <string>

#include "support/char_drawing.h"

// overlap: columns by which each glyph's ink reaches into the one before it;
// pixelSize: the font's em size. Row 0 is the printed lower edge. An empty
// drawing when the font cannot be opened.
Drawing TouchingText(const std::string& text, int pixelSize, int overlap,
                     const std::string& font = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
