/*
 * Measures turns and loops on a stroke's raw ink at places chosen from its 12 feature points. Src
 * maps a feature point to its ink index, InkOf and Sm fetch the ink there, and the apex and bulge
 * helpers combine them into a point triple, which the turn test then judges by its rotation. The
 * curl search needs no features and walks bare ink points. Failed lookups come back as -1, null or
 * false.
 */
#include "kana/kana_ink_measure.h"

#include "core/geometry.h"
#include "core/shape_measures.h"
#include "kana/kana_measure.h"

namespace kana {

i32 Src(const CvtData* cvt, i32 k, i32 i) {
  if (cvt == nullptr || k < 0 || k >= cvt->nStrokes || i < 0 || i >= kFetPoints) return -1;
  return cvt->strokes[k].srcIndex[i];
}

const InkPoint* InkOf(const InkCInd* ink, i32 k, i32* n) {
  *n = 0;
  if (ink == nullptr || k < 0 || k >= ink->nStroke || ink->stroke[k].pPoint == nullptr) return nullptr;
  *n = ink->stroke[k].nPoint;
  return ink->stroke[k].pPoint;
}

bool Sm(const InkCInd* ink, i32 k, i32 j, InkPoint* out) {
  i32 n = 0;
  const InkPoint* pts = InkOf(ink, k, &n);
  return pts != nullptr && zelGetFilteredPoint(pts, n, j, out) != 0;
}

// The run is passed on as a stroke of its own, so the split m is rebased to its start i.
i32 Loop(const InkCInd* ink, i32 k, i32 i, i32 j, i32 m) {
  i32 n = 0;
  const InkPoint* pts = InkOf(ink, k, &n);
  if (pts == nullptr || i < 0 || j >= n || i > j || m < i || m > j) return 0;
  const InkStroke run{pts + i, j - i + 1};
  return GetRadiusOfSelfIntersect(&run, m - i);
}

bool ApexPoints(const InkCInd* ink, const CvtData* cvt, i32 k, i32 apex, bool third, InkPoint* A, InkPoint* B,
                InkPoint* C) {
  if (apex < 1 || apex > 10) return false;
  const i32 m = Src(cvt, k, apex);
  // With apex ink 30 and neighbour ink 18, third gives (30 + 36) / 3 = 22 and the other case 24,
  // so third reaches farther from the apex.
  i32 q1 = third ? (m + 2 * Src(cvt, k, apex - 1)) / 3 : (Src(cvt, k, apex - 1) + m) / 2;
  i32 q2 = third ? (m + 2 * Src(cvt, k, apex + 1)) / 3 : (Src(cvt, k, apex + 1) + m) / 2;
  // Close feature points can share ink; stepping one point off keeps the three indexes different.
  if (q1 == m) q1 = m - 1;
  if (q2 == m) q2 = m + 1;
  i32 n = 0;
  InkOf(ink, k, &n);
  if (q2 >= n) return false;
  return Sm(ink, k, q1, A) && Sm(ink, k, m, B) && Sm(ink, k, q2, C);
}

}  // namespace kana

using namespace kana;

bool kana::BulgePoints(const InkCInd* ink, const FetStroke* fet, const CvtData* cvt, i32 k, InkPoint* A, InkPoint* B,
                       InkPoint* C) {
  if (fet == nullptr || cvt == nullptr || k < 0 || k >= cvt->nStrokes) return false;
  const Bulge c = R(fet[k], 2, 11);
  if (!c.found) return false;
  const i32 m = Src(cvt, k, c.idx);
  i32 p = Src(cvt, k, c.idx - 1), q = Src(cvt, k, c.idx + 1);
  if (p == m) p = m - 1;
  if (q == m) q = m + 1;
  i32 n = 0;
  InkOf(ink, k, &n);
  if (p < 0 || q > n - 1) return false;
  return Sm(ink, k, p, A) && Sm(ink, k, m, B) && Sm(ink, k, q, C);
}

u32 KANAPAIR_GetBulgeTurn(const InkCInd* ink, const FetStroke* fet, const CvtData* cvt, i32 k) {
  InkPoint A, B, C;
  if (!BulgePoints(ink, fet, cvt, k, &A, &B, &C)) return 0;
  // y grows downwards, so ink that keeps descending through the apex counts as running on,
  // whatever its rotation.
  if (A.y < B.y && B.y < C.y) return 2;
  const i32 o = zelRecClockwise(A, B, C);
  return o < 0 ? 2 : (o > 0 ? 1 : 0);
}

u32 KANAPAIR_FindCurlTurn(const InkPoint* pts, i32 n, i32 i0, i32 i1, i32 t, i32 mode) {
  if (pts == nullptr || i0 < 0 || i1 >= n || i0 + 2 > i1 - 2) return 0;
  auto coord = [&](i32 i) { return mode == 1 ? pts[i].y : pts[i].x; };
  for (i32 k = i0 + 2; k <= i1 - 2; ++k) {
    if (mode == 1 ? !(coord(k - 1) < coord(k)) : !(coord(k - 1) > coord(k))) continue;
    // A flat extreme is skipped to its end, so the turn back is judged on the next point that
    // differs.
    i32 j = k + 1;
    while (j <= i1 && coord(j) == coord(k)) ++j;
    if (j > i1) return 0;
    if (mode == 1 ? !(coord(j) < coord(k)) : !(coord(j) > coord(k))) continue;
    const i32 d1 = newGetPointDist(pts[i0], pts[k]);
    u16 idx = 0, bulge = 0;
    if (d1 > 0) {
      if (!zelGetMaxCurvePoint(pts, 0, k, 1, &idx, &bulge)) continue;
      if (bulge > 5 && 100 * bulge < t * d1) continue;
    }
    const i32 d2 = newGetPointDist(pts[k], pts[i1]);
    if (d2 <= 0) continue;
    if (!zelGetMaxCurvePoint(pts, k, i1, 1, &idx, &bulge)) continue;
    // For t = 20 and d2 = 50 a bulge of 10 is enough; one of 5 or less fails however short the
    // chord.
    if (bulge > 5 && 100 * bulge >= t * d2) return 1;
  }
  return 0;
}
