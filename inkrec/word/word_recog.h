// What the stroke-model entry points ask of the word recognisers.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// Each returns the number of positions written into results.
i32 RUNON_WordRecognition(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* results, i32 maxPos);
i32 ARUNON_WordRecognition(RCCONTEXT* local, RCCONTEXT* caller, ZelInk* ink, RCRESULT* results, i16 maxPos);
i32 MIXRUNON_Recognize(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* results, i32 maxPos);
// Settles Hangul-Latin look-alikes in a single-character list.
i32 SimiarMixPairwise(RCCONTEXT* ctx, InkC* ink, RCRESULT* result);
