// Command line of the example program.
#pragma once
#include <string>
#include <vector>
#include "cli/ink_file.h"
#include "engine/rel/source/wrapper/qhwr_main.h"

struct CliOptions {
  std::vector<QHWRMode> modes;  // Latin letters when no --lang is given
  i32 type = 0;                 // 1 with --sentence
  i32 cands = 5;
  bool hasArea = false;
  i32 area[4] = {};      // left, top, right, bottom
  std::string dictPath;  // a QDF word dictionary, with --dict
  std::string inkPath;
};

struct CliParse {
  CliOptions options;
  std::string error;  // empty on success
  bool help = false;
};

CliParse ParseOptions(const std::vector<std::string>& args);

// A hint for a list that reads nothing: names the first id that reads no
// class without its flags (a letter id without 0x4 or 0x8, Korean without a
// syllable or jamo class), or "" when every id has them.
std::string MissingClassFlags(const std::vector<QHWRMode>& modes);

// A hint for ink the stroke-model engine cannot read whole: names the ink
// (without --sentence) or the first stroke (with it) that holds more points
// than any class of the list reads in one character, with the count and the
// limit; "" when none does.
std::string TooManyPointsHint(const CliOptions& o, const std::vector<Stroke>& strokes);

// A hint for ink read as one character that lies as a row of separate
// characters: two or more groups of strokes apart from each other, the whole
// at least half again as wide as high; "" otherwise.
std::string SentenceHint(const CliOptions& o, const std::vector<Stroke>& strokes);

// A hint for ink whose own "# inkrec-cli:" line (its words in `line`) asks
// for another list, --sentence, area or dictionary than `o` holds; "" when
// it asks for the same, or names nothing that parses.
std::string OptionsLineHint(const CliOptions& o, const std::string& line);

extern const char kUsage[];
