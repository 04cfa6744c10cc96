// Whole result lines of a ResultText: copies, moves, comparisons and sorts.
// Every operation does nothing (or gives 0) for a null record, a record
// without lines or an index outside its range.
#pragma once
#include <initializer_list>

#include "records/card_records.h"

inline constexpr i32 kResultSlots = KRD_RESULT_LINES;
inline constexpr i32 kLineUnits = KRD_RESULT_LINE_UNITS;
// A line keeps at most this many units so that its 0 stays in the row.
inline constexpr i32 kMaxLineChars = KRD_RESULT_LINE_UNITS - 1;
// The finders append while lineNum is at most this.
inline constexpr i32 kLastFinderSlot = 30;
// Slot 31 never holds a result line: it is the temporary of exchanges.
inline constexpr i32 kScratchSlot = 31;

void CopyResultTextLine(ResultText* r, i32 source, i32 destination);
void SwapResultTextLine(ResultText* r, i32 a, i32 b, i32 scratch);
void DeleteResultTextLine(ResultText* r, i32 index);
i32 IsSameResultTextLine(const ResultText* r, i32 a, i32 b);
i32 IsEmptyResultTextLine(const ResultText* r, i32 index);
// Names first, then mobile ahead of the other numbers, then rising types.
void SortResultTextLineByType(ResultText* r);
// Top of the caller's picture first, then left to right.
void SortResultTextLineByPosition(ResultText* r);
void DeleteSpaceAtBGNandENDofLine(ResultText* r);

// Writes the alternative types of a line: their count, then the codes.
void SetAltTypes(ResultText* r, i32 slot, std::initializer_list<i32> types);
