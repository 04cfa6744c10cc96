// What the path search and the baseline pass ask of the kana tables. Until
// those land, the definitions in word_seams.cpp stand in; they are weak, so
// the real ones replace them without a change here.
#pragma once
#include "core/types.h"

struct WORDPATH;

// rec is {plain, small, sizePct, posPct}; 1 when rec[0] has a small form,
// and then the whole row is copied into rec.
i32 GetSmallKanaInfo(u16* rec);
// The small-kana fix of the best path, paths[0].
void KANA_ConvBasic2Small(WORDPATH* paths);
