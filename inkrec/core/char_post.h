// Post-processing of one character's merged list: punctuation by where the
// ink lies in the writing area, case by size and by the requested case,
// superscript digits and the wide dash that is a Hangul vowel; and the final
// case change and user-set filter of a string result.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// 1 when the ink was taken for a dot. The fourth argument is not read.
i32 CHAR_EngPostProcessing(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* result, void* unused, InkC* inkC, u16* flag);
void ConfirmSymbolByLocation(RCCONTEXT* ctx, RCRESULT* result, const ZelInk* ink);
// The punctuation code the box position calls for, 5 to take the second
// candidate instead, 0 for no change.
u16 zelSymbolOfLocation(const RCCONTEXT* ctx, u16 code, const InkRect* box, const InkRect* area);

void ConfirmUpperLowerCode(RCCONTEXT* ctx, InkC* inkC, RCRESULT* result, u16* flag);
void ConfirmCharBySize(RCCONTEXT* ctx, InkC* inkC, RCRESULT* result);
void ChangeCodeByRecogMode(RCRESULT* result, const RCCONTEXT* ctx);
i32 HasSameShapeUpper(u16 code);
i32 zelIsUpperSize(u16 code, InkRect area, InkRect box, i16 rate);

i32 CHAR_NumPostProcessing(RCCONTEXT* ctx, InkC* inkC, ZelInk* ink, RCRESULT* result);
i32 VerifySquareNumber(InkC* inkC, RCRESULT* result);
i32 CHAR_HanPostProcessing(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* result, InkC* inkC);

void RUNON_ChangeCodeByRecMode(const RCCONTEXT* ctx, RCRESULT* results, i32 n);
// The new number of positions.
i32 RemoveMismatchCandidateInUserSet(const RCCONTEXT* ctx, RCRESULT* results, i32 n);

// Box of all points of an ink, for the location rules.
InkRect ZelInkBox(const ZelInk* ink, i32 first, i32 end);
InkRect InkCBox(const InkC* ink);
