// English word correction against the dictionaries.
#pragma once
#include "pipeline/card_records.h"

// Writes the word of cells[start .. start + length - 1] into out (room for
// length + 2 codes), corrected where the dictionary allows; 1 when the word
// was accepted, -1 otherwise.
i32 DictSearch(TemplateCard* card, i32 start, i32 length, u16* out, CharCell* cells);
