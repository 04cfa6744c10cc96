// Stand-ins: no kana has a small form, the small-kana fix leaves the path
// alone.
#include "core/word_seams.h"

__attribute__((weak)) i32 GetSmallKanaInfo(u16*) { return 0; }

__attribute__((weak)) void KANA_ConvBasic2Small(WORDPATH*) {}
