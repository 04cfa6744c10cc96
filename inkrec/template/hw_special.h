// Pen commands and shapes that are read before classification: one-stroke
// gestures, command letters after a caret, and the shape classes of two
// upward bars around further strokes.
#pragma once
#include "core/types.h"
#include "template/hw_engine.h"

// One stroke's box record: extremes of its points and the index of the
// point that closes it (its pen-up or the end point).
struct HWStrokeBox {
  i16 left, top, right, bottom;
  i16 end;
};
// Where the box records lie in the stage area.
constexpr u32 HW_STROKE_BOXES_AT = 4096;
constexpr i32 HW_COMMAND_MAX_BOXES = 64;

i32 HWX_CountStrokes(const u16* ink);
i32 HWX_GetStrokeBoxes(const u16* ink, HWStrokeBox* boxes, i32 max);
void HWX_UnionBoxes(const HWStrokeBox* boxes, i32 first, i32 last, HWStrokeBox* out);
i32 HWX_BoxSide(i32 left, i32 top, i32 right, i32 bottom);
i32 HWX_IsSmallPart(const HWStrokeBox* box, i32 limit);
// xMode 1: x may not fall more than 3 below its greatest so far; 2: not
// rise more than 3 above its smallest. yMode likewise (1 rising, 2 falling).
i32 HWX_IsMonotonic(const u16* points, i32 n, i32 xMode, i32 yMode);
// A tall stroke drawn from bottom to top, with at most small hooks; the
// box's end holds the stroke's number of points.
i32 HWX_IsUpStroke(const u16* points, const HWStrokeBox* box);
i32 HWX_IsBarPair(const u16* ink, const HWStrokeBox* boxes, i32 n);
i32 HWX_ClampIndex(i32 value, i32 n);

i32 HWX_IsLeadStrokeLeft(const HWStrokeBox* boxes, i32 n);
i32 HWX_IsCaretStroke(const u16* ink, const HWStrokeBox* boxes);
i32 HWX_MapCommandLetter(const u16* codes, i32 n);
i32 HWX_DetectCommandLetter(const u16* ink, const HWXContext* context);

// Gestures of one stroke on raw coordinates: 9 tab, 32 space, 13 return,
// 8 backspace or 0. The box is the stroke's record; its end is the number
// of points.
i32 HWX_DetectGesture(const u16* ink, i32 mode, const HWStrokeBox* box, i32 strokeCount);
void HWX_StrokeExtremes(const u16* ink, i32 n, i32* minSum, i32* maxSum, i32* maxDiff, i32* minY);
i32 HWX_Hypot(i64 dx, i64 dy);
// The chord P_i - P_j lies strictly inside the cone of half-angle
// arctan(3/5) around (dx, dy).
bool HWX_InCone(const u16* points, i32 i, i32 j, i64 dx, i64 dy);
bool HWX_IsStraightRun(const u16* points, i32 n);
bool HWX_IsTabStroke(const u16* ink, const HWStrokeBox* box, i32 k);
bool HWX_IsSpaceStroke(const u16* ink, const HWStrokeBox* box, i32 k);
bool HWX_IsReturnStroke(const u16* ink, const HWStrokeBox* box, i32 k);
bool HWX_IsBackspaceStroke(const u16* ink, const HWStrokeBox* box, i32 first, i32 last, i32 w, i32 h);
