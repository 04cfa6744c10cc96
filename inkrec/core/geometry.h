// Integer stroke geometry: directions through tangent tables, lengths through
// cosine tables, offsets from lines, crossings and extreme points. The exact
// rounding of each operation matters: shape rules compare the results with
// fixed thresholds.
//
// Directions are degrees counter-clockwise with y taken upward (0..359, the
// 5-degree quantiser can answer 360). Turns are -180..180, positive for a
// counter-clockwise turn on the screen. Functions without suffix or with 16
// take ink points, those with B byte points on the 0..100 grid.
#pragma once
#include "core/ink.h"
#include "core/types.h"

// Angles.
i32 newGetTanAng(i32 t);
i32 newGetTwoPtAngle(InkPoint p0, InkPoint p1);
i32 newGetTwoPtAngleB(BytePoint p0, BytePoint p1);
u16 GetTwoPtAnglePreciseB(BytePoint p0, BytePoint p1);
i16 newGetThreePtAngle(InkPoint a, InkPoint b, InkPoint c);
i16 newGetThreePtAngleB(BytePoint a, BytePoint b, BytePoint c);
i32 GetQuadrantInfo(u32 angle);
u32 FoldAngleTo45(u32 angle);
i32 GetTanOfAngle(u32 angle, i16* out);
u32 GetAngleOfTan(u32 t);

// Distances and offsets.
u16 newGetPointDist(InkPoint p0, InkPoint p1);
u16 newGetPointDistB(BytePoint p0, BytePoint p1);
u32 zelSqrtl(u32 x);
i16 zelGetXDist(i32 t, BytePoint P, BytePoint Q);
i16 zelGetYDist(i32 t, BytePoint P, BytePoint Q);
i16 zelGetXDist16(i32 t, InkPoint P, InkPoint Q);
i16 zelGetYDist16(i32 t, InkPoint P, InkPoint Q);
i16 GetPtLineDist(u32 angle, const BytePoint* P, const BytePoint* Q);
i16 zelGetXDistSlope(InkPoint a, InkPoint b);

// Orientation, crossing and intersection.
i16 zelRecClockwise(InkPoint a, InkPoint b, InkPoint c);
i16 zelRecClockwiseB(BytePoint a, BytePoint b, BytePoint c);
i32 zelIsInSection(BytePoint a, BytePoint b, BytePoint p);
i32 zelIsCrossing(BytePoint a, BytePoint b, BytePoint c, BytePoint d);
i32 zelGetIntersectPt(BytePoint p0, BytePoint p1, BytePoint q0, BytePoint q1, BytePoint* out);
// s is normalised in place.
i32 zelRectInRect(const InkRect* r, InkRect* s);

// Searches over point runs; last is inclusive, end exclusive.
i32 GetMaxDistSlope(const BytePoint* pts, u8 first, u8 last, const BytePoint* P, u16 angle, i16 side, u16* dist,
                    u8* index);
i32 GetMaxDistSlope16(const InkPoint* pts, u16 first, u16 last, const InkPoint* P, u16 angle, i16 side, u16* dist,
                      u16* index);
i32 GetPeakIdxSlope(const BytePoint* pts, u8 first, u8 last, const BytePoint* P, u16 angle, i16 side, u16* dist,
                    u8* index);
i32 GetMinX4ManyPtsB(const BytePoint* pts, i32 first, i32 end, u16* index, i16* value);
i32 GetMinY4ManyPts(const BytePoint* pts, i32 first, i32 end, u16* index, i16* value);
i32 GetMaxX4ManyPts(const BytePoint* pts, i32 first, i32 end, u16* index, i16* value);
i32 GetMaxY4ManyPts(const BytePoint* pts, i32 first, i32 end, u16* index, i16* value);
// Reads pts[first - 1] .. pts[end].
i32 GetMinAngle4ManyPtsB(const BytePoint* pts, i32 first, i32 end, u16* index, i16* value);

// Boxes, smoothing, copying. Right and bottom start at 0, not at -32768.
void PREP_GetBoundingRectangle(const InkPoint* pts, i32 first, i32 end, InkRect* out);
void PREP_GetBoundingRectangleB(const BytePoint* pts, i32 first, i32 end, InkRect* out);
i32 zelGetFilteredPoint(const InkPoint* pts, i32 n, i32 i, InkPoint* out);
void newCopyPoint(const InkPoint* src, InkPoint* dst);
