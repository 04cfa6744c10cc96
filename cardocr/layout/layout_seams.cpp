// Stand-ins for binarization and layout until they land: no layout found.
#include "layout/layout.h"

i32 DoBinarize(LayoutContext* ctx) { return ctx->blockCount < 1 ? -6 : 1; }
i32 LayoutAnalysis(LayoutContext*, LayoutList*) { return -6; }
i32 OrganizeLine(LayoutContext*, LayoutNode*, i32) { return -6; }
void GetCardTextDir(EnginePara* pPara) { pPara->layout.textDirection = 0; }
