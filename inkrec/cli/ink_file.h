// The plain-text ink format of the example program: one stroke per line,
// points written "x,y" and separated by blanks; blank lines and lines that
// start with '#' are skipped.
#pragma once
#include <string>
#include <vector>
#include "engine/rel/source/wrapper/qhwr_main.h"

using Stroke = std::vector<InkPoint>;

struct InkParse {
  std::vector<Stroke> strokes;
  std::string error;  // empty on success; names the line and what is wrong
};

InkParse ParseInk(const std::string& text);
