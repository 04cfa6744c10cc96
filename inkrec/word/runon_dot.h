// The dot test the word recognisers run on a segment before reading it.
#pragma once
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// 1 when the one-stroke segment [first, end) of the word is a dot rather
// than part of a letter.
i32 IsDot(const RCCONTEXT* rc, const InkC* inkc, const ZelInk* ink, i32 first, i32 end);
// Box of points [from, to) of the ink; {32767, 32767, 0, 0} when empty.
InkRect RUNON_InkBox(const ZelInk* ink, i32 from, i32 to);
