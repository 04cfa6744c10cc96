// Shape measures over one feature stroke or a run of points: extremes and
// stroke order, bow off the chord, straightness, turns and hooks, circular
// runs and self-crossing loops. The shape rules compare their integer results
// with fixed thresholds, so the rounding of each one is part of its contract.
#pragma once
#include "core/features.h"
#include "core/ink.h"
#include "core/types.h"

// A run of ink points: one stroke, or part of one.
struct InkStroke {
  const InkPoint* points;
  i32 nPoints;
};

// Extremes. Fill minX..maxY, topIdx (first smallest y) and botIdx (first
// largest y) of the records.
void GetMinMaxValue(FetStroke* f, i32 n);
void GetMinMaxValue4OneStroke(FetStroke* f, i32 k);
// As above; also the first index of the smallest x, largest x, smallest y
// and largest y (any output may be null).
void GetMinMaxValue4OneStroke2(FetStroke* f, i32 k, u8* iMinX, u8* iMaxX, u8* iMinY, u8* iMaxY);

// Stroke order by the mean y of points 0, 6 and 11; a later stroke wins ties.
i32 GetTopStrokeIdx2(const FetStroke* f, i32 n);
// Over the strokes of the current engine stroke buffer.
i32 GetTopStrokeIdx(const FetStroke* f);
i32 GetBotStrokeIdx(const FetStroke* f);
// The two highest strokes by their top point, a < b. 0 when there is none.
i32 GetTopTwoStrokeIdx(FetStroke* f, u8* a, u8* b);

// Deepest point of pts[first+1 .. last-1] off the chord first -> last on one
// side (side 1: above a chord drawn left to right).
i32 zelGetMaxCurvePointB(const BytePoint* pts, i32 first, i32 last, i32 side, u16* index, u16* dist);
i32 zelGetMaxCurvePoint(const InkPoint* pts, i32 first, i32 last, i32 side, u16* index, u16* dist);
// Largest distance of pts[first .. last] from the line A -> B, or from the
// chord first -> last when A or B is null.
u16 GetMaxChordDist(const InkPoint* pts, i32 first, i32 last, const InkPoint* A, const InkPoint* B, u16* index);

i32 zelIsStraightLine(const FetStroke* f, i32 tol);
// y (X) or x (Y) runs one way, steps against it up to tol tolerated.
i32 IsStraightLineX(const FetStroke* f, i32 tol);
i32 IsStraightLineY(const FetStroke* f, i32 tol);

// Points with an inner angle above 164 degrees; first >= 1.
i32 GetTangentCnt(const FetStroke* f, i32 first, i32 last);
i32 GetLinkedTangentCnt(const FetStroke* f, i32 first, i32 last);
// First point from the end (from the start) turning by threshold or more;
// 11 (0) when none.
i32 FindEndHookByAng(const FetStroke* f, i32 limit, u8* index, i32 threshold);
i32 FindStartHookByAng(const FetStroke* f, i32 limit, u8* index, i32 threshold);

// Whether pts[first .. last] winds around like a circle; mode 1 by the
// quadrant order alone, mode 2 also by the sharp turns.
i32 IsCircularTrackB(const BytePoint* pts, i32 first, i32 last, u16* clockwise, u8 mode);
// Depth of the loop that points 0..k-1 close with points k..n-1; 0 when the
// two runs do not cross.
i16 GetRadiusOfSelfIntersect(const InkStroke* stroke, i32 k);
