// Until the tone-mark pass lands, Vietnamese letters are read without their
// tone: the pass finds nothing and leaves every list alone.
#include "disambig/viet_tone.h"

i32 RecoIncludingToneMark(RCCONTEXT*, InkC*, CvtData*, FetStroke*, RCRESULT* out, u16* base,
                          u16* tone) {
  if (out != nullptr) out->nCand = 0;
  if (base != nullptr) *base = 0;
  if (tone != nullptr) *tone = 0;
  return 0;
}

void PairVietComp_Latin(RCCONTEXT*, FetStroke*, CvtData*, RCRESULT*, u16, u16) {}

i32 IsVietCompCode(u16) { return 0; }
