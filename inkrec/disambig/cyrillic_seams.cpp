// Until the Cyrillic pair rules land, a Cyrillic top stays as ranked.
#include "disambig/cyrillic_pair.h"

i32 CyrillicPairWiseRecognition(RCCONTEXT*, InkC*, FetStroke*) { return 1; }
