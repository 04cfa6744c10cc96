// Re-deciding the leading kana among look-alikes, per script, and checking
// that a separated mark has the shape of the voicing mark it was read as.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/rc_context.h"
#include "core/types.h"
#include "kana/kana_ink.h"

void BasicKanaPairwise(RCRESULT* list, const InkCInd* ink, CvtData* cvt, FetStroke* fet, RCCONTEXT* rc);
// cvt and fet describe the mark strokes only.
void KanaDakutenPairwise(RCRESULT* marks, CvtData* cvt, FetStroke* fet, RCCONTEXT* rc);

// The decision of each script's dispatch for the list's top code t with
// selector bits; 0 or t when undecided.
u32 HiraganaPairwise(const InkCInd* ink, CvtData* cvt, FetStroke* fet, i32 n, u16 t, u16 bits);
u32 KatakanaPairwise(const InkCInd* ink, CvtData* cvt, FetStroke* fet, i32 n, RCCONTEXT* rc, u16 t, u16 bits);
// Shape penalties of one script's list whose top is a look-alike template.
void KanaCrossPairwise(RCRESULT* list, const InkCInd* ink, CvtData* cvt, FetStroke* fet, RCCONTEXT* rc);

// Farthest of pts[first..last] from the line p -> q (the chord first -> last
// when either is null), either side.
u16 zelGetMaxDistB(const BytePoint* pts, i16 first, i16 last, const BytePoint* p, const BytePoint* q, u16* idx);
