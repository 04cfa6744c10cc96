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

// The shape tests the penalty rows share: a penalty, or 0 when the stroke
// detail that tells the character from its look-alike is there. fet holds
// the records from stroke 0 on; MIXPAIR_ShapeTest_0042 examines the one
// record it is given.
i32 MIXPAIR_ShapeTest_3057(const FetStroke* fet);
i32 MIXPAIR_ShapeTest_308d(const FetStroke* fet);
i32 MIXPAIR_ShapeTest_0042(const FetStroke* stroke);
i32 MIXPAIR_ShapeTest_30f2(const FetStroke* fet);
i32 MIXPAIR_ShapeTest_0061(const FetStroke* fet);
i32 MIXPAIR_ShapeTest_30ca(const FetStroke* fet, const CvtData* work);
