// Stand-ins for line recognition until it lands: nothing can be read.
#include "linerec/linerec.h"

int SetKeyWord(KeywordTable* table)
{
    table->chsTitleNum = 0;
    table->engTitleNum = 0;
    table->engCompanyNum = 0;
    table->engLabelNum = 0;
    return 1;
}

i32 FirstRoundRecog(EnginePara*) { return -1; }
void CombineCloseLine(EnginePara*) {}
i32 SegLowConfChar(EnginePara*) { return 0; }
void CheckChnCharSegResults(EnginePara*) {}
void ReArrangeWords(LayoutContext*) {}
void CardPostRecog(EnginePara*) {}
