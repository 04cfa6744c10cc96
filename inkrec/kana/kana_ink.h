// Stroke subsets of one character's ink, and the engine stroke buffer built
// from such a subset, for reading a kana's body and its voicing mark apart.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/ink.h"
#include "core/types.h"

struct InkCIndStroke {
  const InkPoint* pPoint;
  u16 nPoint;
};

// Strokes of one InkC in writing order; a copy with some strokes removed
// describes a subset of the same ink without copying points.
struct InkCInd {
  InkCIndStroke stroke[kMaxCvtStrokes];
  const InkC* pInkC;
  i16 nStroke;
};

// Strokes past the sixth, and strokes whose range lies outside the points,
// are not indexed (the latter as empty strokes).
void InitInkCInd(InkCInd* index, const InkC* ink);
void RemoveInkCInd(InkCInd* index, i32 s);
// Fills work from the indexed strokes, without resampling; 0 for more than
// six strokes or an ink of more than 498 points.
u32 KANA_InitStrokeInfo(const InkCInd* index, CvtData* work);
void KANA_InitResult(RCRESULT* list);
void UnionStrokeRect(InkRect* rect, const CvtStroke* stroke);
// The global box of work as a candidate box.
InkRect KANA_GlobalRect(const CvtData* work);
