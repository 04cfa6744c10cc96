// Stand-ins until binarization and text orientation land.
#include "layout/layout.h"

i32 DoBinarize(LayoutContext* ctx) { return ctx->blockCount < 1 ? -6 : 1; }
void GetCardTextDir(EnginePara* pPara) { pPara->layout.textDirection = 0; }
