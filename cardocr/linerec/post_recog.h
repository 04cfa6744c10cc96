// The post-recognition pass over every line, and its per-word repair.
#pragma once
#include "records/card_records.h"

// What the word repair and the line steps share about the line in work.
struct PostLineState {
  i32 webPos = -1;  // first cell of a web address
  i32 atPos = -1;   // the "@" of an e-mail address
  i32 capitalWords = 0;
  i32 confidentCount = 0;
  i32 upperCount = 0;
  i32 upperLine = 0;
};

// Repairs word j of the line, whose first cell is k0; start is the line's
// first cell. Sets the word's tag to k0.
void RepairWord(EnginePara* para, LayoutNode* line, i32 j, i32 k0, i32 start, PostLineState* st);
