// Stand-in until text orientation lands: the card is taken as upright.
#include "layout/layout.h"

void GetCardTextDir(EnginePara* pPara) { pPara->layout.textDirection = 0; }
