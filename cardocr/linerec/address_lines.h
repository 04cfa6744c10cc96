// E-mail and web address lines: their detection and their canonical form.
#pragma once
#include "records/card_records.h"

// Normalises the line [start, *end): labels, "http://", "." for ",", ".com";
// *end grows with the cells inserted. webPos and atPos below start are
// absent.
void RecordEmailWebSite(EnginePara* para, i32 start, i32* end, i32 webPos, i32 atPos);
// The first of three "w" restored before the first ".", or -1.
i32 MaybeWebsiteLine(CharCell* cells, i32 start, i32 end);
// The "@" of an e-mail address, or -1.
i32 MaybeEmailLine(const CharCell* cells, i32 start, i32 end);
