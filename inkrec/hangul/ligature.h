// Ligature trimming of a vowel hypothesis: one rule per vowel shape for the
// initial-to-vowel side (CJ) and the vowel-to-final side (JJ). Each adjusts
// the hypothesis's boundary points in place, reading _udSampling.
#pragma once
#include "hangul/jung_cand.h"

void LIGAT_CheckLigartureCJTypeOO(JUNGCAND* j);
void LIGAT_CheckLigartureCJTypeEO(JUNGCAND* j);
void LIGAT_CheckLigartureCJTypeUU(JUNGCAND* j);
void LIGAT_CheckLigartureCJTypeII(JUNGCAND* j);
void LIGAT_CheckLigartureJJTypeAA(JUNGCAND* j);
void LIGAT_CheckLigartureJJTypeEU(JUNGCAND* j);
void LIGAT_CheckLigartureJJTypeII(JUNGCAND* j);
