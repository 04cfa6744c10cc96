// What the syllable recogniser hands back about its best reading: the
// sampled points of the character and the vowel hypothesis behind the
// best-scored syllable.
#pragma once
#include "hangul/jung_cand.h"
#include "hangul/prep.h"

struct JUNGCANDINFO {
  PREPDATA* sampling;  // _udSampling; valid until the next Hangul character
  JUNGCAND best;
};
