// One candidate of the Hangul recogniser's lists.
#pragma once
#include "core/types.h"

// Score of an empty or used-up candidate, and of a rejected hypothesis.
constexpr i16 kHangulNoScore = 300;

struct HANGULCAND {
  u16 code;   // KSA; consonant lists hold the field bits alone
  u16 aux;    // the matched model's flag word
  i16 score;  // smaller is better
};
