// A split of a kana's ink into body and voicing mark, and the check that a
// voiced reading leading the list is borne out by the separated mark.
#pragma once
#include "core/cand_list.h"
#include "core/features.h"
#include "core/rc_context.h"
#include "core/types.h"

struct DakComb {
  RCRESULT udBody;
  RCRESULT udMark;
  u8 ucMarkIdx[2];  // stroke positions in the whole ink
  i16 nMark;        // 1 or 2; 0 for an empty record
  i16 nPosX;        // mark centre right of the body centre, percent of body size
  i16 nPosY;        // mark centre above the body centre, percent of body size
  i16 nMarkSize;    // percent of body size, at least 10
};

u32 IsDakMarkedIdx(const DakComb* rec, i32 s);

// Moves voiced and semi-voiced readings behind the plain ones when the mark
// of best does not stand clear of the body; distances stay in place.
void KanaPair_Divided_from_Whole(RCRESULT* list, CvtData* work, FetStroke* fet, RCCONTEXT* rc, const DakComb* best);
