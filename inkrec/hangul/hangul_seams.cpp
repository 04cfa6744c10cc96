// Until the syllable and lone-jamo recognisers land, they answer nothing.
#include "hangul/hangul_recog.h"

i32 zelRecognizeHangul(RCCONTEXT*, InkC*, RCRESULT*, void**) { return 0; }
i32 zelRecognizeHangulJasoIn(RCCONTEXT*, ZelInk*, i32, i32, InkC*, RCRESULT*) { return 0; }
