// Stand-ins for the ligature trimming, record retouch, consonant pair rules
// and position confirmations until they land: they change nothing, so a
// hypothesis whose vowel shares a stroke with a consonant finds no record
// to match and is rejected.
#include "hangul/jaso_stages.h"

void PAIR_ConsonantRules(const InkC*, const PREPDATA*, const JASOSAMPLE*, HANGULCAND*, i8) {}
