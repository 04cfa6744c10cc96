/*
 * Zero-initialised storage for three parallel arrays; one index describes one match.
 */
#include "core/top20.h"

u16 _ucMinModels[20];
u16 _unMinDist[20];
u16 _cModelInfo[20];
