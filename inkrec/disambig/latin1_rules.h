// Latin-1 and Latin Extended-A rules: re-decide the top of the top-20 arrays
// among plain letters and their accented, cedilla and ogonek relatives.
#pragma once
#include "core/features.h"
#include "core/rc_context.h"
#include "core/types.h"

// d is the engine stroke buffer of the character; 1 always.
i32 Eng_Latin1_EX_PairWiseRecognition(CvtData* d, FetStroke* f, RCCONTEXT* ctx);
