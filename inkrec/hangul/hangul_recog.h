// What the stroke-model entry points ask of the Hangul recogniser.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

struct JUNGCANDINFO;

// One syllable from the whole ink; 1 when out holds a candidate. info, when
// not null, receives the vowel hypothesis behind the best syllable.
i32 zelRecognizeHangul(RCCONTEXT* ctx, InkC* ink, RCRESULT* out, JUNGCANDINFO* info);
// One lone jamo from strokes first .. end-1; 1 when out holds a candidate.
i32 zelRecognizeHangulJasoIn(RCCONTEXT* ctx, ZelInk* ink, i32 first, i32 end, InkC* work, RCRESULT* out);
// A written line of Hangul; the number of positions written.
i32 zelRecognizeSentenceIn(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* results, i32 maxPos);
// 1 when the whole ink reads well as one Hangul syllable.
i32 IsGoodOneHangul(RCCONTEXT* ctx, ZelInk* ink);
// Converts every candidate code of n lists from Unicode to the output code
// set of ctx->nRecMode.
void WORD_ChangeHangulCode(RCCONTEXT* ctx, RCRESULT* lists, i32 n);
