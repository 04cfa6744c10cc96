// Pairwise discrimination of look-alike candidates of one character.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// Re-decides the first candidate of list by the shape of the ink; 0 when the
// first code is 0 or 5 (nothing to decide), else 1.
i32 PairWiseRecognizer(RCRESULT* list, InkC* ink, FetStroke* features, RCCONTEXT* ctx);
