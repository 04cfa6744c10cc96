// What the stroke-model entry points ask of the word recognisers.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// The one-character reader the caller hands in for each segment of a word:
// fills result and answers 1 when it holds a candidate.
using AlnumReader = i32 (*)(RCCONTEXT* ctx, InkC* ink, RCRESULT* result);

// Each returns the number of positions written into results.
i32 RUNON_WordRecognition(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* results, i32 maxPos, AlnumReader read);
i32 ARUNON_WordRecognition(RCCONTEXT* local, RCCONTEXT* caller, ZelInk* ink, RCRESULT* results, i16 maxPos,
                           AlnumReader read);
i32 MIXRUNON_Recognize(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* results, i32 maxPos, AlnumReader read);
