// Cyrillic pairwise dispatch: re-decides a Cyrillic top of the top-20 arrays.
#pragma once
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// May rewrite entry 0 of the three top-20 arrays and resample _cvtData; 1.
i32 CyrillicPairWiseRecognition(RCCONTEXT* ctx, InkC* ink, FetStroke* f);
