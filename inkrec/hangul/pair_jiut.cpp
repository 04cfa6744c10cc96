// Two-stroke ㄲ/ㅈ and ㅅ/ㅈ: the size and place of the second stroke, the
// bend in it, and how the first piece runs.
#include "hangul/pair_measure.h"
#include "hangul/pair_rules.h"

namespace {

// Points [first, end) of stroke k; empty when the record does not hold it.
struct Span {
  // A half-open range; size 0 marks a missing stroke, and callers check for it before indexing
  // points.
  i32 first, end;
  i32 size() const { return end - first; }
};

// With starts {0, 5} and 9 points, stroke 0 is [0, 5) and stroke 1 is [5, 9). Starts out of order
// or an end past limit give the empty span.
Span StrokeOf(const u8* starts, i32 nStrokes, i32 nPoints, i32 limit, i32 k) {
  if (k < 0 || k >= nStrokes) return {0, 0};
  const i32 f = starts[k];
  const i32 e = k + 1 < nStrokes ? starts[k + 1] : nPoints;
  if (f >= e || e > limit) return {0, 0};
  return {f, e};
}

InkRect BoxOf(const BytePoint* p, Span s) {
  InkRect r{};
  PREP_GetBoundingRectangleB(p, s.first, s.end, &r);
  return r;
}

}  // namespace

u16 PAIR_DistinctGG1Jiut2(const JASOSAMPLE* t) {
  const Span a = StrokeOf(t->strokeStart, t->nStrokes, t->nPoints, kJasoMaxPoints, 0);
  const Span b = StrokeOf(t->strokeStart, t->nStrokes, t->nPoints, kJasoMaxPoints, 1);
  if (a.size() == 0 || b.size() == 0) return kConSsangGiyuk;
  // Two points make a straight stroke, which has no corner to be the second ㄱ.
  if (b.size() == 2) return Decided(kConJiut);
  const BytePoint* p = SamplePoints(t);
  const InkRect ra = BoxOf(p, a);
  const InkRect rb = BoxOf(p, b);
  // y grows downward. If the first box spans 0 to 40 both ways, the second must start below 20 and
  // be under 20 in height and width.
  if (rb.top > (ra.top + ra.bottom) / 2 && rb.bottom - rb.top < (ra.bottom - ra.top) / 2 &&
      rb.right - rb.left < (ra.right - ra.left) / 2)
    return Decided(kConJiut);
  const BytePoint* q = p + b.first;
  if (q[0].x > ra.right || b.size() != 3) return Decided(kConSsangGiyuk);
  // The second stroke has exactly three points here, so q[2] exists. Its last leg must drop at
  // least 5 and fall more than it moves right to pass for the upright of a ㄱ.
  const i32 dy = q[2].y - q[1].y;
  if (dy < 5 || q[2].x - q[1].x >= dy) return Decided(kConJiut);
  const i32 ang = PAIR_DirectionAngle(t->xy[b.first], t->xy[b.first + 1], t->xy[b.first + 2]);
  return ang >= 16 && ang <= 134 ? Decided(kConSsangGiyuk) : Decided(kConJiut);
}

// s is the index of the pair's first stroke in the prepared ink. Plain kConJiut means undecided:
// no rival is penalised, and Judge goes on to ㅅ/ㅈ.
u16 PAIR_DistinctJiut1GG2(i8 s) {
  const PREPDATA* q = _pudPdata;
  if (q == nullptr) return kConJiut;
  const Span a = StrokeOf(q->strokeStart, q->nStrokes, q->nPoints, kPrepMaxPoints, s);
  const Span b = StrokeOf(q->strokeStart, q->nStrokes, q->nPoints, kPrepMaxPoints, s + 1);
  if (a.size() == 0 || b.size() == 0) return kConJiut;
  if (b.size() == 2) return Decided(kConJiut);
  const BytePoint* p = PrepPoints(q);
  i32 minYA = p[a.first].y, maxXA = p[a.first].x, minYB = p[b.first].y, maxXB = p[b.first].x;
  for (i32 k = a.first; k < a.end; ++k) {
    minYA = p[k].y < minYA ? p[k].y : minYA;
    maxXA = p[k].x > maxXA ? p[k].x : maxXA;
  }
  for (i32 k = b.first; k < b.end; ++k) {
    minYB = p[k].y < minYB ? p[k].y : minYB;
    maxXB = p[k].x > maxXB ? p[k].x : maxXB;
  }
  // A final ㄲ may start its second stroke higher; an initial one not.
  if (s != 0 && minYA > minYB) return Decided(kConSsangGiyuk);
  // With the first stroke's top at 10 and its end at 40, h is 30 and the second must start above
  // 20.
  const i32 h = p[a.end - 1].y - minYA;
  if (minYB >= minYA + h / 3) return kConJiut;
  if ((maxXA - p[a.first].x) / 4 >= maxXB - p[b.first].x || h / 2 >= p[b.end - 1].y - minYB) return kConJiut;
  const bool middleOnly = s == 0 && b.size() == 3;
  const i32 maxAngle = middleOnly ? 104 : 134;
  for (i32 k = b.first + 1; k < b.end - 1; ++k) {
    const i32 ang = PAIR_DirectionAngle(q->xy[k - 1], q->xy[k], q->xy[k + 1]);
    if (ang >= 31 && ang <= maxAngle) {
      const i32 l1 = abs_i32(p[k].x - p[k - 1].x) + abs_i32(p[k].y - p[k - 1].y);
      const i32 l2 = abs_i32(p[k].x - p[k + 1].x) + abs_i32(p[k].y - p[k + 1].y);
      // The corner counts only between legs of similar length: with l1 at 30, a shorter l2 passes
      // from 11 to 29.
      if ((l1 > l2 && l2 > l1 / 3) || (l2 > l1 && l1 > l2 / 3)) return Decided(kConSsangGiyuk);
    }
    if (middleOnly) break;
  }
  return kConJiut;
}

u16 PAIR_DistinctSiot_Jiut(const JASOSAMPLE* t, u16 c) {
  if (t->nPoints < 3 || t->nPoints > kJasoMaxPoints) return c;
  const BytePoint* p = SamplePoints(t);
  const u8* type = t->pointType;
  if (type[0] == kPieceVertical) {
    // Two pieces of the same type are measured as one, up to point 2, which the check for three
    // points guarantees.
    const i32 k = type[1] == kPieceVertical ? 2 : 1;
    if (p[k].y - p[0].y > 8) return Decided(kConSiot);
  } else if (type[0] == kPieceHorizontal) {
    const i32 k = type[1] == kPieceHorizontal ? 2 : 1;
    if (p[k].x - p[0].x > 8) return Decided(kConJiut);
  }
  return c;
}
