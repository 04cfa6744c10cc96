// The baseline pass: from the best path of a written word, estimate the
// line's baseline and the character height, then re-choose for every
// character the same-shape variant that fits them.
#pragma once
#include "core/code_position.h"
#include "core/path_search.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "core/word_lattice.h"

constexpr i32 kBaselineMaxChars = 20;

// hyps holds K slots per character of the path, row by row.
i32 ARPOST_HasPosAmbiguity(const BSEGMENT* path, const BASEPOS* hyps, i32 K);
i32 ARPOST_HasSizeAmbiguity(const BSEGMENT* path, const BASEPOS* hyps, i32 K);
// Works on paths[0]; 1 done (also with nothing to do), 0 when the path is
// too long, memory runs out or no placement could be scored.
i32 ARPOST_BaseLinePostProcess(const RCCONTEXT* ctx, WORDPATH* paths, const CFORM* cform);
