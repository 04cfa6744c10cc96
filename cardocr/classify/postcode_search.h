// The search for a postcode in a line's text, which line recognition and the
// field finders share.
#pragma once
#include "records/krd_types.h"

// 1 with [*start, *end) narrowed to a postcode in text; else 0, unchanged.
i32 SearchPostCodeInText(const u16* text, i32* start, i32* end);
