// What the syllable recogniser tells a caller about its best reading: the
// sampled points of the character and the vowel hypothesis behind the
// best-scored syllable.
#pragma once
#include "hangul/jung_cand.h"
#include "hangul/prep.h"

struct JUNGCANDINFO {
  const PREPDATA* sampling;
  JUNGCAND best;
};
