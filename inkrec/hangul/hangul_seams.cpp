// Until the Hangul sentence driver lands, Hangul lines are answered with nothing.
#include "hangul/hangul_recog.h"

i32 zelRecognizeSentenceIn(RCCONTEXT*, ZelInk*, RCRESULT*, i32) { return 0; }
i32 IsGoodOneHangul(RCCONTEXT*, ZelInk*) { return 0; }
// No Hangul code is ever answered yet, so none needs converting.
void WORD_ChangeHangulCode(RCCONTEXT*, RCRESULT*, i32) {}
