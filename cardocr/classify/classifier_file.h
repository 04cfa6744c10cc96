// Reading ClassifierCard.dat into the TemplateCard.
#pragma once
#include "records/krd_types.h"
#include "records/template_card.h"

// Maps the classifier file into the card; 1, or -1 when the file is refused.
i32 GetTempCard(TemplateCard* card, const u8* data, i32 size);
// The tables the engine computes rather than reads: scaling steps, bit
// masks and the square roots of the direction counts.
void FillComputedTables(TemplateCard* card);
