// Operations on the text of one result line: 240 units, ended by the first 0
// (or after the 240th unit when there is none).
#pragma once
#include "records/char_classes.h"
#include "records/krd_types.h"

i32 GetCharNumInTextLine(const u16* text);
i32 GetNumericNum(const u16* text);
// Every run of blanks becomes one blank.
void DeleteSpaceInAddress(u16* text);
void DeleteSpaceInMSN(u16* text);
void DeleteSpaceInBracket(u16* text);
// Keeps only 0-9 + / p; a text without any of them stays as it is.
void DeleteIllegalCharInPhoneNumber(u16* text);
// First p in [start, end - n] where the needle matches, letters without
// regard to case; -1 when none.
i32 SearchStringInText_C(const u16* text, i32 start, i32 end, const char* needle);
// The same for a UTF-16 needle, skipping the text's blanks and 0 units
// between matched units; -1 when none.
i32 SearchStringInText_S(const u16* text, i32 start, i32 end, const u16* needle);
// The same for a literal needle of at most 15 units.
i32 SearchStringInText_S(const u16* text, i32 start, i32 end, const char16_t* needle);
i32 IsInvalidEmail(const u16* text);
