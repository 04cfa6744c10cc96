// Until the remaining word recognisers land, written lines they serve are
// answered with nothing.
#include "word/word_recog.h"

i32 RUNON_WordRecognition(RCCONTEXT*, ZelInk*, RCRESULT*, i32) { return 0; }
i32 MIXRUNON_Recognize(RCCONTEXT*, ZelInk*, RCRESULT*, i32) { return 0; }
i32 SimiarMixPairwise(RCCONTEXT*, InkC*, RCRESULT*) { return 0; }
