// Punctuation by where the ink lies in the writing area.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/ink_box.h"
#include "core/rc_context.h"
#include "core/types.h"

void ConfirmSymbolByLocation(RCCONTEXT* ctx, RCRESULT* result, const ZelInk* ink);
// The punctuation code the box position calls for, 5 to take the second
// candidate instead, 0 for no change.
u16 zelSymbolOfLocation(const RCCONTEXT* ctx, u16 code, const InkRect* box, const InkRect* area);
