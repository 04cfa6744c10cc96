// Command line of the example program.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "arguments.h"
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

inline constexpr Option kCliOptions[] = {{"--lang", Option::kValue, true},
                                         {"--sentence"},
                                         {"--cands", Option::kValue},
                                         {"--area", Option::kValue},
                                         {"--dict", Option::kFileValue}};

// The hints below name what the ink or the list likely needed, each with
// the count and the limit it passed; "" when there is nothing to say.

// A list that reads nothing: the first id that reads no class without its
// flags (a letter id without 0x4 or 0x8, Korean without a syllable or jamo
// class) in the engine that reads it; nothing when a flag would not help.
std::string MissingClassFlags(const CliOptions& o, bool templateEngine);

// A list that reads nothing whatever the ink: ids with no characters of
// their own (options, the extra symbol set, the second run-on recogniser)
// alone; lone jamo and emoticons asked for in a Korean line with no letter,
// digit or symbol id; a template list of no id its model holds.
std::string NoCharacterListHint(const CliOptions& o, bool templateEngine);

// A line read with an id that reads one character at a time (30 and 31 of
// the stroke-model engine), whatever its flags.
std::string OneCharacterIdHint(const CliOptions& o, bool templateEngine);

// Ink the stroke-model engine cannot read whole: more strokes or points than
// one character (without --sentence) or a line can have, or a stroke of a
// line with more points than one character. Where the list's classes have
// different limits (a syllable 500 points, a lone jamo 499, the rest 498),
// ink past the smallest but within the largest is named only when it read
// nothing.
std::string TooMuchInkHint(const CliOptions& o, const std::vector<Stroke>& strokes, bool readNothing);

// Reads strokes as a line with the options in force: the best answer, or
// an empty one.
using LineReader = std::function<std::u16string(const std::vector<Stroke>&)>;

// A line whose best answer fills the most characters an answer holds while
// the line holds more: its ink lies as more separate groups of strokes, and
// its two halves, parted between groups and read apart, hold more
// characters (spaces aside) than the answer. Joined writing shows no cut,
// and gets no hint.
std::string CutLineHint(const CliOptions& o, const std::vector<Stroke>& strokes,
                        const std::vector<std::u16string>& found, const LineReader& read);

// Ink read as one character that lies as a row of separate characters: two
// or more groups of strokes apart from each other, the whole at least half
// again as wide as high.
std::string SentenceHint(const CliOptions& o, const std::vector<Stroke>& strokes);

// Ink whose own "# inkrec-cli:" line (its words in `line`) asks for another
// set of languages, --sentence, area or dictionary than `o` holds; nothing
// when it asks for the same, or names nothing that parses.
std::string OptionsLineHint(const CliOptions& o, const std::string& line);

// The file error of ink that overflows the engine's buffer: its points and
// stroke ends against the buffer's room.
std::string InkBufferOverflow(const std::vector<Stroke>& strokes);

extern const char kUsage[];
