// Cyrillic look-alikes told apart on the twelve feature points of a stroke.
#include <cstdlib>

#include "disambig/cyrillic_pair.h"
#include "disambig/stroke_points.h"

namespace {

// The points before point 0 of a record hold its header, not ink: a rule
// that would reach back past the start reads point 0 instead.
i32 Back(i32 i) { return i < 0 ? 0 : i; }

// The point of a..b with the smallest x + y, the first on ties.
i32 NearestTopLeft(const BytePoint* p, i32 a, i32 b) {
  return FirstBest(p, a, b, [](BytePoint u, BytePoint v) { return u.x + u.y < v.x + v.y; });
}

// The x distance is the divisor, so callers turn away points with equal x first. From (10,20) to
// (60,30) the slope is 20, that is 20 units down per 100 across.
i32 YSlope(BytePoint a, BytePoint b) { return (a.y - b.y) * 100 / (a.x - b.x); }

// Whether the directions of the steps from point i on stay within a quarter
// turn: one straight bar rather than a crossing stroke.
bool OneWay(const BytePoint* p, i32 i) {
  i32 lo = 32767;
  i32 hi = -32768;
  for (i32 k = i; k <= 10; ++k) {
    const i32 a = Dir5(p, k, k + 1);
    if (a < lo) lo = a;
    if (a > hi) hi = a;
  }
  // Steps at 100, 150 and 185 span 85 and pass, while 100 and 190 span 90 and fail.
  return hi - lo <= 89;
}

i32 XSpan(const BytePoint* p) { return p[FirstRightmost(p, 0, 11)].x - p[FirstLeftmost(p, 0, 11)].x; }

// The 'к' tests shared by both two-stroke К/Х rules, on the first stroke.
bool KLike(const BytePoint* p, i32 i) {
  const i32 a = Dir5(p, 0, 1);
  // The direction of the first step counts just when the stroke starts at its highest point;
  // otherwise the width and the steps from i on decide.
  if (i == 0 && a >= 181 && a <= 314) return true;
  if (XSpan(p) <= 24) return true;
  return OneWay(p, i);
}

// The first leftmost turning point between s and e whose two arms close to
// a cusp.
bool HasCusp(const BytePoint* p, i32 s, i32 e) {
  for (i32 k = s; k <= e; ++k) {
    if (k < 1 || k > 10) continue;
    // The test is loose on the left and strict on the right, so on an upright run of equal x its
    // last point is the candidate.
    if (!(p[k - 1].x >= p[k].x && p[k].x < p[k + 1].x)) continue;
    i32 a1 = Dir5(p, k, k - 1);
    i32 a2 = Dir5(p, k, k + 1);
    // Directions up to 90 move up a full turn so that arms on both sides of 0 can be subtracted:
    // 80 and 300 become 440 and 300, which are 140 apart and just close enough for a cusp.
    if (a1 <= 90) a1 += 360;
    if (a2 <= 90) a2 += 360;
    if (a1 - a2 < 141) return true;
  }
  return false;
}

// Swaps the last hex digit and keeps the rest of the top: 0x040A with 9 gives 0x0409.
i32 LowNibble(i32 top, i32 v) { return (top & ~0xF) | v; }

}  // namespace

i32 pair_044f_from_043c_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 i = FirstHighest(p, 0, 5);
  // Measures how far the stroke moves left while passing its peak. With a peak at point 0, Back
  // makes point 0 its own predecessor: x 40 there and 25 at point 1 give 15, so 0x044F.
  return p[Back(i - 1)].x - p[i + 1].x <= 10 ? 0x043C : 0x044F;
}

i32 pair_043b_from_044f_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 i = FirstHighest(p, 0, 6);
  i32 j = i + 1;
  while (j < 11 && p[j].y < p[j + 1].y) ++j;
  // m is the point after the first bottom that follows the peak. A stroke still falling at point
  // 11 has no such point, and point 1 stands in for it.
  const i32 m = j >= 11 ? 1 : j + 1;
  if (p[0].x - p[11].x > 5) return 0x044F;
  if (p[m].y < 50) return p[0].y < 31 ? 0x043B : 0x044F;
  const i32 s1 = p[i + 1].x - p[Back(i - 1)].x;
  if (s1 >= 0) return 0x043B;
  // The neighbours two points out may outweigh the inner pair: s1 of -4 with an outer 15 gives 20
  // and 0x044F, with an outer 12 it gives 17 and 0x043B.
  return s1 + (p[i + 2].x - p[Back(i - 2)].x) + 9 > 18 ? 0x044F : 0x043B;
}

i32 pair_0409_from_040a(FetStroke* f, i32 n, i32 top) {
  if (n < 2) return top;
  const BytePoint a = f[0].xy[0];
  const BytePoint b = f[1].xy[0];
  if (std::abs(a.x - b.x) <= 8 && std::abs(a.y - b.y) <= 17) return LowNibble(top, 9);
  return top;
}

i32 pair_0406_from_0408(FetStroke* f, i32 n, i32 top) {
  // Of the first two strokes, the one that ends lower is judged, the second on a tie.
  const BytePoint* p = (n >= 2 && f[0].xy[11].y <= f[1].xy[11].y) ? f[1].xy : f[0].xy;
  i32 q = -1;
  for (i32 k = 3; k <= 10; ++k) {
    if (p[k + 1].x < p[k].x) {
      q = k;
      break;
    }
  }
  // Without a leftward step from point 3 on, or with one just at the very end, no points remain to
  // measure a tail on, and the search below would get an empty range.
  if (q < 0 || q + 1 >= 11) return LowNibble(top, 6);
  const i32 m = p[FirstLeftmost(p, q + 2, 11)].x;
  // A tail that turns early has more points to swing left and must go further. With q = 5, a point
  // 6 at x 60 and a later leftmost x of 48 give -12, which passes the limit of -10.
  const i32 limit = q + 1 <= 7 ? -10 : -4;
  return LowNibble(top, m - p[q + 1].x < limit ? 8 : 6);
}

i32 pair_0413_from_0422(FetStroke* f, i32 top) {
  GetMinMaxValue(f, 2);
  const FetStroke& stem = f[0].maxY > f[1].maxY ? f[0] : f[1];
  const FetStroke& bar = &stem == &f[0] ? f[1] : f[0];
  // The stem's top must lie within about three tenths of the bar's width from its left end: a bar
  // from 10 to 69 gives 60 * 3 / 10 + 1 = 19, so a stem top up to x 29 makes 0x0413.
  const i32 reach = (bar.maxX + 1 - bar.minX) * 3 / 10 + 1;
  return stem.xy[stem.topIdx].x - bar.minX <= reach ? 0x0413 : top;
}

i32 pair_043f_from_0440_2(FetStroke* f, i32 top) {
  if (top != 0x043F && top != 0x041F) return top;
  GetMinMaxValue(f, 2);
  const i32 d = std::abs(f[0].maxY - f[1].maxY);
  if (d > 40) return 0x0440;
  if (d < 30) return 0x043F;
  // Bottoms 30 to 40 apart are left undecided, so an uppercase top survives here; a smaller gap
  // answers the lowercase code.
  return top;
}

i32 pair_043f_from_0440_1(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  if (f[0].botIdx == 0 || f[0].botIdx == 11) return 0x0440;
  const BytePoint* p = f[0].xy;
  const i32 i = FirstHighest(p, 0, 5);
  // A peak at point 5 leaves no room for a foot before point 6, so the start serves as the foot.
  // The searches then step on to the next top k and the last foot m, whose heights decide.
  const i32 j = i == 5 ? 0 : FirstLowest(p, i + 1, 5);
  const i32 k = FirstHighest(p, j + 1, 9);
  const i32 m = FirstLowest(p, k + 1, 11);
  return p[j].y - p[m].y < 30 ? 0x043F : 0x0440;
}

i32 pair_0433_from_0440_1(FetStroke* f, i32 top) {
  const BytePoint* p = f[0].xy;
  const i32 i = FirstLowest(p, 1, 5);
  const i32 j = NearestTopLeft(p, i + 1, 9);
  i32 k = 11;
  for (i32 q = 10; q > j; --q) {
    // The scan runs backwards with a strict test, so the later of two equally far right points
    // stays the end of the line.
    if (p[q].x > p[k].x) k = q;
  }
  // Equal x would make YSlope divide by zero, and a line steeper than 200 is no arm to measure
  // against; both keep the top.
  if (p[j].x == p[k].x) return top;
  const i32 t = YSlope(p[j], p[k]);
  if (std::abs(t) > 200) return top;
  if (j + 1 >= k) return 0x0433;
  for (i32 q = j + 1; q < k; ++q) {
    if (std::abs(zelGetYDist(t, p[j], p[q])) >= 900) return 0x0440;
  }
  return 0x0433;
}

i32 pair_0433_from_0440_2(FetStroke* f, i32 top) {
  GetMinMaxValue(f, 2);
  const BytePoint* p = f[1].maxY < f[0].maxY ? f[1].xy : f[0].xy;
  const i32 i0 = FirstLeftmost(p, 0, 2);
  i32 k = 11;
  // The line should end where the arm does, not on a short turn back: point 10 is taken when it
  // sticks out past both neighbours, point 9 when the stroke ends to the left of it.
  if (p[10].x > p[9].x && p[10].x > p[11].x) {
    k = 10;
  } else if (p[11].x < p[9].x) {
    k = 9;
  }
  if (p[i0].x == p[k].x) return top;
  const i32 t = YSlope(p[i0], p[k]);
  if (std::abs(t) > 200) return top;
  for (i32 q = i0; q < k; ++q) {
    if (std::abs(zelGetYDist(t, p[i0], p[q])) > 1000) return 0x0440;
  }
  return 0x0413;
}

i32 pair_0423_from_0425(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 1);
  return f[1].maxY < 65 ? 0x0423 : 0x0425;
}

i32 pair_042c_from_044a_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 d = p[1].x - p[0].x;
  const i32 a1 = 180 - Turn(p, 1);
  const i32 a2 = 180 - Turn(p, 2);
  if (std::abs(d) <= 5 || a1 < 31) return 0x042C;
  // Turn values of 140 and 60 give a1 = 40 and a2 = 120, which differ by 80 and make 0x044A,
  // provided the first step moves more than 5 sideways.
  return std::abs(a2 - a1) > 61 ? 0x044A : 0x042C;
}

i32 pair_043a_from_0445_2(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const BytePoint* q = f[1].xy;
  const i32 lo1 = p[0].x < p[11].x ? p[0].x : p[11].x;
  const i32 hi1 = p[0].x < p[11].x ? p[11].x : p[0].x;
  const bool forward = q[1].x < q[11].x;
  const i32 s = forward ? q[0].x : q[11].x;
  const i32 e = forward ? q[11].x : q[0].x;
  // Overlap means that one stroke's left end falls within the other's span: ends at 40 and 70
  // against a second stroke from 50 to 90 answer 0x0445. Strokes that stand apart go on to KLike.
  if ((s <= lo1 && lo1 < e) || (lo1 <= s && s < hi1)) return 0x0445;
  return KLike(p, FirstHighest(p, 0, 5)) ? 0x043A : 0x0445;
}

i32 pair_0445_from_043a_2(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 i = FirstHighest(p, 0, 5);
  if (p[11].x - p[i].x > 10) return 0x043A;
  return KLike(p, i) ? 0x043A : 0x0445;
}

i32 pair_0417_from_0408_0406(FetStroke* f, i32 n, i32 top) {
  if (n != 1) return top;
  const BytePoint* p = f[0].xy;
  i32 s = p[1].x > p[0].x ? 1 : 2;
  // The cusp search starts past the opening steps, so that a left edge made while entering the
  // letter is not taken for the cusp in its middle.
  if (p[2].x <= (p[0].x < p[1].x ? p[0].x : p[1].x)) s = 3;
  return HasCusp(p, s, 6) ? 0x0417 : top;
}

i32 pair_0415_from_0404(FetStroke* f, i32 n, i32 top) {
  if (n != 2) return top;
  GetMinMaxValue(f, 2);
  const BytePoint* p = f[0].maxY > f[1].maxY ? f[0].xy : f[1].xy;
  // A step into point 0 has no direction, so the count starts at point 1
  // whether or not the stroke begins with a rise.
  i32 straight = 0;
  for (i32 j = 1; j <= 7; ++j) {
    const i32 bend = Dir5(p, j, j + 1) - Dir5(p, j - 1, j);
    if (bend >= -10 && bend <= 10) ++straight;
  }
  // Four of the seven joints have to be nearly straight: bends of 4, -8, 30, 2, 9, 50 and 60 count
  // four and answer 0x0415.
  return straight > 3 ? 0x0415 : 0x0404;
}

i32 pair_0415_from_0421(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 a = Ext(p, 2, 4, 50, 0);
  i32 b = Ext(p, 7, 10, 310, 0);
  // Both ends may move one point inward to a neighbour further left. Even then a is at most 5 and
  // b at least 6, so Bow gets its ends in order.
  if (p[a].x > p[a + 1].x) ++a;
  if (p[b].x > p[b - 1].x) --b;
  const Found h = Bow(p, a, b, 1);
  return h.ok && h.dist > 5 ? 0x0415 : 0x0421;
}

i32 pair_041d_from_0410(FetStroke* f) {
  GetMinMaxValue(f, 3);
  const FetStroke* first = &f[0];
  const FetStroke* second = &f[1];
  // The stroke whose top lies lowest is taken for the crossbar and the other two for the stems.
  // When two strokes tie for lowest, strokes 0 and 1 serve as the stems.
  const bool outer = f[0].minY < f[1].minY && f[2].minY < f[1].minY;
  if (outer) {
    second = &f[2];
  } else if (f[0].minY > f[1].minY && f[2].minY < f[0].minY) {
    first = &f[1];
    second = &f[2];
  }
  // Comparing minX + maxX compares the centres without halving. The swap puts the left stem first,
  // which the signed gap at the end relies on.
  if (!outer && first->minX + first->maxX > second->minX + second->maxX) {
    const FetStroke* t = first;
    first = second;
    second = t;
  }
  const i32 t1 = LastHighest(first->xy, 0, 2);
  const i32 t2 = LastHighest(second->xy, 0, 2);
  return second->xy[t2].x - first->xy[t1].x < 11 ? 0x0410 : 0x041D;
}

i32 pair_041f_from_041d(FetStroke* f) {
  GetMinMaxValue(f, 3);
  return f[1].xy[11].y - f[2].xy[f[2].topIdx].y > 10 ? 0x041D : 0x041F;
}

i32 pair_0490_from_0403(FetStroke* f, i32 n, i32 top) {
  if (n < 2) return top;
  GetMinMaxValue(f, n);
  i32 mark = 0;
  for (i32 k = 1; k < n; ++k) {
    if (f[k].maxY < f[mark].maxY) mark = k;
  }
  BytePoint r = f[0].xy[0];
  if (n == 2) {
    const BytePoint* p = f[1 - mark].xy;
    i32 at = 3;
    for (i32 j = 2; j <= 5; ++j) {
      if (Dir5(p, j, j + 1) > 245) {
        // The reference point sits about halfway to the first step whose direction exceeds 245: j
        // of 2 or 3 gives point 1, 4 or 5 gives point 2, and no such step leaves point 3.
        at = j / 2;
        break;
      }
    }
    r = p[at];
  } else if (n == 3) {
    const i32 u = mark == 0 ? 1 : 0;
    const i32 v = mark == 2 ? 1 : 2;
    r = f[f[v].maxY < f[u].maxY ? v : u].xy[6];
  }
  const FetStroke& m = f[mark];
  const i32 d = r.y - m.maxY;
  // A mark that reaches down to the reference point counts as joined. A gap of 1 to 8 still does
  // if the mark's lowest point lies more than 14 to the right.
  if (d < 1 || (d < 9 && m.xy[m.botIdx].x - r.x > 14)) return 0x0490;
  return top;
}

i32 IsLineLike(FetStroke* f) {
  if (zelIsStraightLine(f, 15)) return 1;
  const BytePoint* p = f[0].xy;
  const i32 a = Ext(p, 1, 4, 160, 1);
  const Found up = Bow(p, a, 11, 1);
  if (up.ok && up.dist > 10) return 0;
  const Found down = Bow(p, a, 11, 0);
  if (!down.ok) return 1;
  return down.dist < 11 ? 1 : 0;
}

i32 pair_0435_from_0441(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a = FirstLowest(p, 0, 2);
  const i32 b = FirstRightmost(p, a, a + 3);
  if (b == 0 || Cw(p, b - 1, b, b + 1) > 0) return 0x0441;
  const i32 c = FirstLeftmost(p, 5, 9);
  const i32 d = FirstLeftmost(p, 0, b);
  const i32 w1 = p[d].x - p[c].x;
  const i32 w2 = p[b].x - p[c].x;
  // Compares w1 / w2 with 0.65 and then 0.48 without dividing. For w2 = 50, w1 from 33 up gives
  // 0x0441, up to 23 gives 0x0435, and 24 to 32 goes on to the bulge test.
  if (20 * w1 > 13 * w2) return 0x0441;
  if (25 * w1 < 12 * w2) return 0x0435;
  const i32 len = newGetPointDistB(p[0], p[b]);
  if (len < 1) return 0x0435;
  if (c <= b + 1) return 0x0441;
  i32 most = -32768;
  for (i32 k = b + 1; k < c; ++k) {
    const i32 m = Cw(p, b, 0, k) / len;
    if (m > most) most = m;
  }
  return most > 15 ? 0x0435 : 0x0441;
}

i32 pair_0430_from_0441(FetStroke* f, i32 n, i32 top) {
  if (n != 1) return top;
  const BytePoint* p = f[0].xy;
  for (i32 q = FirstLeftmost(p, 0, 6) + 1; q <= 10; ++q) {
    const bool crest = p[q - 1].y >= p[q].y && p[q].y <= p[q + 1].y;
    // The crest has to lie left of the stroke's end and above y 81, which keeps turns along the
    // baseline out.
    if (p[q].y < 81 && crest && p[q].x < p[11].x && std::abs(Turn(p, q)) > 89) return 0x0430;
  }
  return top;
}

i32 pair_0407_from_0401(FetStroke* f, i32 n, i32 top) {
  if (n != 3) return top;
  GetMinMaxValue(f, 3);
  i32 main = 0;
  for (i32 k = 1; k < 3; ++k) {
    if (f[k].maxY > f[main].maxY) main = k;
  }
  const BytePoint* p = f[main].xy;
  const i32 t = LastHighest(p, 0, 4);
  const i32 b = FirstLowest(p, 9, 11);
  if (p[b].y == p[t].y) return top;
  // This slope is x per y, the reverse of YSlope, because the line runs down an upright stem;
  // equal heights were turned away above as they would divide by zero.
  const i32 slope = (p[b].x - p[t].x) * 100 / (p[b].y - p[t].y);
  if (std::abs(slope) > 200) return top;
  // How far each point between the ends stands off the line through them:
  // an Ё's middle bar makes a peak between two valleys, an Ї's stem none.
  i32 d[kFetPoints] = {};
  for (i32 q = t + 1; q < b; ++q) d[q] = zelGetXDist(slope, p[t], p[q]);
  const auto valley = [&](i32 q) { return d[q - 1] >= d[q] && d[q] <= d[q + 1]; };
  const auto peak = [&](i32 q) { return d[q - 1] <= d[q] && d[q] >= d[q + 1]; };
  for (i32 q1 = t + 2; q1 < b - 1; ++q1) {
    if (!valley(q1)) continue;
    for (i32 q2 = q1 + 2; q2 < b - 1; ++q2) {
      if (!valley(q2)) continue;
      const i32 floor = d[q1] < d[q2] ? d[q1] : d[q2];
      for (i32 m = q1 + 1; m < q2; ++m) {
        // The peak must clear the lower of the two valleys by more than 1000: valleys of 200 and
        // 900 with a peak of 1300 answer 0x0401.
        if (peak(m) && d[m] > floor + 1000) return 0x0401;
      }
    }
  }
  return 0x0407;
}

i32 pair_0408_from_0417(FetStroke* f, i32 n, i32 top) {
  if (n != 1) return top;
  const BytePoint* p = f[0].xy;
  const i32 s = LastHighest(p, 0, 3);
  const i32 e = FirstLowest(p, 6, 10);
  if (s + 1 >= e) return 0x0408;
  return HasCusp(p, s + 1, e - 1) ? 0x0417 : 0x0408;
}

i32 pair_0433_from_0442_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 i = 4;
  for (i32 q = 2; q <= 5; ++q) {
    if (p[q].y > p[i].y) i = q;
  }
  const i32 j = NearestTopLeft(p, i + 1, 9);
  const i32 m = p[FirstRightmost(p, j, 11)].x;
  const i32 dx = p[0].x - p[j].x;
  // The start must overhang the corner by more than a third of the width: with the corner at x 30
  // and the rightmost point at 75, a start at 50 gives 60 > 45 and 0x0442, a start at 42 gives 36
  // and 0x0433.
  return dx > 7 && 3 * dx > m - p[j].x ? 0x0442 : 0x0433;
}
