// The fixed title, company and field-label words of the keyword table.
#pragma once
#include "records/keyword_table.h"

// Fills the table with its fixed words; 1, or -1 for a null table.
int SetKeyWord(KeywordTable* table);
