// Hangul syllables written from the hand-written jamo: each part in one of
// its ways, placed where the vowel's shape puts it.
#pragma once
#include <vector>

#include "distort.h"
#include "jamo_source.h"

namespace jamo {

// The syllable (U+AC00..U+D7A3) or lone jamo (U+3131..U+3163) in the jamo's
// source units, a 100 x 100 box; the ways are picked with rng. Throws
// std::runtime_error for other codes.
strokes::Shape WriteHangul(const std::vector<Jamo>& all, u16 unicode, strokes::Rng& rng);

}  // namespace jamo
