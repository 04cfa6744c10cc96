// Re-check of the cutting of mostly Chinese lines, and the postcode search
// the field finders share with it.
#pragma once
#include "pipeline/card_records.h"

// 1 with [*start, *end) narrowed to a postcode in text; else 0, unchanged.
i32 SearchPostCodeInText(const u16* text, i32* start, i32* end);
