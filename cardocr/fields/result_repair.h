// The last repairs of the result lines, after field categorization.
#pragma once
#include "records/card_records.h"

// 1 when the card reads as English: more than two name, title, company,
// address or other lines, and fewer than two of them holding a unit above
// 3000.
int IsEnglishCard(const ResultText* result);
void ExaminateCompanyAndNameItem(ResultText* result);

// Removes line index, moving the later lines up one place.
void RemoveResultLine(ResultText* result, i32 index);
