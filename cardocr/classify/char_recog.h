// Reading one character cell: its pixels are fetched from the block that
// holds it, turned as asked into the classifier's image, read, and the
// result copied back into the cell.
#pragma once
#include "records/card_records.h"

// angle is 0, 90, 180 or 270; any other leaves the cell cleared. The Latin
// readers re-bound the cell's box onto its ink afterwards.
void EngCharRecog(EnginePara* para, CharCell* cell, i32 angle);
void NumCharRecog(EnginePara* para, CharCell* cell, i32 angle);
void ChsCharRecog(EnginePara* para, CharCell* cell, i32 angle);
// Restricted to the given class numbers; the cell is not changed, the
// confidence stays in the record. 0 when nothing was read.
u16 ChsListRecog(EnginePara* para, const CharCell* cell, const u16* classes, i32 count);
// Punctuation of a small box; refTop (card rows) and refHeight describe a
// reference character of the caller's.
void symbolRecog(EnginePara* para, CharCell* cell, i32 refTop, i32 refHeight);

const u16* ChsCharList(TemplateCard* card, i32* count);
// Whether a Latin reading is too weak to trust; non-Latin codes never are.
bool HasLowConf(const CharCell* cell);
