// Until the single-character Hangul-Latin rules land, lists are left as
// they are.
#include "word/word_recog.h"

i32 SimiarMixPairwise(RCCONTEXT*, InkC*, RCRESULT*) { return 0; }
