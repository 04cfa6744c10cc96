// Letter size and case analysis.
#pragma once
#include "records/card_records.h"
#include "records/char_classes.h"

// Height classes of a line and of a word, smallest first.
struct SizeClasses {
  i32 lineClassCount;
  i32 lineSize[3];
  i32 wordClassCount;
  i32 wordSize[3];
  i32 tolerance;  // the word's class spacing
};

// Settles the case of size-only letters and promotes candidates whose size
// fits their class better, over all lines of the card.
void BaseLineAnalysis(LayoutContext* ctx);

void GetNumSizeInLine(LayoutContext* ctx, LayoutNode* line, SizeClasses* sc);
void GetNumSizeInWord(LayoutContext* ctx, LayoutNode* word, SizeClasses* sc);
void ProcessOneSize(LayoutContext* ctx, LayoutNode* word, SizeClasses* sc);
void ProcessTwoSize(LayoutContext* ctx, LayoutNode* word, SizeClasses* sc);
void ProcessThreeSize(LayoutContext* ctx, LayoutNode* word, SizeClasses* sc);
// 1 when the word's tall cells look like small letters set beside a few
// ascenders, brackets or an at sign.
int MidSizeSmallerInWord(LayoutContext* ctx, int first, int count, SizeClasses* sc);
// Moves candidate j to the front; returns the old first code.
u16 ChangeCharOrder(LayoutContext* ctx, int cell, int j);
int AllNumeric(LayoutContext* ctx, LayoutNode* word);
int IsCharacterOfRationalHeight(LayoutContext* ctx, int cell);
