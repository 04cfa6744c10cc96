// Binarization, layout analysis, line organisation and text orientation as
// the stage drivers call them.
#pragma once
#include "records/card_records.h"
#include "records/progress.h"

// Block driver; -6 when there is no block or a block does not fit its
// buffer or the working arrays, else 1.
i32 DoBinarize(LayoutContext* ctx, ProgressFn progress);
// 1, or -6 when no usable layout was found or a capacity was exceeded.
i32 LayoutAnalysis(LayoutContext* ctx, LayoutList* list);
// 1, or -6 when there is no line or a block would need a 30th line.
i32 OrganizeLine(LayoutContext* ctx, LayoutNode* lines, i32 n);
// Sets textDirection: 0, 90, 180, 270, or -90.
void GetCardTextDir(EnginePara* pPara);
