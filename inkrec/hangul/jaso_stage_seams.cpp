// Stand-ins for the ligature trimming, record retouch, consonant pair rules
// and position confirmations until they land: they change nothing, so a
// hypothesis whose vowel shares a stroke with a consonant finds no record
// to match and is rejected.
#include "hangul/jaso_stages.h"

void LIGAT_RemoveLigarture(JUNGCAND*) {}
void MAIN_RetouchPreprocessedData(JUNGCAND*, const PREPDATA*, const PREPDATA*, PREPDATA*) {}
void PAIR_ConfirmJungAccordCho(const PREPDATA*, JUNGCAND*) {}
void PAIR_ConfirmJongAccordJung(const PREPDATA*, JUNGCAND*) {}
