// Entry points of the stroke-model engine.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// Mode word of the request being set up.
extern u32 _zelRecogMode;

void zelSetRecogMode(u32 mode);
// 1 when result holds at least one candidate.
i32 zelRecognizeOneChar(RCCONTEXT* ctx, const ZelInk* ink, RCRESULT* result);
// Number of positions written into results (at most min(maxPos, 20)).
i32 zelRecognizeSentence(RCCONTEXT* ctx, const ZelInk* ink, RCRESULT* results, i32 maxPos);
