// Stand-ins for field categorization until it lands: no card text to sort.
#include "fields/fields.h"

i32 TextCategorize(LayoutContext*, KeywordTable*) { return -1; }
void ExaminateResultText(LayoutContext*) {}
