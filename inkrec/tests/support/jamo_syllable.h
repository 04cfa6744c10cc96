// Syllables written with the hand-written jamo of the Hangul data: each
// jamo's first way of writing (or another) placed where it sits in a
// syllable, then drawn as a writer would with a fixed seed.
#pragma once
#include <string>

#include "core/ink.h"
#include "core/types.h"

struct JamoPick {
  u16 unicode = 0;  // compatibility jamo; 0 = none
  int way = 0;      // which way of writing
};

// The syllable initial + vowel (+ final); ok is false when the ink does not
// fit the compact ink. seed 0 draws the source shape undistorted.
InkC WriteSyllable(JamoPick initial, JamoPick vowel, JamoPick final, unsigned seed, bool* ok);
// A jamo written alone in its own frame, drawn the same way.
InkC WriteJamo(JamoPick jamo, unsigned seed, bool* ok);
