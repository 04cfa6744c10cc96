// Shape penalty of a finished single-character list whose top is a Latin or
// kana template that looks like a character of another mixed-in class.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// work and fet describe the same ink; may add one penalty to every entry.
void MIXPAIR_AddShapePenalty(RCCONTEXT* rc, InkC* ink, CvtData* work, FetStroke* fet, RCRESULT* list);
