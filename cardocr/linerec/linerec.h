// Line recognition and post-recognition as the stage drivers call them.
#pragma once
#include "records/card_records.h"
#include "records/progress.h"

// -1 when the card cannot be read.
i32 FirstRoundRecog(EnginePara* pPara, ProgressFn progress);
void CombineCloseLine(EnginePara* pPara);
// 780 when it stopped at the cell limit.
i32 SegLowConfChar(EnginePara* pPara);
void CheckChnCharSegResults(EnginePara* pPara);
void ReArrangeWords(LayoutContext* ctx);
void CardPostRecog(EnginePara* pPara);
