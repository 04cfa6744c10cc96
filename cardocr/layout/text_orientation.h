// Reading direction of a card, voted by the characters of its largest lines.
#pragma once
#include "records/card_records.h"

// Vote arrays are indexed by orientation in the order 0, 180, 90, 270.
inline constexpr i32 kOrientAngles[4] = {0, 180, 90, 270};

// Reads one line in all four orientations; *decided is 1 when the line set
// textDirection (or found it already set by an earlier line).
void RecogTextInLine(EnginePara* pPara, LayoutNode* line, int* decided);
void IncEngNum(i32 conf, i32 votes[4], i32 strong[4], i32 k);
void IncChsNum(i32 conf, i32 votes[4], i32 strong[4], i32 k);
int IsPossibleChineseChar(const CharCell* cell, int w, int h);
// Shapes that do not look alike when turned.
bool IsFixedOrientEngChar(u16 code);
bool IsFixedOrientChsChar(u16 code);
