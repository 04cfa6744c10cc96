// Until the Latin-1 and Latin Extended-A rules land, the top stays as the
// template matcher ranked it.
#include "disambig/latin1_rules.h"

i32 Eng_Latin1_EX_PairWiseRecognition(CvtData*, FetStroke*, RCCONTEXT*) { return 1; }
