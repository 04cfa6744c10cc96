// Post-processing of one character's merged list: punctuation by where the
// ink lies in the writing area, case by size and by the requested case,
// superscript digits and the wide dash that is a Hangul vowel; and the final
// case change and user-set filter of a string result.
#pragma once
#include "core/cand_list.h"
#include "core/case_confirm.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/symbol_location.h"
#include "core/types.h"

// 1 when the ink was taken for a dot. The fourth argument is not read.
i32 CHAR_EngPostProcessing(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* result, void* unused, InkC* inkC, u16* flag);

i32 CHAR_NumPostProcessing(RCCONTEXT* ctx, InkC* inkC, ZelInk* ink, RCRESULT* result);
i32 VerifySquareNumber(InkC* inkC, RCRESULT* result);
i32 CHAR_HanPostProcessing(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* result, InkC* inkC);

void RUNON_ChangeCodeByRecMode(const RCCONTEXT* ctx, RCRESULT* results, i32 n);
// The new number of positions.
i32 RemoveMismatchCandidateInUserSet(const RCCONTEXT* ctx, RCRESULT* results, i32 n);
