// The fonts the card benchmark draws in, by group. Every group is held out
// of the classifiers' training: the benchmark's own fonts, and the families
// the trainer's held-out list names.
#pragma once

#include <array>
#include <string>
#include <vector>

struct FontGroup {
  std::string name;
  std::vector<std::array<std::string, 2>> latin;  // regular and bold file
  std::vector<std::string> chinese;
  std::vector<std::string> families;  // as the list names them, for the report
};

// The fonts the benchmark has always drawn in.
FontGroup BenchmarkFonts();

// The families of a held-out list: one fontconfig family name or font file
// path a line, '#' starting a comment. A family that covers Chinese draws
// the Chinese lines, any other the Latin ones. False, with a message, when a
// family is not installed or the list names none.
bool LoadFontGroup(const std::string& path, const std::string& name, FontGroup* group, std::string* error);
