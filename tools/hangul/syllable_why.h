// Why the syllable recogniser missed a syllable: read from the vowel
// hypotheses and jaso candidates that the last recognition left behind.
#pragma once
#include <cstddef>
#include <string>

#include "core/types.h"

namespace jamo {

// What the writer put down: the syllable and the strokes of its initial,
// vowel and final, and whether the pen ran on from the vowel into the final.
struct WrittenSyllable {
  u16 unicode;
  int parts[3];
  bool runOn;
  size_t ways[3];  // which way of writing each jamo took
};

// The first stage that lost the syllable, as a short cause ("no vowel",
// "final rejected", "ranked 3" ...), then a colon and details; a lost
// consonant's details end with its class line.
std::string WhyMissed(const WrittenSyllable& w);
// For a lone consonant just read and not read first: its class, and how
// its own code's models there and nearby score it.
std::string WhyLoneMissed(u16 unicode);

}  // namespace jamo
