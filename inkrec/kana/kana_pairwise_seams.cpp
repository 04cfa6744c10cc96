// Until the per-script look-alike rules land, each dispatch keeps the
// template order.
#include "kana/kana_pairwise.h"

u32 HiraganaPairwise(const InkCInd*, CvtData*, FetStroke*, i32, u16, u16) { return 0; }
u32 KatakanaPairwise(const InkCInd*, CvtData*, FetStroke*, i32, RCCONTEXT*, u16, u16) { return 0; }
void KanaCrossPairwise(RCRESULT*, const InkCInd*, CvtData*, FetStroke*, RCCONTEXT*) {}
