// Block binarization: every text block becomes 0 ink and 255 paper inside
// its own buffer. A block's buffer holds five spare rows and then the grey
// image; the result is written from the buffer start, so result row y lands
// on grey row y - 5, and a grey read of a byte already decided reads 0 or 255.
#pragma once
#include "layout/layout.h"
#include "records/card_records.h"

inline constexpr i32 kBinLineSlots = 2400;  // rows or columns a block may have
inline constexpr i32 kBinPieces = 80;       // bands, strips or cells per cut
inline constexpr i32 kBinHeadRows = 5;

// The current block, wide (W >= H) or tall; return 1.
i32 BinarizeHoriBlock(LayoutContext* ctx);
i32 BinarizeVertBlock(LayoutContext* ctx);

// 1 when the block holds light text on a dark ground.
i32 ShouldInvertHoriBlockColor(const u8* grey, i32 W, i32 H, u8* lineDiff, i32* lineMean);
i32 ShouldInvertVertBlockColor(const u8* grey, i32 W, i32 H, u8* lineDiff, i32* lineMean);

// Cutters; a failed cut reports a count of 0.
void GetHoriBlockRowNumber(BinarizeState* s, i32* count);
void GetVertBlockColNumber(BinarizeState* s, i32* count);
void GetHoriBlockColNumber(BinarizeState* s, i32* count, i32 bh);
void GetVertBlockRowNumber(BinarizeState* s, i32* count, i32 sw);

// Trimmed mean grey of the current cell, -1 for an empty cell.
i32 GetDataMean(BinarizeState* s);
// Mode 2: band statistics with per-column arrays; mode 5: cell statistics.
// 1 when accepted (histLow, histHigh, mean, contrast set), else -1.
i32 GetBlockFeature(BinarizeState* s, i32 mode);
void CalcThresh(BinarizeState* s);
void BinarizeCharArea(BinarizeState* s);
void BinarizeSmallChar(BinarizeState* s, i32 limit);
void BinarizeLargeChar(BinarizeState* s, i32 limit);
// Neighbour rule for the pixel at row, col; 1 when it decided the pixel.
i32 HasFixBinVal(BinarizeState* s);
void GetMaxMin_4(BinarizeState* s);
void GetMaxMin_5(BinarizeState* s);
void GetpDirMaxMin_4(BinarizeState* s);
void GetpDirMaxMin_5(BinarizeState* s);

// Folds sparse tails of a 256-bin histogram into their neighbours; a bin of
// at most share counts is moved on. The limits are the first bins that hold
// more (0 from the top, 255 from the bottom when none does).
i32 FoldTopTail(i32* hist, i32 share);
i32 FoldBottomTail(i32* hist, i32 share);
