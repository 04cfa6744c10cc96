// Kana read by the stroke-model engine: one character and a written line.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"

// 1 when out holds at least one kana.
u32 zelRecognizeKana(RCCONTEXT* rc, InkC* ink, RCRESULT* out, CvtData* work);
// Puts the small form of every entry that has one beside it: before it when
// smallFirst is set, after it otherwise. The list keeps at most 20 entries.
void zelInsertSmallKanaToCand(RCRESULT* list, u32 smallFirst);
void zelInsertSmallKanaBySize(RCRESULT* list, InkRect* inkBox, InkRect* area, u32 sizeRate);
void zelPostKanaByLocation(RCCONTEXT* rc, RCRESULT* list, InkRect* inkBox, InkRect* area);
// Number of positions written into results.
i16 zelRecognizeSentenceKana(RCCONTEXT* ctx, ZelInk* ink, RCRESULT* results, i32 maxPositions);
