// Rules over the closed digits: '0' against '6', '8' and '4', '4' against
// '9', '6' and '8', and the confirmation of a one-stroke '8'.
#include "core/shape_measures.h"
#include "disambig/digits.h"
#include "disambig/fet_notation.h"

using fetn::Pts;

namespace {

// The first stroke of two comes back near where it started.
bool ClosesOnItself(const Pts& p) {
  const i32 dx = abs_i32(p.x(0) - p.x(11));
  const i32 dy = abs_i32(p.y(0) - p.y(11));
  return (dx > dy ? dx : dy) < 20;
}

// Steepness of the step from p[a] to p[b] (x 100), a 16-bit value.
i32 StepSlope(const Pts& p, i32 a, i32 b) {
  const i32 dx = p.x(b) - p.x(a);
  const i32 dy = p.y(b) - p.y(a);
  // An upright step has no quotient, so it counts as one unit wide: a drop of 30 gives 3000.
  return to_i16(dx == 0 ? 100 * dy : dy * 100 / dx);
}

}  // namespace

i32 pair_0_from_6_1(FetStroke* f) {
  const Pts p(f[0]);
  for (i32 i = 0; i <= 5; ++i) {
    // Finds where the stroke first gets as low as its end. Reaching that depth by point 2 means
    // '0'; later, or not by point 5, means '6'.
    if (p.y(i) >= p.y(11)) return i <= 2 ? '0' : '6';
  }
  return '6';
}

i32 pair_4_from_0_2(FetStroke* f) {
  u8 iMinX = 0;
  u8 iMaxX = 0;
  u8 iMinY = 0;
  u8 iMaxY = 0;
  GetMinMaxValue4OneStroke2(f, 0, &iMinX, &iMaxX, &iMinY, &iMaxY);
  const FetStroke& s = f[0];
  const Pts p(s);
  // A '4' drawn this way starts at its rightmost point, passes its leftmost and then its top, and
  // ends at its lowest; another order is a '0'.
  if (!(iMaxX < iMinX && iMinX < iMinY && iMinY < iMaxY) || p.x(0) != s.maxX || p.y(11) != s.maxY) {
    return '0';
  }
  // The order above keeps the top strictly inside 1..10.
  const i32 k = s.topIdx;
  if (k > 10) return '0';
  if (abs_i32(StepSlope(p, k, k + 1) - StepSlope(p, k - 1, k)) <= 110) return '0';
  BytePoint I{};
  bool crossed = false;
  for (i32 j = k; j <= 10 && !crossed; ++j) {
    // The line from the start to the leftmost point stands for the crossbar, and the steps from
    // the top on are the stem that should cut it.
    crossed = zelGetIntersectPt(p[0], p[iMinX], p[j], p[j + 1], &I) != 0;
  }
  if (!crossed) return '0';
  // The cut must lie well inside the figure: with a width of 60, at least 12 left of the start,
  // and likewise a fifth of the height above the end.
  if (p.x(0) - I.x < (s.maxX - s.minX) / 5) return '0';
  if (p.y(11) - I.y < abs_i32(s.maxY - s.minY) / 5) return '0';
  return '4';
}

i32 pair_8_from_4_4(FetStroke* f) { return ClosesOnItself(Pts(f[0])) ? '8' : '4'; }

i32 pair_4_from_9_2_4(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const Pts p(f[0]);
  const Pts bar(f[1]);
  // The drop from start to end must exceed half the height, so a height of 80 needs more than 40.
  const bool tall = f[0].maxY - f[0].minY < 2 * (p.y(11) - p.y(0));
  for (i32 i = 10; i >= 3; --i) {
    for (i32 j = 0; j <= 10; ++j) {
      BytePoint I{};
      if (zelGetIntersectPt(p[i], p[i + 1], bar[j], bar[j + 1], &I) && p.x(11) - p.x(i) > 20 && tall) return '4';
    }
  }
  return '9';
}

i32 confirm_numeric_8(FetStroke* f) {
  const Pts p(f[0]);
  bool xd = p.x(1) - p.x(0) >= 0;
  bool yd = p.y(1) - p.y(0) >= 0;
  i32 cx = 0;
  i32 cy = 0;
  for (i32 k = 1; k <= 10; ++k) {
    const bool nx = p.x(k + 1) - p.x(k) > 0;
    const bool ny = p.y(k + 1) - p.y(k) > 0;
    cx += nx != xd ? 1 : 0;
    cy += ny != yd ? 1 : 0;
    xd = nx;
    yd = ny;
  }
  // Two reversals in y and three in x are needed, as the pen swings from side to side more often
  // than up and down.
  return cy > 1 && cx > 2 ? '8' : 5;
}

i32 pair_0_from_8_2(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const FetStroke& s = f[0];
  const Pts p(s);
  const i32 t = s.topIdx;
  const i32 b = s.botIdx;
  // A top at an end of the stroke has no joint of its own, so a nearby inner point stands in, and
  // e adds the joint beside the opposite end.
  const i32 tMid = t == 0 ? 2 : t == 11 ? 9 : t;
  const i32 e = t == 0 ? 10 : t == 11 ? 1 : 0;
  const i32 bMid = b == 0 ? 1 : b == 11 ? 10 : b;
  const i32 CT = to_i16(p.cw16(tMid - 1, tMid, tMid + 1) - 100);
  const i32 CE = e != 0 ? to_i16(p.cw16(e - 1, e, e + 1) - 100) : 0;
  const i32 CB = p.cw16(bMid - 1, bMid, bMid + 1);

  // Whether the stroke crosses itself in its middle band, as an '8' does.
  bool X = false;
  const i32 h = abs_i32(s.maxY - s.minY);
  for (i32 i = 0; i <= 8 && !X; ++i) {
    // Neighbouring steps share a point and would meet there, so j starts two steps on. A crossing
    // counts in the middle three fifths of the height: from 0 to 100, between 20 and 80.
    for (i32 j = i + 2; j <= 10 && !X; ++j) {
      BytePoint I{};
      X = p.steps_cross(i, j, &I) && s.minY + h / 5 < I.y && I.y < s.maxY - h / 5;
    }
  }
  for (i32 k = 0; k <= 10 && !X; ++k) {
    BytePoint I{};
    // A stroke that stops short of crossing itself gets a second chance: the line joining its two
    // ends may cut it within the middle third.
    X = zelGetIntersectPt(p[0], p[11], p[k], p[k + 1], &I) && s.minY + h / 3 < I.y && I.y < s.maxY - h / 3;
  }
  const auto small = [](i32 v) { return v >= -1999 && v <= 1999; };
  // Bends of opposite sign at bottom and top, or at bottom and far end, are required before the
  // crossing can make an '8'.
  if (CB * CT < 0 || CB * CE < 0) return small(CT) && small(CE) && small(CB) && X ? '8' : '0';
  return '0';
}

i32 pair_0_from_8_4(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const Pts p(f[0]);
  const i32 w4 = (f[0].maxX - f[0].minX) / 4;
  for (i32 k = 2; k <= 9; ++k) {
    const i32 a = p.x(k + 1) - p.x(k);
    const i32 b = p.x(k) - p.x(k - 1);
    // A negative product means the stroke reverses sideways; both steps must exceed a quarter of
    // the width, so small wobbles do not make an '8'.
    if (a * b < 0 && abs_i32(a) > w4 && abs_i32(b) > w4) return '8';
  }
  return '0';
}

i32 pair_4_from_9_1_4(FetStroke* f) {
  GetMinMaxValue4OneStroke2(f, 0, nullptr, nullptr, nullptr, nullptr);
  const FetStroke& s = f[0];
  const Pts p(s);
  const bool rev = p.y(0) >= p.y(11);
  // A crossing well inside from the right end: the cross of an open '4'.
  const i32 xR = p.x(0) > p.x(11) ? p.x(0) : p.x(11);
  bool X = false;
  for (i32 i = 0; i <= 10 && !X; ++i) {
    for (i32 j = 0; j <= 10 && !X; ++j) {
      if (j >= i - 1 && j <= i + 1) continue;
      BytePoint I{};
      X = p.steps_cross(i, j, &I) && abs_i32(xR - I.x) > (s.maxX - s.minX) / 4;
    }
  }
  const i32 m = p.minang(1, 10).value;
  // The two steps beside the higher end are read, both pointing outwards to that end, so the
  // drawing direction does not matter.
  const i32 a1 = rev ? p.dir5(10, 11) : p.dir5(1, 0);
  const i32 a2 = rev ? p.dir5(9, 10) : p.dir5(2, 1);
  const bool level = (a1 < 20 || a1 > 340) && (a2 < 15 || a2 > 345);
  return X && m <= 99 && level ? '4' : '9';
}

i32 pair_6_from_4_2(FetStroke* f) {
  const Pts p(f[0]);
  if (p.minang(1, 7).value < 45) return '4';
  const i32 B = p.lowest(2, 7);
  const i32 T = p.highest(B, 9);
  const i32 a1 = p.dir5(T, T + 1);
  const i32 s = p.inner(T);
  if (p.y(11) - p.y(B) > 24) return '4';
  if (a1 >= 171 && a1 <= 229) return '6';
  // Directions outside 171 to 229 need an angle wider than 70 at T, and beyond 249 the answer is
  // '4' whatever the angle.
  return a1 <= 249 && s > 70 ? '6' : '4';
}

i32 pair_9_from_4_1(const InkC* /*ink*/, FetStroke* f) {
  const Pts p(f[0]);
  i32 E = 10;
  for (i32 k = 9; k >= 5; --k) {
    if (p.dir5(k, k - 1) > 180) {
      E = k;
      break;
    }
  }
  const i32 s = p.inner(E);
  const i32 dist = p.len(0, E);
  const i32 m = p.minang(1, E).value;
  if (GetLinkedTangentCnt(&f[0], 1, E) > 1) return '4';
  const i32 start = p.dir5(0, 1);
  if (p.len(0, 1) > 12 && dist < 33 && start >= 90 && start <= 179) return '9';
  const bool round = p.circ(0, E, 1);
  if (dist < 33 && m > 60 && round && s <= 44) return '9';
  // From here on a start within 24 of E can still be a '9'; gaps of 25 to 32 had their one chance
  // in the tests above.
  if (dist > 24) return '4';
  if (m <= 100) return '4';
  return round ? '9' : '4';
}
