// First line types from English field labels ("Tel", "Fax", "E-mail", ...),
// with the label's characters repaired, and the number-line tests.
#pragma once
#include "records/card_records.h"

// Lines tagged as a telephone, fax or mobile number or a postcode; the
// second test lets e-mail and web lines in too.
inline bool NumberTag(i32 tag) { return (tag >= FIELD_TELEPHONE && tag <= FIELD_MOBILE) || tag == FIELD_POSTCODE; }
inline bool NumberOrAddressTag(i32 tag) {
  return (tag >= FIELD_TELEPHONE && tag <= FIELD_WEB) || tag == FIELD_POSTCODE;
}

// 1 when cells[from .. to - 1] read as a telephone-like number, else 0.
// The range is clipped to the card's kMaxCells cells.
i32 IsNumLine(const CharCell* cells, i32 from, i32 to);
// The same with "i", "I", "D", "B", "S", "g" and "l" taken for digits.
i32 PossibleNumLine(const CharCell* cells, i32 from, i32 to);

// 1 when the line whose first cell is first (its first word count cells
// long) starts with a field label.
i32 FirstWordIsKeyWord(LayoutContext* ctx, const KeywordTable* table, i32 first, i32 count);

// Types the line of cells start .. end - 1 from the label in cells
// start .. split - 1 and rewrites the label; leaves it alone otherwise.
void GetLineTypeBasedOnKeyWord(LayoutContext* ctx, const KeywordTable* table, LayoutNode* line, i32 start, i32 end,
                               i32 split);

// Finds the label of line lineIndex, types the line from it and turns the
// label's end into a colon. firstRound is 1 in the first recognition pass.
void ProcessByColon(LayoutContext* ctx, const KeywordTable* table, LayoutNode* line, i32 lineIndex, i32 firstRound);
