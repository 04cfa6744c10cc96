// Post-processing of the run-on recogniser's final paths: the case of a
// lone character from its size, and for longer paths one pattern of case
// and digits for the whole word, with heights checked against the word's
// own lines.
#pragma once
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "word/runon_lattice.h"

constexpr i32 kPostPatterns = 26;

void RUNON_PostProcessing(RCCONTEXT* rc, const ZelInk* ink);
i32 RUNON_SetPostPssMode(u16 code, const RUNONPATH* path, i32 position, i32 length);
// The pattern of the path; positions[pattern] receives its split.
i32 RUNON_GetPostPssInfo(i32* positions, const RUNONPATH* path, i32 length);
void RUNON_IntoUpper(RUNONPATH* path, i32 from, i32 to);
void RUNON_IntoLower(RUNONPATH* path, i32 from, i32 to);
void RUNON_IntoDigit(RUNONPATH* path, i32 from, i32 to);

// Top and bottom of each character of a path, in ink coordinates.
struct RUNONLETTERS {
  i32 top[kRunonMaxChars];
  i32 bottom[kRunonMaxChars];
};
RUNONLETTERS RUNON_SetBoundData(const ZelInk* ink, const RUNONPATH* path, i32 length);
void RUNON_CorrectCases(const RCCONTEXT* rc, const RUNONLETTERS& boxes, i32 pattern, RUNONPATH* path, i32 split,
                        i32 length);
void RUNON_ChangeCase(const RCCONTEXT* rc, const RUNONLETTERS& boxes, RUNONPATH* path, i32 from, i32 to, i32 length);
// Top, mean and base lines from the letters outside from..to-1; all 0 when
// no letter is outside.
void RUNON_GetLetterPosY(const RUNONLETTERS& boxes, const RUNONPATH* path, i32 from, i32 to, i32 length, i32* topLine,
                         i32* meanLine, i32* baseLine);
