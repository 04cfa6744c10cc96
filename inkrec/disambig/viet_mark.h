// Shape of the stroke above a Vietnamese letter: a tone mark, or the hat or
// breve of its base.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/types.h"

// Where the line of the stroke's two extremes across direction theta meets
// the chord p[0]..p[11], in percent of the chord; 0 when it cannot be said.
i32 GetCrossPosOnChord(const FetStroke* f, i32 theta);
// 2 circumflex, 3 tilde, 7 breve, 10 none.
i32 GetVietMarkShape(const FetStroke* f);
// Re-decides grave, hook above and tilde of a matched mark by its shape.
void VietTonePairwiseRecognition(const FetStroke* f, const CvtData* d, RCRESULT* tones, u16 flags);
