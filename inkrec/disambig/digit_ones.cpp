// Rules that tell a '1' from the digits drawn with a bow or a loop: '3', '5',
// '8', '6', '2' and '9'.
#include "core/shape_measures.h"
#include "disambig/digits.h"
#include "disambig/fet_notation.h"

using fetn::Pts;

namespace {

// Whether the horizontal walk of a one-stroke '3' turns back exactly three
// times, at the heights where the two bows of a '3' meet.
bool ThreeReversals(const Pts& p) {
  i32 dir = p.x(1) - p.x(0);
  // The walk must set out to the right. That makes the odd reversals turn left and the even ones
  // turn right, and the tests inside the loop count on this order.
  if (dir <= 0) return false;
  i32 count = 0;
  i32 last = 1;
  for (i32 k = 1; k <= 10; ++k) {
    const i32 d = p.x(k + 1) - p.x(k);
    // A negative product means the walk changed side. A step with no sideways move gives 0, so it
    // neither counts nor alters dir.
    if (d * dir >= 0) continue;
    // Consecutive reversals may lie at most 6 points apart; the first is measured from point 1.
    if ((k + 1) - last > 6) return false;
    ++count;
    if (count == 1 && p.y(k + 1) >= 51) return false;
    // The second reversal is the waist between the bows, so it has to fall near mid-height. A
    // waist at y = 60 rejects the stroke.
    if (count == 2 && (p.y(k + 1) < 35 || p.y(k + 1) > 55)) return false;
    // A turn to the left ends a bow and must not climb, since y grows downward.
    if (d < 0 && p.y(k + 1) < p.y(k)) return false;
    dir = d;
    last = k + 1;
  }
  return count == 3;
}

// A usable bow bends by 31 to 150 either way and has a positive clockwise value. Flatter bends and
// near-hairpins both fail.
bool BowFails(i32 turn, i32 clockwise) {
  const i32 a = abs_i32(turn);
  return a > 150 || a <= 30 || clockwise <= 0;
}

}  // namespace

// Settles plain cases first, when the stroke starts at its top and ends at its bottom. Otherwise
// it looks for a waist M1 between an upper bow R1 and a lower bow R2, and answers '3' only when
// both bows and the waist pass their angle tests.
i32 pair_3_from_1(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const FetStroke& s = f[0];
  const Pts p(s);
  if (p.y(0) == s.minY && p.y(11) == s.maxY) {
    // The ends also hold both x extremes, so nothing bulges past the line between them, whichever
    // way it leans.
    const bool straight =
        p.x(0) >= p.x(11) ? (s.minX == p.x(11) && s.maxX == p.x(0)) : (s.minX == p.x(0) && s.maxX == p.x(11));
    if (straight) return '1';
    if (ThreeReversals(p)) return '3';
  }
  i32 M1 = p.leftmost(3, 7);
  // A leftmost point at the very top is the start of the upper bow.
  if (p.y(M1) <= 9) M1 = p.leftmost(M1 + 1, 7);
  // The upper bow is sought only before the waist and the lower one only after it, so M1 must be
  // final here.
  const i32 R1 = p.rightmost(1, M1 - 1);
  const i32 Lx = p.leftmost(0, R1 - 1);
  if (R1 == 1 || R1 == M1) return '1';
  // This averages point indices, not coordinates: topIdx 0 and Lx 3 give point 1 as the near arm
  // of the upper bow.
  const i32 c1 = (s.topIdx + Lx) / 2;
  const i32 A1 = p.turn(c1, R1, M1);
  const i32 C1 = p.cw(c1, R1, M1);
  const i32 R2 = p.rightmost(M1, 10);
  if (R2 == M1 || R2 == 11) return '1';
  const i32 L2 = p.leftmost(R2, 11);
  const i32 c2 = (L2 + s.botIdx) / 2;
  const i32 A2 = p.turn(M1, R2, c2);
  const i32 C2 = p.cw(M1, R2, c2);
  const i32 A3 = p.turn(R1, M1, R2);
  // The first test rejects a waist whose angle A3 exceeds 150 in size, which is a stroke folding
  // back on itself.
  if (180 - abs_i32(A3) < 30 || BowFails(A1, C1) || BowFails(A2, C2)) return '1';
  // The lower bow must drop by at least 6 across the two steps around its rightmost point. R2 is
  // at most 10, so R2 + 1 stays on the stroke.
  return p.y(R2 + 1) - p.y(R2 - 1) < 6 ? '1' : '3';
}

// Only a stroke that ends higher than it began can be a '5' here. Its end must lie in the top
// eighth of the height, and its sideways walk must reverse often enough.
i32 pair_5_from_1_1(FetStroke* f) {
  const Pts p(f[0]);
  if (p.y(0) <= p.y(11)) return '1';
  GetMinMaxValue4OneStroke(f, 0);
  // With minY 0 and maxY 100 the allowance is 100 / 8 = 12, so an end at y = 13 gives '1'.
  if (p.y(11) > f[0].minY + (f[0].maxY - f[0].minY) / 8) return '1';
  i32 ref = p.x(1) - p.x(0);
  i32 count = 0;
  i32 d = 0;
  for (i32 j = 1; j <= 10; ++j) {
    d = p.x(j + 1) - p.x(j);
    if (d * ref < 0) {
      ref = d;
      ++count;
    }
  }
  // After the loop d holds the last step. Two reversals make a '5' only if that step runs right;
  // three or more are enough by themselves.
  if (count == 2 && d > 0) return '5';
  return count <= 2 ? '1' : '5';
}

// The larger of the two end distances decides, so the ends must be close both ways: 12 across and
// 19 down gives '8', 3 across and 20 down gives '1'.
i32 pair_8_from_1_20(FetStroke* f) {
  const Pts p(f[0]);
  const i32 dx = abs_i32(p.x(0) - p.x(11));
  const i32 dy = abs_i32(p.y(0) - p.y(11));
  return (dx > dy ? dx : dy) < 20 ? '8' : '1';
}

// Finds the first step U that rises again, which is where a '6' turns up into its loop. A '6'
// needs a sharp enough turn there or at the last corner, and an end that has curled back left of
// the loop's rightmost point.
i32 pair_1_from_6_2(FetStroke* f) {
  if (IsStraightLineY(&f[0], 3)) return '1';
  const Pts p(f[0]);
  i32 U = 0;
  for (i32 k = 1; k <= 10; ++k) {
    if (p.y(k + 1) < p.y(k)) {
      U = k;
      break;
    }
  }
  i32 M = 0;
  for (i32 k = U; k <= 11; ++k) M = p.x(k) > M ? p.x(k) : M;
  // Without a rising step there is no turn up into a loop.
  const bool c1 = U >= 1 && U <= 8 && p.cw16(U - 1, U, U + 1) < -70;
  const bool c2 = p.cw16(9, 10, 11) < -80;
  return (c1 || c2) && p.x(11) < M ? '6' : '1';
}

// Measures the sharpest corner m in the upper part, then the first downward step D after it is
// reached. Near-vertical or nearly straight descents give '1'; what remains is decided by tangent
// points and by m.
i32 pair_1_from_2_2(FetStroke* f) {
  const Pts p(f[0]);
  // The corner search ends at the first of points 4 to 6 that lies below mid-height, or at point 7
  // if none does.
  const i32 n = p.y(4) > 50 ? 4 : p.y(5) > 50 ? 5 : p.y(6) > 50 ? 6 : 7;
  const fetn::Found sharp = p.minang(2, n);
  const i32 m = sharp.value;
  if (p.dir5(sharp.index, sharp.index + 1) >= 231 && m < 15) return '1';
  i32 D = 0;
  for (i32 k = 2; k <= 5; ++k) {
    if (p.dir5(k, k + 1) > 180) {
      D = k;
      break;
    }
  }
  const i32 s = D + 1;
  // With no angle of 140 or less after the descent begins, the rest is almost straight and lacks
  // the foot of a '2'.
  if (p.minang(s, 11).value > 140) return '1';
  const i32 down3 = p.dir5(D, D + 3);
  if (p.dir5(D, D + 1) <= 279 && down3 >= 261 && down3 <= 279 && m <= 49) {
    u16 clockwise = 0;
    p.circ(0, s, 1, &clockwise);
    if (clockwise == 0) return '1';
  }
  const i32 c1 = p.dir5(D, D + 2);
  const i32 c2 = p.dir5(D + 2, D + 3);
  const auto within = [](i32 v, i32 lo, i32 hi) { return v >= lo && v <= hi; };
  // Directions near 270 point straight down. A sharp corner (m below 30) allows 9 degrees of slant
  // on both parts, while without one only 4 are allowed on the next line.
  if (m < 30 && within(c1, 261, 279) && within(c2, 261, 279)) return '1';
  if (within(c1, 266, 274) && within(c2, 266, 274)) return '1';
  // Tangent points need the point before the first one: without a downward
  // step the count starts at point 1.
  const i32 t = GetTangentCnt(&f[0], D >= 1 ? D : 1, 10);
  return t <= 3 || m > 24 ? '2' : '1';
}

// Walks back from the end while the stroke, seen in reverse, keeps climbing. The point E where
// that stops is the join of stem and loop, and the closeness of E to the start tells whether the
// loop closes.
i32 pair_9_from_1_8(FetStroke* f) {
  const Pts p(f[0]);
  i32 E = -1;
  for (i32 k = 9; k >= 3; --k) {
    const i32 back = p.dir5(k, k - 1);
    if (back < 11 || back > 180) {
      E = k;
      break;
    }
  }
  if (E < 0) return '9';
  const i32 dist = p.len(0, E);
  const i32 m = p.minang(1, E).value;
  // The tests run from strict to loose. With dist 30 and m 70, circ decides; with dist 30 and m 50
  // the answer is '1'; with dist 20 and m 70 it is '9' without asking circ.
  if (m < 40) return '1';
  if (dist < 50 && m > 60 && p.circ(0, E, 1)) return '9';
  if (dist > 24) return '1';
  if (m > 60) return '9';
  return p.circ(0, E, 1) ? '9' : '1';
}

namespace {

// The product is formed signed, so a negative difference squares correctly before the conversion.
u32 Sq(i32 v) { return static_cast<u32>(v * v); }

// Whether a stroke that starts by rising to the right closes a loop whose
// path is long for its size.
bool LongLoopFromStart(const FetStroke& s) {
  const Pts p(s);
  const i32 t = s.topIdx;
  // A top at point 2 or later keeps step j from adjoining step 0, since neighbouring steps share a
  // point.
  if (t < 2 || t >= 11 || p.y(0) >= p.y(11) || p.y(0) <= p.y(1) || p.x(0) >= p.x(1)) return false;
  for (i32 j = t; j <= 10; ++j) {
    BytePoint I{};
    if (!p.steps_cross(0, j, &I)) continue;
    u32 Lsum = 0;
    u32 R = 0;
    for (i32 i = 1; i <= j; ++i) {
      Lsum += zelSqrtl(Sq(p.x(i) - p.x(i - 1)) + Sq(p.y(i) - p.y(i - 1)));
      const u32 r = zelSqrtl(Sq(p.x(i) - I.x) + Sq(p.y(i) - I.y));
      R = r > R ? r : R;
    }
    // A loop squashed to a line runs out to R and back, about 2 * R. With R = 20 the path must
    // exceed 40 for the loop to count as open. Only the first crossing found is judged.
    return Lsum > 2 * R;
  }
  return false;
}

// The widest vertical gap between the first two of steps 0..7 that a
// vertical line meets, over lines 5 apart across the stroke.
i32 WidestVerticalGap(const FetStroke& s) {
  const Pts p(s);
  i32 best = 0;
  for (i32 x = s.minX; x < s.maxX; x += 5) {
    const BytePoint top{to_u8(x), 0};
    const BytePoint bottom{to_u8(x), 100};
    BytePoint I[2]{};
    i32 k1 = 0;
    i32 n = 0;
    for (i32 k = 0; k <= 7 && n < 2; ++k) {
      if (zelGetIntersectPt(top, bottom, p[k], p[k + 1], &I[n])) {
        if (n == 0) k1 = k;
        ++n;
      }
    }
    // A line is skipped when it meets fewer than two steps, or when the first one met is the upper
    // or level one and runs right.
    if (n < 2 || (I[0].y <= I[1].y && p.x(k1) < p.x(k1 + 1))) continue;
    const i32 gap = abs_i32(I[0].y - I[1].y);
    best = gap > best ? gap : best;
  }
  return best;
}

}  // namespace

// The extremes are refreshed first because both helpers read them. The circ test matters only for
// gaps of 8 to 13: smaller gaps are '1' and larger ones '9' either way.
i32 pair_1_from_9_1(FetStroke* f) {
  GetMinMaxValue4OneStroke2(f, 0, nullptr, nullptr, nullptr, nullptr);
  if (LongLoopFromStart(f[0])) return '9';
  if (f[0].minX >= f[0].maxX) return '1';
  const i32 best = WidestVerticalGap(f[0]);
  if (best <= 7) return '1';
  if (Pts(f[0]).circ(0, 6, 2)) return '9';
  return best <= 13 ? '1' : '9';
}

i32 pair_9_from_1_10(FetStroke* f) {
  if (pair_1_from_9_1(f) != '9') return '1';
  GetMinMaxValue4OneStroke2(f, 0, nullptr, nullptr, nullptr, nullptr);
  const FetStroke& s = f[0];
  const Pts p(s);
  const i32 h5 = abs_i32(s.maxY - s.minY) / 5;
  const i32 w = abs_i32(s.maxX - s.minX);
  for (i32 i = 0; i <= 8; ++i) {
    // Starting at i + 2 leaves out neighbouring steps, which always touch at their common point.
    for (i32 j = i + 2; j <= 10; ++j) {
      BytePoint I{};
      // Crossings in the top or bottom fifth of the height are passed over, and the first one
      // between them decides.
      if (!p.steps_cross(i, j, &I) || I.y <= s.minY + h5 || I.y >= s.maxY - h5) continue;
      i32 xR = 0;
      i32 xL = 255;
      for (i32 k = i + 1; k <= j - 1; ++k) {
        xR = p.x(k) > xR ? p.x(k) : xR;
        xL = p.x(k) < xL ? p.x(k) : xL;
      }
      // The loop must span at least a third of the stroke's width: with w = 60, a loop 12 wide
      // gives '1' and one 20 wide gives '9'.
      return w / 3 > abs_i32(xR - xL) ? '1' : '9';
    }
  }
  // Without a usable crossing, the shortest run from the start that passes circ stands in for the
  // loop, and its width is measured leftward from its rightmost point.
  i32 n = 1;
  while (n <= 7 && !p.circ(0, n, 1)) ++n;
  if (n > 7) return '1';
  const i32 R = p.rightmost(1, n);
  i32 xL = p.x(R);
  for (i32 k = R; k <= n; ++k) xL = p.x(k) < xL ? p.x(k) : xL;
  return w / 3 > abs_i32(p.x(R) - xL) ? '1' : '9';
}
