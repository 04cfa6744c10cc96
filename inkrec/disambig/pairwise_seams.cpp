// Until the discriminators land the pairwise stage keeps every decision of
// the template matcher: the list goes through unchanged.
#include "disambig/pairwise.h"

i32 PairWiseRecognizer(RCRESULT* list, InkC*, FetStroke*, RCCONTEXT*) {
  if (list == nullptr || list->nCand < 1) return 0;
  const u16 top = list->cand[0].code;
  return (top == 0 || top == kEmptyCode) ? 0 : 1;
}
