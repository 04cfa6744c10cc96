// Kana read by the stroke-model engine: one character and a written line.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// 1 when out holds at least one kana. Distances are on the kana model's raw
// scale (0..5000).
u32 zelRecognizeKana(RCCONTEXT* rc, InkC* ink, RCRESULT* out, CvtData* work);
// Puts the small form of every entry that has one beside it: before it when
// smallFirst is set, after it otherwise. The list keeps at most 20 entries.
void zelInsertSmallKanaToCand(RCRESULT* list, u32 smallFirst);
// Offers the small forms when the ink is small against the writing area.
void zelInsertSmallKanaBySize(RCRESULT* list, InkRect* inkBox, InkRect* area, u32 sizeRate);
// Re-decides a kana-like top by where the ink lies in the writing area.
void zelPostKanaByLocation(RCCONTEXT* rc, RCRESULT* list, InkRect* inkBox, InkRect* area);
// Number of positions written into results.
i16 zelRecognizeSentenceKana(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* results, i32 maxPositions);

// Strokes by box: highest top (the last on ties), furthest right (the last on
// ties), furthest left (the first on ties); 0 with no strokes.
u32 KANAPAIR_GetMinYStroke(const CvtData* work);
u32 KANAPAIR_GetMaxXStroke(const CvtData* work);
u32 KANAPAIR_GetMinXStroke(const CvtData* work);
// ハ or ヘ of a two-stroke ink, by the gap and the heights of its strokes.
u32 pair_30cf_from_30d8(const CvtData* work);
