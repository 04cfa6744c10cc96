// Entry points of the stroke-model engine: one character and a written line.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// Hangul candidates before they are merged.
extern RCRESULT _udHanResult;

// Reads the whole ink as one character. 1 when result holds a candidate
// (and for a dot the user set excludes, with an empty list). The caller's
// ink is never changed; a stroke table to be closed is closed in a copy.
i32 zelRecognizeOneChar(RCCONTEXT* ctx, const ZelInk* ink, RCRESULT* result);
// Reads the ink as a string; the number of positions written (at most
// min(maxPos, 20), 10 for kana).
i32 zelRecognizeSentence(RCCONTEXT* ctx, const ZelInk* ink, RCRESULT* results, i32 maxPos);

// Per-call set-up of one character: checks and closes the ink, clamps the
// candidate count and converts the ink into inkC.
i32 CHAR_InitVar(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* result, InkC* inkC);

// 1 when several classes are asked at once. SetMixedMode moves their bits
// to nMixMode; SetOneCharMixedMode copies them and leaves nRecMode alone.
i32 SetMixedMode(RCCONTEXT* ctx);
i32 SetOneCharMixedMode(RCCONTEXT* ctx);

// The alphanumeric recogniser for the word recognisers.
i32 zelRecognizeAlnumSup(RCCONTEXT* ctx, InkC* inkC, RCRESULT* result);
// Work-memory hook; keeps nothing.
i32 zelSetRamBuff(void* buffer, i32 size);
