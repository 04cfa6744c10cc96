// Keeps a pairwise selector bit only where it earns its place: the rules in
// flags.txt say where a discriminator step may help, but a step that misreads
// our own writers' shapes does more harm than good. Each bit 0..5 set by the
// rules is tried off, one code and stroke count at a time, with the tables
// the engine reads replaced by the ones just built; it stays only when
// turning it off does not raise top-1 on training variants of that code and
// of its look-alikes, read through the full one-character path.
#pragma once
#include <vector>

#include "source_data.h"
#include "template_builder.h"

namespace strokes {

struct SelectorReport {
  int tried = 0;    // code and stroke count groups with a rule bit set
  int dropped = 0;  // of those, turned off
};

// Clears the selector bits that lower top-1; deterministic for given data
// and options. Throws std::runtime_error when the engine has no table of a
// built table's name or refuses it as malformed.
SelectorReport ValidateSelectorBits(const SourceData& data, const BuildOptions& opt, std::vector<BuiltTable>* tables);

}  // namespace strokes
