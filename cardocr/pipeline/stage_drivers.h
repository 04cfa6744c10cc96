// The middle of a recognition: blocks to full resolution, work lists,
// binarization, layout and orientation, then the recognition passes and the
// card's text.
#pragma once
#include "records/card_records.h"

i32 RecogTextInCard(EnginePara* pPara, const u8* gray, ImageSizeInfo* info);
// A benchmark's look at the card's lines once the last layout is done, before
// line recognition joins, cuts or drops any; none is set in the library's own
// use. Set it before any recognition runs.
using LayoutWatcher = void (*)(const LayoutContext& ctx, void* user);
void SetLayoutWatcher(LayoutWatcher watcher, void* user);
// 1, or -6 when the text area is too small or no usable block remains.
i32 GetBlockSizeInOrigImage(LayoutContext* ctx, ImageSizeInfo* info);
// Turns the text area, the blocks and their pixels by textDirection; 1 or -6.
i32 RotateData(EnginePara* pPara, ImageSizeInfo* info);
i32 GetTextByOCR(EnginePara* pPara);
// Assembles cardText from the recognised lines; 1, or -1 when the text
// would not fit.
i32 BuildCardText(LayoutContext* ctx);
// Carves the layout lists, the character image, the word nodes and the cells
// from the work buffer right after block 0's image; false when they would
// run into the block records at the end of the buffer.
bool CarveWorkLists(EnginePara* pPara);
