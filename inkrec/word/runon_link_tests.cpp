/*
 * Judges from stroke geometry whether the strokes of a segment belong to one character, and calls
 * RUNON_Confirm when they do. The regulation functions weigh the code and distance in
 * _udSegCand[0] against how strokes overlap or meet, with shape checks to help for K and k. Boxes
 * come from _pcvtData, points from the InkC and shape points from _pFet, so all of these must
 * describe the same segment as the candidates.
 */
#include "word/runon_link_tests.h"

#include "core/features.h"
#include "core/geometry.h"
#include "halcyon/int_math.h"
#include "word/runon_lattice.h"
#include "word/runon_rules.h"

namespace {

i32 TopDist() { return _udSegCand[0].distance; }

// Overlap of the x ranges of strokes a and b of the stroke buffer.
i32 StrokeOverlap(i32 a, i32 b) {
  const CvtBox& p = _pcvtData->strokes[a].box;
  const CvtBox& q = _pcvtData->strokes[b].box;
  return RUNON_GetOverlapRate(p.minX, p.maxX, q.minX, q.maxX);
}

// Overlap rate that must be exceeded, not just reached: a 't' with a distance below 880 confirms
// at 34 but not at 33.
i32 OverlapThreshold(u16 c) {
  switch (c) {
    case 't': return 33;
    case 'y':
    case 'K':
    case 'k': return 75;
    case 'Q': return 25;
    case 'J':
    case 'i':
    case 'j': return 40;
    case 0xAB:
    case 0xBB: return 20;
    default: return 50;
  }
}

i32 StrokeMinX(const InkC* ink, i32 s) {
  i32 v = 32767;
  for (i32 i = ink->strokeStart[s]; i < ink->strokeStart[s + 1]; ++i) v = ink->points[i].x < v ? ink->points[i].x : v;
  return v;
}

i32 StrokeMaxX(const InkC* ink, i32 s) {
  i32 v = -32768;
  for (i32 i = ink->strokeStart[s]; i < ink->strokeStart[s + 1]; ++i) v = Max(ink->points[i].x, v);
  return v;
}

bool Usable(i32 n) { return _pcvtData != nullptr && n >= 2 && n <= kMaxCvtStrokes && _pcvtData->nStrokes >= n; }

}  // namespace

void RUNON_OverlapedCharRegulation(i32 n) {
  if (!Usable(n)) return;
  i32 o = StrokeOverlap(n - 2, n - 1);
  const u16 c = _udSegCand[0].code;
  const i32 t = OverlapThreshold(c);
  if ((c == 'K' || c == 'k') && n == 3) {
    if (TopDist() < 1024 && RUNON_Confirm_3stk_k()) {
      RUNON_Confirm();
    } else if (TopDist() < 880 && o > 75) {
      RUNON_Confirm();
    }
  } else if (TopDist() < 880 && o > t) {
    RUNON_Confirm();
  }
  // These rules run even when a test above has confirmed, and TopDist() is read afresh, so they
  // see the distance as it stands by then.
  switch (c) {
    case 0xA4:
      if (o > 80 && TopDist() < 2048) RUNON_Confirm();
      break;
    case 0xAE:
      if (o == 100 || (o > 80 && TopDist() < 1536)) RUNON_Confirm();
      break;
    case '%':
      if (n >= 3) o = Max(o, Max(StrokeOverlap(n - 3, n - 2), StrokeOverlap(n - 3, n - 1)));
      if ((TopDist() < 1536 && o > 90) || TopDist() < 880) RUNON_Confirm();
      break;
    case 't':
    case 'g':
      if (o > 90 && TopDist() < 1024) RUNON_Confirm();
      break;
    case '4':
      if (TopDist() < 1280 && o > t) RUNON_Confirm();
      break;
    case '5':
      // With t at 50 the first test needs an overlap above 40; one above 85 stretches the distance
      // limit to 1792.
      if ((5 * o > 4 * t && TopDist() < 1280) || (o > 85 && TopDist() < 1792)) RUNON_Confirm();
      break;
    case '8':
      if (o > 85) RUNON_Confirm();
      break;
    default: break;
  }
}

void RUNON_EndLinkedCharRegulation(const InkC* inkc, i32 n) {
  if (n < 2 || inkc->nStrokes < n) return;
  const u16 c = _udSegCand[0].code;
  if ((c == 'K' || c == 'k') && n == 2 && RUNON_Confirm2Stk_k()) RUNON_Confirm();
  // The last stroke starts where the one before it reaches.
  const i32 d = StrokeMinX(inkc, n - 1) - StrokeMaxX(inkc, n - 2);
  // A gap of up to 5 still counts as touching: a stroke reaching x 100 and a last one starting at
  // 104 give d = 4.
  if (TopDist() < 848 && d <= 5) RUNON_Confirm();
}

void RUNON_SideLinkedCharRegulation(const InkC* inkc, i32 n) {
  if (n != 3 || inkc->nStrokes < 3 || TopDist() >= 848) return;
  const i32 s1 = 1;
  const i32 s2 = 2;
  const InkPoint* p = inkc->points;
  const bool firstLeft = p[inkc->strokeStart[s1]].x <= p[inkc->strokeStart[s2]].x;
  const i32 L = firstLeft ? s1 : s2;
  const i32 R = firstLeft ? s2 : s1;
  const i32 lFirst = inkc->strokeStart[L];
  const i32 lLast = inkc->strokeStart[L + 1] - 1;
  const i32 rFirst = inkc->strokeStart[R];
  const i32 rLast = inkc->strokeStart[R + 1] - 1;
  InkPoint meet = p[0];
  for (i32 i = rFirst; i <= rLast; ++i) {
    const i32 dy = p[i].y - p[lLast].y;
    if (dy >= -9 && dy <= 9) {
      meet = p[i];
      break;
    }
  }
  const i32 dx = p[lLast].x - meet.x;
  i32 w = -10000;
  // Width is measured only if the left stroke was also written first; otherwise w stays negative
  // and only dx < 1 can confirm.
  if (L < R) {
    i32 lo = 32767;
    i32 hi = -32768;
    for (i32 i = lFirst; i <= rLast; ++i) {
      lo = p[i].x < lo ? p[i].x : lo;
      hi = Max(p[i].x, hi);
    }
    w = hi - lo;
  }
  // The left stroke may run past the meeting point by about a fifth of the joint width: w = 60
  // passes with dx = 12 but not with 13. Testing dx < 1 first also prevents a division by zero.
  if (dx < 1 || w / dx >= 5) RUNON_Confirm();
}

// Only the first rightward step of the second stroke is judged, by the angle at the point before
// it; a stroke that never moves right gives 0.
i32 RUNON_Confirm2Stk_k() {
  const BytePoint* q = _pFet[1].xy;
  for (i32 p = 2; p < kFetPoints; ++p) {
    if (q[p].x <= q[p - 1].x) continue;
    const i32 a = newGetThreePtAngleB(q[p - 2], q[p - 1], q[p]);
    return (a >= 131 || a <= -131) ? 1 : 0;
  }
  return 0;
}

i32 RUNON_Confirm_3stk_k() {
  const BytePoint* a = _pFet[0].xy;
  const BytePoint* b = _pFet[1].xy;
  const BytePoint* c = _pFet[2].xy;
  if (b[0].y < b[kFetPoints - 1].y) return 0;
  i32 nearest = 0;
  i32 best = 65535;
  for (i32 i = 0; i < kFetPoints; ++i) {
    const i32 d = newGetPointDistB(b[0], a[i]);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  // The second stroke must start within 4 of the first one, or else not to the right of its
  // nearest point.
  if (best > 4 && b[0].x > a[nearest].x) return 0;
  const i32 leg = newGetTwoPtAngleB(c[0], c[kFetPoints - 1]);
  if (leg < 290 || leg > 340) return 0;
  u16 index = 0;
  i16 top = 0;
  GetMinY4ManyPts(b, 0, kFetPoints - 1, &index, &top);
  if (c[0].y <= top) return 0;
  const i32 arm = newGetTwoPtAngleB(b[0], b[kFetPoints - 1]);
  return (arm >= 1 && arm <= 89) ? 1 : 0;
}

// Takes the left end of the second stroke. It may lie at most 4 beyond the first stroke's
// rightmost x, and must be lower than a quarter of the way down between that stroke's two ends:
// ends at y 40 and 80 give 50, so 51 passes.
i32 RUNON_Confirm_2_3Stk_G() {
  const BytePoint* a = _pFet[0].xy;
  const BytePoint* b = _pFet[1].xy;
  i32 maxX = 0;
  for (i32 i = 0; i < kFetPoints; ++i) maxX = Max(a[i].x, maxX);
  const BytePoint e = b[0].x <= b[kFetPoints - 1].x ? b[0] : b[kFetPoints - 1];
  const i32 y0 = a[0].y;
  const i32 y1 = a[kFetPoints - 1].y;
  const i32 lo = y0 < y1 ? y0 : y1;
  const i32 hi = y0 < y1 ? y1 : y0;
  return (e.x - maxX <= 4 && e.y > (hi + 3 * lo) / 4) ? 1 : 0;
}
