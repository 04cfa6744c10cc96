// The Chinese character classifier over the context's image.
#pragma once
#include "classify/char_recog_records.h"

// Four candidate codes and the confidence of the first.
void RecogChs(CharRecogContext* context, CharRecogRecord* record);
// The best code among the given class numbers (0 when nothing was read);
// leaves its confidence in the record.
u16 RecogChsList(CharRecogContext* context, CharRecogRecord* record, const u16* classes, i32 count);
