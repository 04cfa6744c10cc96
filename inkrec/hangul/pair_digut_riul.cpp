// One-stroke ㄷ/ㄹ in a syllable: rightward restarts after the first corner,
// and the opening angle at that corner in the ink.
#include "hangul/pair_measure.h"
#include "hangul/pair_rules.h"

// Keeps the caller's reading c when the shape test answers 0, its value for undecided.
u16 PAIR_newDistinctDigut_Riul(i8 s, u16 c) {
  const i16 r = PAIR_DistinctDigut_Riul(s);
  if (r == 1) return Decided(kConDigut);
  if (r == 2) return Decided(kConRiul);
  return c;
}

namespace {

// The first point of stroke s of the character's segmentation record at the
// place of point m; -1 when there is none.
i32 SourceInPrep(i32 s, BytePoint m) {
  const PREPDATA& r = _udPrepData;
  if (s < 0 || s >= r.nStrokes || r.nPoints > kPrepMaxPoints) return -1;
  const i32 end = s + 1 < r.nStrokes ? r.strokeStart[s + 1] : r.nPoints;
  // Matches by coordinates, so of several points at one place the first supplies the index.
  for (i32 k = r.strokeStart[s]; k < end; ++k)
    if (r.xy[k][0] == m.x && r.xy[k][1] == m.y) return r.sourceIndex[k];
  return -1;
}

}  // namespace

i16 PAIR_DistinctDigut_Riul(i8 s) {
  const PREPDATA* q = _pudPdata;
  if (q == nullptr || s < 0 || s >= q->nStrokes || q->nPoints > kPrepMaxPoints) return 0;
  const i32 base = s == 0 ? 0 : _udPrepData.nStrokes - 1;
  const i32 f = q->strokeStart[s];
  const i32 l = (s + 1 < q->nStrokes ? q->strokeStart[s + 1] : q->nPoints) - 1;
  // Needs at least three points, so that a corner can lie between the two ends.
  if (l <= f + 1) return 0;
  const BytePoint* p = PrepPoints(q);
  InkRect box{};
  PREP_GetBoundingRectangleB(p, f, l + 1, &box);
  // The corner: the point nearest the top right among the upper points.
  const auto toCorner = [&](i32 k) { return (box.right - p[k].x) + (p[k].y - box.top); };
  i32 m = f + 1;
  // The height test looks at the point before the step, so the first point below the middle is
  // still compared. k stops at l - 1, which leaves the corner a successor.
  for (i32 k = f + 1; 2 * p[k].y <= box.top + box.bottom && k + 1 < l;) {
    ++k;
    if (toCorner(k) < toCorner(m)) m = k;
  }
  const i32 restart = (p[m].x - p[f].x) / 2;
  i32 count = 0;
  // Counts single steps to the right longer than half the corner's distance from the start, taken
  // right after the corner or after a step left. With the start at x 10 and the corner at 50, a
  // step must exceed 20.
  for (i32 k = m + 1; k < l; ++k)
    if ((k == m + 1 || p[k].x < p[k - 1].x) && p[k + 1].x - p[k].x > restart) ++count;
  if (count >= 2) return 2;
  // The angle is measured in the ink, so the corner needs its ink index; a later stroke of another
  // record finds it through the matching point in _udPrepData.
  const i32 src = s == 0 || q == &_udPrepData ? q->sourceIndex[m] : SourceInPrep(base, p[m]);
  if (src < 0) return 0;
  const i16 a = PAIR_BetweenAngle(static_cast<i16>(base), static_cast<i16>(src));
  if (a == 0) return 0;
  return a > 149 ? 1 : 2;
}

i16 PAIR_BetweenAngle(i16 s, i16 p) {
  const InkC* ink = _pudNormal;
  if (ink == nullptr || s < 0 || s >= ink->nStrokes || ink->nPoints > kInkCMaxPoints) return 0;
  const i32 f = ink->strokeStart[s];
  const i32 e = s + 1 < ink->nStrokes ? ink->strokeStart[s + 1] : ink->nPoints;
  if (p <= f || p >= e || e > kInkCMaxPoints) return 0;
  const InkPoint* I = ink->points;
  const InkPoint P = I[p];
  // The near arm must reach further left than a quarter of the stroke's run up to P, capped at 10.
  const i32 lim = (P.x - I[f].x) / 4 < 10 ? (P.x - I[f].x) / 4 : 10;
  i32 a = -1;
  for (i32 k = p - 1; k > f && a < 0; --k)
    if (P.x - I[k].x > lim) a = k;
  if (a < 0) return 0;
  const InkPoint A = I[a];
  const i32 reach = abs_i32(P.y - A.y) + (P.x - A.x);
  const i32 D = reach < 12 ? reach : 12;
  i32 b = -1;
  i32 bestV = 0;
  i32 above = 0;
  i32 side = 0;
  for (i32 k = p + 1; k < e; ++k) {
    // Picks the point whose city-block distance from P is closest to D, the later one on a tie, so
    // both arms have similar reach up to 12.
    const i32 v = D - abs_i32(P.y - I[k].y) - abs_i32(P.x - I[k].x);
    if (b < 0 || abs_i32(v) <= bestV) {
      b = k;
      bestV = abs_i32(v);
    }
    side = (A.y - I[k].y) * (P.x - A.x) + (I[k].x - A.x) * (P.y - A.y);
    if (side > 2) ++above;
    if (v < 0 || I[k].y - P.y > 4) break;
  }
  if (b < 0) return 0;
  // Ink that goes on above the line from A through P answers 151, just over the caller's limit of
  // 149.
  if (side > 2 || above >= 2) return 151;
  const u16 pb[2] = {static_cast<u16>(I[b].x), static_cast<u16>(I[b].y)};
  const u16 pp[2] = {static_cast<u16>(P.x), static_cast<u16>(P.y)};
  const u16 pa[2] = {static_cast<u16>(A.x), static_cast<u16>(A.y)};
  // A straight drop after a level arm turns by about 90, a stroke doubling back by about 180.
  return PAIR_ThreePtAngle(pb, pp, pa);
}
