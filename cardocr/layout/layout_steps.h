// The steps of layout analysis below the driver: noise removal and region
// cutting, the row and column scans, italic correction and line separation,
// word grouping, line division and line organisation.
#pragma once
#include "records/card_records.h"

inline constexpr i32 kMaxLineBoxes = 79;    // candidate boxes a line may hold
inline constexpr i32 kMaxLineNode = 99;     // line nodes are numbered below this
inline constexpr i32 kMaxWordNodes = 180;   // word nodes a card may use
inline constexpr i32 kMaxBoxEntries = 998;  // boxList entries the scans fill

// Regions.
void DeleteNoisePoint(u8* pixels, i32 stride, i32 height, BoundBox* box);
void BoundAllBlocks(LayoutContext* ctx, LayoutList* list);
i32 BoundCardROI(LayoutContext* ctx, LayoutList* list);

// Row and column scans.
i32 GetBlockLineNum(LayoutContext* ctx, BoundBox* box);
i32 SegmentRowsInEachSeg(LayoutContext* ctx, BoundBox* box);
i32 SegmentColsInEachSeg(LayoutContext* ctx, BoundBox* box);
i32 VertScan(LayoutContext* ctx, LayoutList* list, i32 index);
i32 HoriScan(LayoutContext* ctx, LayoutList* list, i32 index);

// Italic correction and line separation.
i32 AnalyzeLineItalic(LayoutContext* ctx, BoundBox* box);
i32 AdjustLineItalic(LayoutContext* ctx, BoundBox* box, i32 divisor, i32* referenceRow);
i32 SeparateDoubleLine(LayoutContext* ctx, LayoutList* list, i32 region);
i32 MaybeChnNameLine(LayoutList* list);
i32 Is2ConsistentChar(i32 w1, i32 h1, i32 top1, i32 bottom1, i32 w2, i32 h2, i32 top2, i32 bottom2);
void BreakAdhereLine(LayoutList* list);

// Word grouping.
i32 GetWordInLine(LayoutList* list, i32 first, i32 end);
i32 ArrangeWords(LayoutList* list, i32 n);
i32 SegmentOrCombineCharacter(BoundBox* boxes, i32* n);
i32 HasLowConf1(u32 conf, u32 code);

// Line division.
void SeparateAdhereLine(LayoutList* list, BoundBox textArea);
i32 BreakTextLineOfTITLEandNAME(LayoutList* list);

// SeparateAdhereLine with its result: -6 when a division needed a line node
// numbered 99 or more (the layout then fails), else 1.
i32 DivideAdhereLine(LayoutList* list, BoundBox textArea);

// Line organisation.
i32 CombineLines(LayoutNode* lines, i32* n);
i32 CombineBlocks(LayoutContext* ctx, i32 a, i32 b);
i32 AddLineToBlock(TextBlock* block, LayoutNode* line, i32 width, i32 height);
// spareEnd bounds the free line nodes the cut line may take.
i32 BreakOneLine(TextBlock* block, i32 height, LayoutNode** spare, const LayoutNode* spareEnd);
i32 BreakBlockInHoriDir(LayoutContext* ctx, i32 block);
i32 BreakBlockInOtherDir(LayoutContext* ctx, LayoutNode** spare, const LayoutNode* spareEnd);
i32 BreakBlock(LayoutContext* ctx);
