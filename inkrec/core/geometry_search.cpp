// Extreme points and offsets over point runs, boxes and smoothing.
#include "core/geometry.h"
#include "core/geometry_tables.h"
#include "core/int_math.h"

namespace {

bool Steep(u32 angle) { return (angle >= 45 && angle < 135) || (angle >= 225 && angle < 315); }

// The signed offset of a point from the line of a direction through P,
// x 100; which axis depends on how steep the direction is.
struct LineOffset {
  // t must belong to the same angle, since the steepness of angle decides which axis t applies to;
  // MakeOffset sets both.
  u32 angle;
  i16 t;
  i32 operator()(BytePoint P, BytePoint Q) const { return Steep(angle) ? zelGetXDist(t, P, Q) : zelGetYDist(t, P, Q); }
  i32 operator()(InkPoint P, InkPoint Q) const {
    // These offsets are clamped to 16 bits, so ink points more than about 327 units from the line
    // on one side tie.
    return Steep(angle) ? zelGetXDist16(t, P, Q) : zelGetYDist16(t, P, Q);
  }
  u16 Perpendicular(i32 v) const { return to_u16(v / 100 * _ucCosDeg[FoldAngleTo45(angle)] / 100); }
};

LineOffset MakeOffset(u32 angle) {
  LineOffset f{angle, 0};
  GetTanOfAngle(angle, &f.t);
  return f;
}

template <class P, class Index>
i32 MaxDistSlope(const P* pts, Index first, Index last, const P* origin, u16 angle, i16 side, u16* dist, Index* index) {
  // A last of 255 is refused for 16-bit indices too. Either output may be null, but not both.
  if (!origin || !pts || last == 255 || last < first || angle >= 360 || (!dist && !index)) return 0;
  const LineOffset off = MakeOffset(angle);
  i32 v = off(*origin, pts[first]);
  Index best = first;
  for (i32 i = first + 1; i <= last; ++i) {
    const i32 w = off(*origin, pts[i]);
    // A nonzero side seeks the largest signed offset, zero the smallest, and the first of equals
    // wins. Offsets 300, 900, 900, -200 give the second point for side 1 and the fourth for side
    // 0.
    if (side != 0 ? w > v : w < v) {
      v = w;
      best = static_cast<Index>(i);
    }
  }
  if (dist) *dist = off.Perpendicular(v);
  if (index) *index = best;
  return 1;
}

template <class Better>
i32 Extreme(const BytePoint* pts, i32 first, i32 end, u16* index, i16* value, i16 start, u16 startIndex,
            Better better) {
  if (!index || !value) return 0;
  *value = start;
  *index = startIndex;
  // Only a strictly better value replaces the start, so an empty run, or one that never beats it,
  // answers start and startIndex.
  for (i32 i = first; i < end; ++i) {
    const i16 v = better(pts[i]);
    if (better.IsBetter(v, *value)) {
      *value = v;
      *index = static_cast<u16>(i);
    }
  }
  return 1;
}

template <class P>
void BoundingRectangle(const P* pts, i32 first, i32 end, InkRect* out) {
  // With right and bottom starting at 0, a run that lies wholly at negative x still reports right
  // as 0, and an empty run leaves left above right.
  out->top = 32767;
  out->left = 32767;
  out->right = 0;
  out->bottom = 0;
  for (i32 i = first; i < end; ++i) {
    const i16 x = static_cast<i16>(pts[i].x), y = static_cast<i16>(pts[i].y);
    if (x < out->left) out->left = x;
    if (x > out->right) out->right = x;
    if (y < out->top) out->top = y;
    if (y > out->bottom) out->bottom = y;
  }
}

}  // namespace

i32 GetMaxDistSlope(const BytePoint* pts, u8 first, u8 last, const BytePoint* P, u16 angle, i16 side, u16* dist,
                    u8* index) {
  return MaxDistSlope(pts, first, last, P, angle, side, dist, index);
}

i32 GetMaxDistSlope16(const InkPoint* pts, u16 first, u16 last, const InkPoint* P, u16 angle, i16 side, u16* dist,
                      u16* index) {
  return MaxDistSlope(pts, first, last, P, angle, side, dist, index);
}

// Finds the first local peak toward side, not the farthest point. Both ends serve only as
// neighbours, so at least three points are needed, and a run that keeps rising to its end answers
// 0 with the outputs untouched.
i32 GetPeakIdxSlope(const BytePoint* pts, u8 first, u8 last, const BytePoint* P, u16 angle, i16 side, u16* dist,
                    u8* index) {
  if (!P || !pts || last - first < 2 || (!dist && !index) || angle >= 360) return 0;
  const LineOffset off = MakeOffset(angle);
  const auto toward = [side](i32 from, i32 to) { return side != 0 ? to > from : to < from; };
  i32 i = first + 1;
  while (i < last) {
    const i32 cur = off(*P, pts[i]);
    // A peak must be entered by a rise, so a level or falling step moves on.
    if (!toward(off(*P, pts[i - 1]), cur)) {
      ++i;
      continue;
    }
    // Skip a plateau; pts[last] only serves as the look-ahead.
    i32 j = i;
    while (j + 1 < last && off(*P, pts[j + 1]) == cur) ++j;
    // The plateau has to fall away again to count, and its last point is reported: offsets 0, 500,
    // 500, 200 with side 1 give the third point.
    if (toward(off(*P, pts[j + 1]), cur)) {
      if (dist) *dist = off.Perpendicular(cur);
      if (index) *index = static_cast<u8>(j);
      return 1;
    }
    // Still rising: the next round starts after the plateau and compares with its last point.
    i = j + 1;
  }
  return 0;
}

namespace {
struct ByX {
  i16 operator()(BytePoint p) const { return p.x; }
};
struct ByY {
  i16 operator()(BytePoint p) const { return p.y; }
};
template <class Axis, bool kLarger>
struct Pick : Axis {
  bool IsBetter(i16 v, i16 cur) const { return kLarger ? v > cur : v < cur; }
};
}  // namespace

i32 GetMinX4ManyPtsB(const BytePoint* pts, i32 first, i32 end, u16* index, i16* value) {
  // 360 is above any byte, so any point replaces it; index 11 is left only for an empty run.
  return Extreme(pts, first, end, index, value, 360, 11, Pick<ByX, false>{});
}

i32 GetMinY4ManyPts(const BytePoint* pts, i32 first, i32 end, u16* index, i16* value) {
  return Extreme(pts, first, end, index, value, 32767, 11, Pick<ByY, false>{});
}

i32 GetMaxX4ManyPts(const BytePoint* pts, i32 first, i32 end, u16* index, i16* value) {
  // A coordinate of 0 does not beat the start, so a run of zeros answers first, as does an empty
  // one.
  return Extreme(pts, first, end, index, value, 0, static_cast<u16>(first), Pick<ByX, true>{});
}

i32 GetMaxY4ManyPts(const BytePoint* pts, i32 first, i32 end, u16* index, i16* value) {
  return Extreme(pts, first, end, index, value, 0, static_cast<u16>(first), Pick<ByY, true>{});
}

i32 GetMinAngle4ManyPtsB(const BytePoint* pts, i32 first, i32 end, u16* index, i16* value) {
  // A first of 0 is refused because the point before it is read.
  if (!index || !value || first == 0) return 0;
  *value = 360;
  *index = 11;
  for (i32 i = first; i < end; ++i) {
    const i32 turn = newGetThreePtAngleB(pts[i - 1], pts[i], pts[i + 1]);
    // Straight on gives 180 and a full reversal 0; a turn of -120 gives 60. A repeated point has
    // turn 0 and so is never taken for a sharp corner.
    const i16 inner = to_i16(180 - abs_i32(turn));
    if (inner < *value) {
      *value = inner;
      *index = static_cast<u16>(i);
    }
  }
  return 1;
}

void PREP_GetBoundingRectangle(const InkPoint* pts, i32 first, i32 end, InkRect* out) {
  BoundingRectangle(pts, first, end, out);
}

void PREP_GetBoundingRectangleB(const BytePoint* pts, i32 first, i32 end, InkRect* out) {
  BoundingRectangle(pts, first, end, out);
}

i32 zelGetFilteredPoint(const InkPoint* pts, i32 n, i32 i, InkPoint* out) {
  if (!pts || !out || n <= 0 || i < 0 || i > n - 1) return 0;
  // The window needs two neighbours on each side, so the two points at either end are copied
  // unsmoothed.
  if (i < 2 || i > n - 3) {
    *out = pts[i];
    return 1;
  }
  // The sums keep the ink's scale only if the weights add up to the divisor 49, so change them
  // together. When smoothing a whole stroke, write to another buffer: storing into pts would feed
  // smoothed points to later windows.
  i32 sx = 0, sy = 0;
  for (i32 k = 0; k < 5; ++k) {
    sx += _nFilterWeight[k] * pts[i - 2 + k].x;
    sy += _nFilterWeight[k] * pts[i - 2 + k].y;
  }
  out->x = to_i16(sx / 49);
  out->y = to_i16(sy / 49);
  return 1;
}

void newCopyPoint(const InkPoint* src, InkPoint* dst) { *dst = *src; }
