// Until the vowel search lands no hypothesis is made, so no syllable or lone
// vowel is read.
#include "hangul/hangul_recog.h"
#include "hangul/prep.h"

i16 SRCH_SearchVowel(RCCONTEXT*, const PREPDATA*) { return 0; }
// Until the lone-jamo pair rules land they hold no opinion.
void PAIR_JasoConsonantRules(const RCCONTEXT*, RCRESULT*, InkC*, const InkRect*) {}
void PAIR_JasoVowelRules(const RCCONTEXT*, RCRESULT*, InkC*, const InkRect*) {}
void PAIR_JasoConsonantVowelRules(const RCCONTEXT*, RCRESULT*, u16, u16, i16, InkC*, const InkRect*) {}
