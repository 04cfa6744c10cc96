// Until the shape penalty lands, mixed-class lists keep their distances.
#include "disambig/shape_penalty.h"

void MIXPAIR_AddShapePenalty(RCCONTEXT*, InkC*, CvtData*, FetStroke*, RCRESULT*) {}
