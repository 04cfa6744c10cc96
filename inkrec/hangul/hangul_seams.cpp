// Until the lone-jamo pair rules land they hold no opinion.
#include "hangul/hangul_recog.h"
#include "hangul/prep.h"

void PAIR_JasoConsonantRules(const RCCONTEXT*, RCRESULT*, InkC*, const InkRect*) {}
void PAIR_JasoVowelRules(const RCCONTEXT*, RCRESULT*, InkC*, const InkRect*) {}
void PAIR_JasoConsonantVowelRules(const RCCONTEXT*, RCRESULT*, u16, u16, i16, InkC*, const InkRect*) {}
