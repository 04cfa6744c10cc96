// Small character predicates shared by the word correction, the splitter and
// the line stages.
#pragma once
#include "records/krd_types.h"

// "(", ")", "1", "I", "i", "l", "/" and the backslash: glyphs a single
// stroke wide, which touching pairs are often read as.
bool IsSlimChar(u16 code);
// Whether a read code a stands for the class code b: equal, "O" or "o" for
// the digit 0, or a small letter shaped like its capital.
bool IsSameSymbol(u16 a, u16 b);
// Lower case of ASCII, Latin-1 and the few Latin Extended-A capitals the
// classifier reads; anything else unchanged.
u16 GetLowerCase(u16 code);
