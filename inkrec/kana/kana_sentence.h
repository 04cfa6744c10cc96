// Kana line recognition: blocks of strokes, a segmentation matrix filled by
// the single-kana recogniser, and rules on how segments lie.
#pragma once
#include "core/cand_list.h"
#include "core/ink.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "core/word_lattice.h"

// Box of all points of the line ink, set by every line recognition.
extern InkRect _udWordRectBound;

BLOCK* KANA_WordBlockSegment(const RCCONTEXT* ctx, const ZelInk* ink, i32 gap, i32 size, u16* count);
MCELL* KANA_CharacterSegmentation(const RCCONTEXT* ctx, const ZelInk* ink, const CFORM* cform, i32 size);
void KANA_DistRegulation(const InkC* inkC, const CFORM* cform, i32 size, i32 first, i32 last, RCRESULT* list);
void KANA_RegByBlockLocation(MCELL* cells, const CFORM* cform, i32 size);
void KANA_RegByCompositionRule(MCELL* cells, const CFORM* cform, i32 size);
const InkRect* KANA_GetPrevBestCharRect(MCELL* cells, i32 n, i32 j);
