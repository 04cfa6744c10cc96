// Stand-ins for layout analysis until it lands: no layout found.
#include "layout/layout.h"

i32 LayoutAnalysis(LayoutContext*, LayoutList*) { return -6; }
i32 OrganizeLine(LayoutContext*, LayoutNode*, i32) { return -6; }
void GetCardTextDir(EnginePara* pPara) { pPara->layout.textDirection = 0; }
