// Until the Hangul recogniser lands, Hangul requests are answered with nothing.
#include "hangul/hangul_recog.h"

i32 zelRecognizeHangul(RCCONTEXT*, InkC*, RCRESULT*, void**) { return 0; }
i32 zelRecognizeHangulJasoIn(RCCONTEXT*, ZelInk*, i32, i32, InkC*, RCRESULT*) { return 0; }
i32 zelRecognizeSentenceIn(RCCONTEXT*, ZelInk*, RCRESULT*, i32) { return 0; }
i32 IsGoodOneHangul(RCCONTEXT*, ZelInk*) { return 0; }
// No Hangul code is ever answered yet, so none needs converting.
void WORD_ChangeHangulCode(RCCONTEXT*, RCRESULT*, i32) {}
