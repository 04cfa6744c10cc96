// Field categorization and result clean-up as the pipeline calls them.
#pragma once
#include "records/card_records.h"

// Sorts the card's lines into ctx->resultText; -1 when there is no text.
i32 TextCategorize(LayoutContext* ctx, KeywordTable* table);
void ExaminateResultText(LayoutContext* ctx);
