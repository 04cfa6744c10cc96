// Letter size and case analysis, and the character classes it shares.
#pragma once
#include "records/card_records.h"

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

// 0 C O P S U V W X Z and their small forms: told apart by size only.
int IsUpperLowerCombinedCase(u16 code);
int IsUpperCaseOnly(u16 code);
int IsLowerCaseOnly(u16 code);
// + : a c e m n o r s u v w x z
int IsMidRange(u16 code);
// + : a e m n r
int IsMidRangeOnly(u16 code);
// ( ) @ j
int IsFullRange(u16 code);
// g j p q y
int IsMidLower(u16 code);
// g j q y
int IsMidLowerOnly(u16 code);
// , - . : _
int IsPunc(u16 code);
// 0 to o, C P S U V W X Z to small; the capital O stays.
u16 ToLowerCase(u16 code);
