// The top-20 working arrays of the current single-character match. The
// pairwise stages read them and record a changed decision in entry 0.
#pragma once
#include "core/types.h"

extern u16 _ucMinModels[20];
extern u16 _unMinDist[20];
extern u16 _cModelInfo[20];
