// Letter case by size and by the requested case, for one character's list.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

void ConfirmUpperLowerCode(RCCONTEXT* ctx, InkC* inkC, RCRESULT* result, u16* flag);
void ConfirmCharBySize(RCCONTEXT* ctx, InkC* inkC, RCRESULT* result);
void ChangeCodeByRecogMode(RCRESULT* result, const RCCONTEXT* ctx);
i32 HasSameShapeUpper(u16 code);
i32 zelIsUpperSize(u16 code, InkRect area, InkRect box, i16 rate);
