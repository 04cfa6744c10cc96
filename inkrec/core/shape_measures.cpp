/*
 * Measures strokes for bulge, straightness, hooks, circular runs and self-crossing, and ranks them
 * by height. Distances come from Cross divided by the chord length, angles from Turn, which needs
 * a neighbour on both sides of its point. The min/max functions store the extents and the top and
 * bottom indexes in the stroke itself, and GetTopTwoStrokeIdx runs them first because it reads
 * topIdx. Functions that take no stroke count use the global _pcvtData, so the array passed must
 * hold at least that many strokes. A result of 0 can mean a null array as well as a plain no or
 * stroke 0.
 */
#include "core/shape_measures.h"

#include <memory>
#include <new>

#include "core/geometry.h"
#include "core/int_math.h"
#include "core/work_memory.h"

namespace {

constexpr i32 kLast = kFetPoints - 1;
// Inner angle above which a point counts as lying on a straight run.
constexpr i32 kTangentInnerAngle = 164;
// Inner angle up to which a turn counts as sharp in a circular run.
constexpr i32 kSharpInnerAngle = 149;

// Reads the points on both sides of i, so i must lie in 1..kLast - 1; the callers check their
// ranges for this.
i32 Turn(const FetStroke& f, i32 i) { return newGetThreePtAngleB(f.xy[i - 1], f.xy[i], f.xy[i + 1]); }
// A straight run gives 180. A turn of 15 either way gives 165 and passes the tangent test, a turn
// of 16 gives 164 and does not.
i32 InnerAngle(const FetStroke& f, i32 i) { return 180 - abs_i32(Turn(f, i)); }

// Mean y of the first, a middle and the last point, so one stray end does not decide the height
// alone. A smaller value is higher up.
i32 StrokeHeight(const FetStroke& f) { return (f.xy[0].y + f.xy[6].y + f.xy[11].y) / 3; }

i32 CurrentStrokeCount() {
  if (_pcvtData == nullptr) return 0;
  return _pcvtData->nStrokes > kMaxCvtStrokes ? kMaxCvtStrokes : _pcvtData->nStrokes;
}

// Cross value of p against the chord a -> b: positive above a chord drawn
// left to right. Ink coordinates may span the whole 16-bit range, so the
// products are taken in 64 bits.
i64 Cross(i32 px, i32 py, i32 ax, i32 ay, i32 bx, i32 by) {
  // For the chord (0,0) to (10,0) and p at (5,-2) this is 5 * 0 - (-2) * 10 = 20; divided by the
  // chord length 10 it is a distance of 2.
  return static_cast<i64>(px - ax) * (by - ay) - static_cast<i64>(py - ay) * (bx - ax);
}

// Finds the inner point farthest from the chord on one side: side != 0 takes positive cross
// values, 0 takes negative ones. It fails when the ends coincide or no point lies on that side,
// and then leaves the outputs untouched. Either output may be null, but not both.
template <typename Point, typename DistFn>
i32 MaxCurvePoint(const Point* pts, i32 first, i32 last, i32 side, u16* index, u16* dist, DistFn chord) {
  if (pts == nullptr || first < 0 || last < 0 || last - first < 2) return 0;
  if (index == nullptr && dist == nullptr) return 0;
  const Point& a = pts[first];
  const Point& b = pts[last];
  const i32 len = chord(a, b);
  if (len == 0) return 0;
  bool havePos = false;
  bool haveNeg = false;
  i64 maxPos = 0;
  i64 minNeg = 0;
  i32 posIdx = 0;
  i32 negIdx = 0;
  for (i32 i = first + 1; i < last; ++i) {
    const i64 c = Cross(pts[i].x, pts[i].y, a.x, a.y, b.x, b.y);
    // A point exactly on the chord counts for both sides, so a perfectly straight run still
    // succeeds, with distance 0. The strict comparison keeps the first of equal points.
    if (c >= 0 && (!havePos || c > maxPos)) {
      havePos = true;
      maxPos = c;
      posIdx = i;
    }
    if (c <= 0 && (!haveNeg || c < minNeg)) {
      haveNeg = true;
      minNeg = c;
      negIdx = i;
    }
  }
  if (side != 0) {
    if (!havePos) return 0;
    if (index != nullptr) *index = to_u16(posIdx);
    if (dist != nullptr) *dist = to_u16(static_cast<i32>(maxPos / len));
  } else {
    if (!haveNeg) return 0;
    if (index != nullptr) *index = to_u16(negIdx);
    if (dist != nullptr) *dist = to_u16(static_cast<i32>(-(minNeg / len)));
  }
  return 1;
}

// Whether the steps of one coordinate from point 1 on keep the sense of the
// whole stroke; steps back of up to tol are tolerated.
template <typename Coord>
i32 RunsOneWay(const FetStroke* f, i32 tol, Coord coord) {
  if (f == nullptr) return 0;
  i32 ref = coord(f->xy[kLast]) - coord(f->xy[0]);
  i32 reversals = 0;
  // The steps 0 to 1 and 10 to 11 are left out, so a flick at either end of the stroke does not
  // count as a reversal.
  for (i32 k = 1; k <= 9; ++k) {
    const i32 s = coord(f->xy[k + 1]) - coord(f->xy[k]);
    // When both ends share the coordinate, ref is 0 and a step in either direction counts once it
    // exceeds tol.
    if (((s > 0 && ref <= 0) || (s < 0 && ref >= 0)) && abs_i32(s) > tol) {
      ++reversals;
      ref = s;
    }
  }
  return reversals == 0 ? 1 : 0;
}

// Quadrant steps of a circular run; the wrap-arounds named are the ones that
// count in each sense.
bool Decreases(i32 a, i32 b) { return a - b == 1 || a - b == 2 || (a == 1 && b == 4) || (a == 2 && b == 4); }
// The jumps 2 to 4 and 3 to 1 satisfy both this and Decreases; the neighbouring steps must then
// settle the sense.
bool Increases(i32 a, i32 b) { return b - a == 1 || b - a == 2 || (a == 3 && b == 1) || (a == 4 && b == 1); }
bool DecreasesByOne(i32 a, i32 b) { return a - b == 1 || (a == 1 && b == 4); }
bool IncreasesByOne(i32 a, i32 b) { return b - a == 1 || (a == 4 && b == 1); }

i32 SegmentQuadrant(const BytePoint* pts, i32 i) {
  return GetQuadrantInfo(static_cast<u32>(newGetTwoPtAngleB(pts[i], pts[i + 1])));
}

// Starts inside out, so the first point added sets all four sides.
struct Box {
  i32 left = 32767;
  i32 top = 32767;
  i32 right = -32768;
  i32 bottom = -32768;
  void Add(const InkPoint& p) {
    if (p.x < left) left = p.x;
    if (p.x > right) right = p.x;
    if (p.y < top) top = p.y;
    if (p.y > bottom) bottom = p.y;
  }
  // Sides are inclusive: boxes that merely touch overlap.
  bool Overlaps(const Box& o) const { return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom; }
};

Box BoxOf(const InkPoint* pts, i32 from, i32 end) {
  Box b;
  for (i32 i = from; i < end; ++i) b.Add(pts[i]);
  return b;
}

// Cheap test on the bounding boxes of two segments. It can pass segments that do not cross, but
// rejects none that do, so the exact intersection is computed only for likely pairs.
bool SegmentsMayMeet(BytePoint a0, BytePoint a1, BytePoint b0, BytePoint b1) {
  const auto lo = [](u8 p, u8 q) { return p < q ? p : q; };
  const auto hi = [](u8 p, u8 q) { return p > q ? p : q; };
  return lo(a0.x, a1.x) <= hi(b0.x, b1.x) && lo(b0.x, b1.x) <= hi(a0.x, a1.x) && lo(a0.y, a1.y) <= hi(b0.y, b1.y) &&
         lo(b0.y, b1.y) <= hi(a0.y, a1.y);
}

// Maps ink points onto the 0..100 grid relative to the union box. A box too
// large for the grid in either direction has both axes scaled, each by its
// own factor.
struct GridMap {
  i32 left;
  i32 top;
  i32 width;
  i32 height;
  bool scaled;
  // With left 50 and width 200, x = 150 becomes 100 * 100 / 200 = 50, and From returns 50 * 200 /
  // 100 + 50 = 150. The division drops the rest: x = 151 also lands on 50, so a scaled point comes
  // back only approximately.
  BytePoint To(const InkPoint& p) const {
    if (!scaled) return {to_u8(p.x - left), to_u8(p.y - top)};
    return {to_u8(((p.x - left) * 100) / width), to_u8(((p.y - top) * 100) / height)};
  }
  InkPoint From(const BytePoint& p) const {
    if (!scaled) return {to_i16(p.x + left), to_i16(p.y + top)};
    return {to_i16((p.x * width) / 100 + left), to_i16((p.y * height) / 100 + top)};
  }
};

}  // namespace

// Works on stroke k of the array f, and the caller must keep k inside it. The four index outputs
// are optional; of several points sharing an extreme, the first is reported.
void GetMinMaxValue4OneStroke2(FetStroke* f, i32 k, u8* iMinX, u8* iMaxX, u8* iMinY, u8* iMaxY) {
  if (f == nullptr || k < 0) return;
  FetStroke& r = f[k];
  u8 minX = r.xy[0].x, maxX = r.xy[0].x, minY = r.xy[0].y, maxY = r.xy[0].y;
  u8 aMinX = 0, aMaxX = 0, aMinY = 0, aMaxY = 0;
  for (i32 i = 1; i < kFetPoints; ++i) {
    const BytePoint p = r.xy[i];
    if (p.x < minX) {
      minX = p.x;
      aMinX = to_u8(i);
    }
    if (p.x > maxX) {
      maxX = p.x;
      aMaxX = to_u8(i);
    }
    if (p.y < minY) {
      minY = p.y;
      aMinY = to_u8(i);
    }
    if (p.y > maxY) {
      maxY = p.y;
      aMaxY = to_u8(i);
    }
  }
  r.minX = minX;
  r.maxX = maxX;
  r.minY = minY;
  r.maxY = maxY;
  r.topIdx = aMinY;
  r.botIdx = aMaxY;
  if (iMinX != nullptr) *iMinX = aMinX;
  if (iMaxX != nullptr) *iMaxX = aMaxX;
  if (iMinY != nullptr) *iMinY = aMinY;
  if (iMaxY != nullptr) *iMaxY = aMaxY;
}

void GetMinMaxValue4OneStroke(FetStroke* f, i32 k) {
  GetMinMaxValue4OneStroke2(f, k, nullptr, nullptr, nullptr, nullptr);
}

void GetMinMaxValue(FetStroke* f, i32 n) {
  for (i32 k = 0; k < n; ++k) GetMinMaxValue4OneStroke(f, k);
}

i32 GetTopStrokeIdx2(const FetStroke* f, i32 n) {
  if (f == nullptr || n < 2) return 0;
  i32 best = 0;
  i32 bestHeight = StrokeHeight(f[0]);
  for (i32 k = 1; k < n; ++k) {
    const i32 h = StrokeHeight(f[k]);
    // On equal heights the later stroke wins, here and in GetBotStrokeIdx.
    if (h <= bestHeight) {
      best = k;
      bestHeight = h;
    }
  }
  return best;
}

i32 GetTopStrokeIdx(const FetStroke* f) { return GetTopStrokeIdx2(f, CurrentStrokeCount()); }

i32 GetBotStrokeIdx(const FetStroke* f) {
  const i32 n = CurrentStrokeCount();
  if (f == nullptr || n < 2) return 0;
  i32 best = 0;
  i32 bestHeight = StrokeHeight(f[0]);
  for (i32 k = 1; k < n; ++k) {
    const i32 h = StrokeHeight(f[k]);
    if (h >= bestHeight) {
      best = k;
      bestHeight = h;
    }
  }
  return best;
}

// Ranks strokes by their highest single point, not by the mean StrokeHeight uses, and on a tie
// keeps the earlier stroke. The two indexes come out in ascending order, so a is not necessarily
// the higher stroke.
i32 GetTopTwoStrokeIdx(FetStroke* f, u8* a, u8* b) {
  const i32 n = CurrentStrokeCount();
  if (f == nullptr || a == nullptr || b == nullptr || n < 1) return 0;
  GetMinMaxValue(f, n);
  const auto height = [f](i32 k) { return f[k].xy[f[k].topIdx].y; };
  i32 first = 0;
  for (i32 k = 1; k < n; ++k) {
    if (height(k) < height(first)) first = k;
  }
  i32 second = -1;
  for (i32 k = 0; k < n; ++k) {
    if (k == first) continue;
    if (second < 0 || height(k) < height(second)) second = k;
  }
  // A single stroke is both of the two.
  if (second < 0) second = first;
  *a = to_u8(first < second ? first : second);
  *b = to_u8(first < second ? second : first);
  return 1;
}

i32 zelGetMaxCurvePointB(const BytePoint* pts, i32 first, i32 last, i32 side, u16* index, u16* dist) {
  return MaxCurvePoint(pts, first, last, side, index, dist,
                       [](const BytePoint& p, const BytePoint& q) { return newGetPointDistB(p, q); });
}

i32 zelGetMaxCurvePoint(const InkPoint* pts, i32 first, i32 last, i32 side, u16* index, u16* dist) {
  return MaxCurvePoint(pts, first, last, side, index, dist,
                       [](const InkPoint& p, const InkPoint& q) { return newGetPointDist(p, q); });
}

// Farthest distance of points first..last from a chord, whichever side they lie on. The chord runs
// from A to B when both are given, otherwise between the end points of the run; a single A or B is
// ignored.
u16 GetMaxChordDist(const InkPoint* pts, i32 first, i32 last, const InkPoint* A, const InkPoint* B, u16* index) {
  const bool given = A != nullptr && B != nullptr;
  if (pts == nullptr || first < 0 || last < 0 || first > last) return 0;
  if (!given && last - first < 2) return 0;
  const InkPoint s = given ? *A : pts[first];
  const InkPoint e = given ? *B : pts[last];
  const i32 len = newGetPointDist(s, e);
  // Without a chord there is no direction to measure from, so the distance from its start to the
  // last point stands in.
  if (len == 0) {
    if (index != nullptr) *index = to_u16(last);
    return newGetPointDist(s, pts[last]);
  }
  i64 best = -1;
  // best starts at -1, so even a first point lying on the chord is taken.
  i32 bestIdx = first;
  for (i32 i = first; i <= last; ++i) {
    i64 c = Cross(pts[i].x, pts[i].y, s.x, s.y, e.x, e.y);
    if (c < 0) c = -c;
    if (c > best) {
      best = c;
      bestIdx = i;
    }
  }
  if (index != nullptr) *index = to_u16(bestIdx);
  return to_u16(static_cast<i32>(best / len));
}

// Adds the largest bulges on both sides of the end-to-end chord: 2 and 3 make 5, which is straight
// for tol 6 but not for tol 5. A side that yields no result adds nothing.
i32 zelIsStraightLine(const FetStroke* f, i32 tol) {
  if (f == nullptr) return 0;
  u16 d0 = 0;
  u16 d1 = 0;
  if (!zelGetMaxCurvePointB(f->xy, 0, kLast, 0, nullptr, &d0)) d0 = 0;
  if (!zelGetMaxCurvePointB(f->xy, 0, kLast, 1, nullptr, &d1)) d1 = 0;
  return d0 + d1 < tol ? 1 : 0;
}

// Looks at y alone, whatever x does: the result is 1 when no checked y step runs back by more than
// tol.
i32 IsStraightLineX(const FetStroke* f, i32 tol) {
  return RunsOneWay(f, tol, [](BytePoint p) { return static_cast<i32>(p.y); });
}

// The same test on x alone.
i32 IsStraightLineY(const FetStroke* f, i32 tol) {
  return RunsOneWay(f, tol, [](BytePoint p) { return static_cast<i32>(p.x); });
}

// Counts the points first..last - 1 lying on a straight run. The limits on first and last keep
// both neighbours of each point inside the stroke.
i32 GetTangentCnt(const FetStroke* f, i32 first, i32 last) {
  if (f == nullptr || first >= last || first < 1 || last > kLast) return 0;
  i32 n = 0;
  for (i32 i = first; i < last; ++i) {
    if (InnerAngle(*f, i) > kTangentInnerAngle) ++n;
  }
  return n;
}

// Counts neighbouring pairs of straight points, not the points: if 3, 4 and 5 are straight and 6
// is not, the range 3..7 gives 2.
i32 GetLinkedTangentCnt(const FetStroke* f, i32 first, i32 last) {
  if (f == nullptr || first >= last || first < 1 || last > kLast) return 0;
  i32 n = 0;
  for (i32 i = first + 1; i < last; ++i) {
    if (InnerAngle(*f, i) > kTangentInnerAngle && InnerAngle(*f, i - 1) > kTangentInnerAngle) ++n;
  }
  return n;
}

// Searches backwards from the end for the turn nearest to it that reaches threshold. Finding none
// is still a success, with index kLast meaning no hook; 0 is returned only for bad arguments.
i32 FindEndHookByAng(const FetStroke* f, i32 limit, u8* index, i32 threshold) {
  if (f == nullptr || index == nullptr || limit >= kLast) return 0;
  // Point 0 has no turn; the search stops at point 1.
  const i32 stop = limit < 1 ? 1 : limit;
  for (i32 i = kLast - 1; i >= stop; --i) {
    if (abs_i32(Turn(*f, i)) >= threshold) {
      *index = to_u8(i);
      return 1;
    }
  }
  *index = kLast;
  return 1;
}

// Mirror of FindEndHookByAng: searches forwards up to limit, and index 0 means no hook.
i32 FindStartHookByAng(const FetStroke* f, i32 limit, u8* index, i32 threshold) {
  if (f == nullptr || index == nullptr || limit > kLast - 1) return 0;
  for (i32 i = 1; i <= limit; ++i) {
    if (abs_i32(Turn(*f, i)) >= threshold) {
      *index = to_u8(i);
      return 1;
    }
  }
  *index = 0;
  return 1;
}

// Judges a run by the quadrants its segments pass through, with repeats merged, and needs at least
// three entries. mode 1 wants each change to keep one sense, mode 2 wants a single step backed by
// the majority of sharp turns, and other modes accept the quadrant count alone. On an early return
// clockwise is not written.
i32 IsCircularTrackB(const BytePoint* pts, i32 first, i32 last, u16* clockwise, u8 mode) {
  if (pts == nullptr || first < 0 || last <= first) return 0;
  i32 q[4];
  i32 nq = 0;
  q[nq++] = SegmentQuadrant(pts, first);
  i32 cw = 0;
  i32 ccw = 0;
  for (i32 i = first + 1; i < last; ++i) {
    const i32 quad = SegmentQuadrant(pts, i);
    if (quad != q[nq - 1]) {
      // A fifth entry ends the scan, so later segments affect neither the quadrants nor the turn
      // counts.
      if (nq == 4) break;
      q[nq++] = quad;
    }
    const i32 inner = 180 - abs_i32(newGetThreePtAngleB(pts[i - 1], pts[i], pts[i + 1]));
    if (inner <= kSharpInnerAngle) {
      const i16 o = zelRecClockwiseB(pts[i - 1], pts[i], pts[i + 1]);
      if (o > 0)
        ++cw;
      else if (o < 0)
        ++ccw;
    }
  }
  if (nq < 3) return 0;
  const auto set = [clockwise](u16 v) {
    if (clockwise != nullptr) *clockwise = v;
  };
  // Quadrants 2, 1, 4, 3 fall throughout, the wrap from 1 to 4 included, and report clockwise 1. A
  // rising run reports 0, but so does a failed one, so clockwise means something only when the
  // result is 1.
  if (mode == 1) {
    bool allDec = true;
    bool allInc = true;
    for (i32 k = 1; k < nq; ++k) {
      allDec = allDec && Decreases(q[k - 1], q[k]);
      allInc = allInc && Increases(q[k - 1], q[k]);
    }
    if (allDec) {
      set(1);
      return 1;
    }
    set(0);
    return allInc ? 1 : 0;
  }
  if (mode == 2) {
    bool inc = false;
    bool dec = false;
    for (i32 k = 1; k < nq; ++k) {
      inc = inc || IncreasesByOne(q[k - 1], q[k]);
      dec = dec || DecreasesByOne(q[k - 1], q[k]);
    }
    if (dec && cw > ccw) {
      set(1);
      return 1;
    }
    set(0);
    return inc && ccw > cw ? 1 : 0;
  }
  set(1);
  return 1;
}

// Splits the stroke at point k, looks for the first crossing between the two parts, and returns
// how far the loop bulges from the line joining point k to the crossing, summed over both parts.
// No crossing gives 0.
i16 GetRadiusOfSelfIntersect(const InkStroke* stroke, i32 k) {
  if (stroke == nullptr || stroke->points == nullptr || k <= 0) return 0;
  const i32 n = stroke->nPoints;
  if (n <= 3 || k >= n - 1) return 0;
  // The first part needs two points to form a segment; the check above leaves at least two for the
  // second.
  if (k == 1) k = 2;
  const InkPoint* pts = stroke->points;
  const Box boxA = BoxOf(pts, 0, k);
  const Box boxB = BoxOf(pts, k, n);
  // Parts whose boxes are apart cannot cross, which spares the allocations and the pairwise
  // search.
  if (!boxA.Overlaps(boxB)) return 0;

  Box all = boxA;
  all.Add({to_i16(boxB.left), to_i16(boxB.top)});
  all.Add({to_i16(boxB.right), to_i16(boxB.bottom)});
  // The added 1 keeps width and height above zero for the division and scaled coordinates below
  // 100.
  GridMap map{all.left, all.top, all.right + 1 - all.left, all.bottom + 1 - all.top, false};
  map.scaled = map.width > 100 || map.height > 100;

  std::unique_ptr<BytePoint[]> a(new (std::nothrow) BytePoint[k]);
  std::unique_ptr<BytePoint[]> b(new (std::nothrow) BytePoint[n - k]);
  if (!a || !b) {
    ZEL_NoMemory();
    return 0;
  }
  for (i32 i = 0; i < k; ++i) a[i] = map.To(pts[i]);
  for (i32 j = 0; j < n - k; ++j) b[j] = map.To(pts[k + j]);

  for (i32 i = 0; i + 1 < k; ++i) {
    for (i32 j = 0; j + 1 < n - k; ++j) {
      if (!SegmentsMayMeet(a[i], a[i + 1], b[j], b[j + 1])) continue;
      BytePoint hit;
      if (!zelGetIntersectPt(a[i], a[i + 1], b[j], b[j + 1], &hit)) continue;
      // The crossing is found on the grid but the depth is measured in ink units, so the hit is
      // mapped back first.
      const InkPoint x = map.From(hit);
      const i32 depth =
          GetMaxChordDist(pts, i, k, &pts[k], &x, nullptr) + GetMaxChordDist(pts, k, k + j, &pts[k], &x, nullptr);
      return to_i16(depth);
    }
  }
  return 0;
}
