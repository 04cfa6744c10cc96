// Command line of the example program.
#pragma once
#include <string>
#include <vector>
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

extern const char kUsage[];
