// Until the mixed-script recogniser lands, mixed lines are answered with
// nothing.
#include "word/word_recog.h"

i32 MIXRUNON_Recognize(RCCONTEXT*, ZelInk*, RCRESULT*, i32) { return 0; }
i32 SimiarMixPairwise(RCCONTEXT*, InkC*, RCRESULT*) { return 0; }
