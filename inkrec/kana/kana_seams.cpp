// Until the kana recogniser lands, kana requests are answered with nothing.
#include "kana/kana_recog.h"

u32 zelRecognizeKana(RCCONTEXT*, InkC*, RCRESULT*, CvtData*) { return 0; }
void zelInsertSmallKanaBySize(RCRESULT*, InkRect*, InkRect*, u32) {}
void zelPostKanaByLocation(RCCONTEXT*, RCRESULT*, InkRect*, InkRect*) {}
i16 zelRecognizeSentenceKana(RCCONTEXT*, ZelInk*, RCRESULT*, i32) { return 0; }
