// The plain-text ink format of the example program: one stroke per line,
// points written "x,y" and separated by blanks; blank lines and lines that
// start with '#' are skipped. A line ends at LF, at CR LF (any number of
// CRs before the LF, as editors that add one to a CR LF write it) or at a
// CR alone. Blanks are spaces, tabs, vertical tabs and form feeds.
#pragma once
#include <string>
#include <vector>
#include "engine/rel/source/wrapper/qhwr_main.h"

using Stroke = std::vector<InkPoint>;

struct InkParse {
  std::vector<Stroke> strokes;
  std::string error;  // empty on success; names the line and what is wrong
  // The words after "# inkrec-cli:" on the first such comment line: the
  // options the ink is meant to be read with ("" when it names none).
  std::string options;
};

InkParse ParseInk(const std::string& text);
