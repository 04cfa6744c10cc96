// Stand-in for the consonant pair rules until they land: the jaso
// candidates keep the order the model matching gave them.
#include "hangul/jaso_stages.h"

void PAIR_ConsonantRules(const InkC*, const PREPDATA*, const JASOSAMPLE*, HANGULCAND*, i8) {}
