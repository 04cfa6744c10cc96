#include "kana/kana_recog.h"

i16 zelRecognizeSentenceKana(RCCONTEXT*, ZelInk*, RCRESULT*, i32) { return 0; }
