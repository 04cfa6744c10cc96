// Until the katakana look-alike rules land, the katakana dispatch keeps the
// template order.
#include "kana/kana_pairwise.h"

u32 KatakanaPairwise(const InkCInd*, CvtData*, FetStroke*, i32, RCCONTEXT*, u16, u16) { return 0; }
