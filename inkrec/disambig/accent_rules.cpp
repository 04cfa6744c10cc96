// The shape of an accent stroke and the rules that tell one accent from a
// rival by it.
#include "disambig/accent.h"
#include "disambig/accent_rivals.h"
#include "disambig/stroke_points.h"
#include "halcyon/int_math.h"

namespace {

constexpr i32 kLast = kFetPoints - 1;

struct Shape {
  i32 theta;
  i32 side;
  i32 depth;
  i32 bend;
  i32 extent;
};

// Gathers the measures the angle and depth rules share. GetStrokeExtent writes the record's box
// fields, which is why the record is not const.
Shape ShapeOf(FetStroke* f, i32 s) {
  u16 theta = 0;
  u16 side = 0;
  u8 depth = 0;
  u16 bend = 0;
  GetAccentShapeInfo(&f[s], &theta, &side, &depth, &bend);
  const i32 extent = GetStrokeExtent(&f[s]);
  return {theta, side, depth, bend, extent};
}

i32 Y(const FetStroke& r, i32 k) { return r.xy[k].y; }
i32 X(const FetStroke& r, i32 k) { return r.xy[k].x; }

// Height of the stroke's points: lowest y minus highest y.
i32 Height(FetStroke* f, i32 s) {
  // The call must come first: the subtraction reads the box fields of the record.
  GetMinMaxValue4OneStroke2(f, s, nullptr, nullptr, nullptr, nullptr);
  return f[s].maxY - f[s].minY;
}

// Three consecutive points at one height: a flat run.
bool HasFlatRun(const FetStroke& r) {
  // j stops at 9 so that j + 2 is still the last point, 11.
  for (i32 j = 0; j <= 9; ++j) {
    if (Y(r, j) == Y(r, j + 1) && Y(r, j + 1) == Y(r, j + 2)) return true;
  }
  return false;
}

// The first k of 3..8 where y turns back, -1 when none.
i32 FirstYTurn(const FetStroke& r) {
  for (i32 k = 3; k <= 8; ++k) {
    // The product is negative when y changes direction around k. Heights 40, 30, 42 at k - 2, k, k
    // + 2 give 12 * -10. A level side gives 0 and is no turn. Points 0 and 11 are not read.
    if ((Y(r, k + 2) - Y(r, k)) * (Y(r, k) - Y(r, k - 2)) < 0) return k;
  }
  return -1;
}

// (y[11] - y[0]) x 100 / (x[11] - x[0]) is steep; a vertical chord is not.
bool SteepChord(const FetStroke& r) {
  const i32 dx = X(r, kLast) - X(r, 0);
  if (dx == 0) return false;
  // Integer percent: a run of 50 with a rise of 20 gives 40 and is not steep, while a rise of 21
  // gives 42 and is.
  return abs_i32(to_i16((Y(r, kLast) - Y(r, 0)) * 100 / dx)) >= 41;
}

}  // namespace

i32 GetAccentShapeInfo(const FetStroke* r, u16* theta, u16* side, u8* depth, u16* bend) {
  if (r == nullptr) return 0;
  if (theta == nullptr && side == nullptr && depth == nullptr && bend == nullptr) return 0;
  const BytePoint* p = r->xy;
  u8 s0 = 0;
  // The end indices start at the whole stroke; the hook finders may move them inwards, and all
  // measures below use the trimmed ends.
  u8 e0 = kLast;
  FindStartHookByAng(r, 1, &s0, 115);
  FindEndHookByAng(r, 10, &e0, 115);
  const u16 a = GetTwoPtAnglePreciseB(p[s0], p[e0]);
  i32 deep = s0;
  i32 best = 0;
  for (i32 k = s0 + 1; k < e0; ++k) {
    const i32 off = abs_i32(GetPtLineDist(a, &p[s0], &p[k]));
    // The first inner point is taken even at distance 0. On a perfectly straight stroke deep would
    // otherwise stay at s0, and the side and bend would be measured from two equal points. Ties
    // keep the earlier point.
    if (deep == s0 || off > best) {
      best = off;
      deep = k;
    }
  }
  if (theta != nullptr) *theta = a;
  if (depth != nullptr) *depth = to_u8(best);
  // A turn of zero, as on a straight stroke, counts as side 1.
  if (side != nullptr) *side = zelRecClockwiseB(p[s0], p[deep], p[e0]) >= 0 ? 1 : 0;
  if (bend != nullptr) *bend = to_u16(abs_i32(newGetThreePtAngleB(p[s0], p[deep], p[e0])));
  return 1;
}

u8 GetStrokeExtent(FetStroke* r) {
  GetMinMaxValue4OneStroke(r, 0);
  // The 1 counts both end points: x from 10 to 30 is a width of 21.
  const i32 w = r->maxX + 1 - r->minX;
  const i32 h = r->maxY + 1 - r->minY;
  return to_u8(w > h ? w : h);
}

i32 pair_acute_from_caron(FetStroke* f, i32 s) {
  const Shape a = ShapeOf(f, s);
  bool acute;
  // With extent 40, depth 7 counts as nearly straight (35 < 40) and depth 8 as bowed.
  if (5 * a.depth < a.extent) {
    // Nearly straight: drawn up to the right or down to the left.
    acute = In(a.theta, 20, 89) || In(a.theta, 200, 270);
  } else if (a.side == 0) {
    // The two bowed cases mirror each other: side 0 needs a chord going mostly up, side 1 one
    // going mostly down, so the drawing direction does not matter.
    acute = In(a.theta, 46, 134);
  } else {
    acute = In(a.theta, 225, 320);
  }
  return acute ? kAccentAcute : kAccentCaron;
}

i32 pair_caron_from_acute(FetStroke* f, i32 s) {
  const Shape a = ShapeOf(f, s);
  if (a.bend > 174) return kAccentAcute;
  // A shallow bow stays acute unless the angle is at most 16 and the depth is over a sixth of the
  // extent. With extent 30 and angle 10, depth 5 is acute and depth 6 goes on to the side test.
  if (3 * a.depth <= a.extent && (a.theta > 16 || a.extent >= 6 * a.depth)) return kAccentAcute;
  // The same valley bows to opposite sides when drawn leftwards and rightwards, so the side wanted
  // depends on the angle.
  const bool caron = In(a.theta, 91, 269) ? a.side == 1 : a.side == 0;
  return caron ? kAccentCaron : kAccentAcute;
}

i32 pair_macron_from_acute(FetStroke* f, i32 s) {
  const Shape a = ShapeOf(f, s);
  if (5 * a.depth >= a.extent) return kAccentAcute;
  // Level means close to 0 or 180 degrees; the range around 0 wraps past 359 and so needs two
  // tests.
  const bool level = In(a.theta, 0, 30) || In(a.theta, 150, 210) || In(a.theta, 335, 359);
  return level ? kAccentMacron : kAccentAcute;
}

i32 pair_acute_from_circumflex(FetStroke* f, i32 s) {
  const Shape a = ShapeOf(f, s);
  bool acute;
  if (a.extent >= 4 * a.depth) {
    acute = In(a.theta, 45, 89) || In(a.theta, 210, 269);
  } else if (a.side == 1) {
    acute = In(a.theta, 225, 320);
  } else {
    acute = In(a.theta, 45, 135);
  }
  return acute ? kAccentAcute : kAccentCircumflex;
}

i32 pair_circumflex_from_acute(FetStroke* f, i32 s) {
  const Shape a = ShapeOf(f, s);
  if (3 * a.depth <= a.extent) return kAccentAcute;
  // On side 1 the accepted angles wrap through 0, for example 350 or 10; on side 0 they lie around
  // 180.
  const bool hat = a.side == 0 ? In(a.theta, 136, 224) : !In(a.theta, 45, 320);
  return hat ? kAccentCircumflex : kAccentAcute;
}

i32 pair_acute_from_macron(FetStroke* f, i32 s) {
  // The shape test accepts level steps, so a nearly flat stroke can pass it; the steepness of the
  // chord then decides.
  if (!IsAcuteShape(f, s)) return kAccentMacron;
  return SteepChord(f[s]) ? kAccentAcute : kAccentMacron;
}

i32 pair_grave_from_macron(FetStroke* f, i32 s) {
  if (!IsGraveShape(f, s)) return kAccentMacron;
  return SteepChord(f[s]) ? kAccentGrave : kAccentMacron;
}

i32 pair_acute_from_grave(FetStroke* f, i32 s) {
  if (pair_acute_from_macron(f, s) != kAccentAcute) return kAccentGrave;
  const FetStroke& r = f[s];
  // The shape test looks at points 1 to 10; this compares the true ends, and a tie in x or y
  // counts as not acute.
  const bool leftDown = X(r, 0) > X(r, kLast) && Y(r, 0) < Y(r, kLast);
  const bool rightUp = X(r, 0) < X(r, kLast) && Y(r, 0) > Y(r, kLast);
  return leftDown || rightUp ? kAccentAcute : kAccentGrave;
}

i32 pair_macron_from_caron(FetStroke* f, i32 s) {
  const i32 h = Height(f, s);
  // Height 8 with a flat run is a macron and without one a caron. The turn test decides just for
  // heights up to 5 without a flat run.
  if (h <= 9 && HasFlatRun(f[s])) return kAccentMacron;
  if (h > 5) return kAccentCaron;
  return FirstYTurn(f[s]) >= 0 ? kAccentCaron : kAccentMacron;
}

i32 pair_caron_from_circumflex(FetStroke* f, i32 s) {
  // A macron answer also means circumflex here, so the caller's caron trial does not hold.
  if (pair_macron_from_caron(f, s) != kAccentCaron) return kAccentCircumflex;
  const i32 k = FirstYTurn(f[s]);
  if (k < 0) return kAccentCircumflex;
  // The turn of a caron is its low point, of a circumflex its peak.
  return Y(f[s], k) > Y(f[s], 1) ? kAccentCaron : kAccentCircumflex;
}

i32 pair_ring_from_caron(FetStroke* f, i32 s) {
  if (IsRingShape(f, s) && abs_i32(X(f[s], 0) - X(f[s], kLast)) <= 7) return kAccentRing;
  return kAccentCaron;
}

i32 pair_tilde_from_caron(FetStroke* f, i32 s) {
  if (!IsTildeShape(f, s)) return kAccentCaron;
  const FetStroke& r = f[s];
  // Looks for the first peak: the point after which y grows, at once or after one level step.
  // Without one, point 10 stands in.
  i32 j = 10;
  for (i32 k = 1; k <= 9; ++k) {
    if (Y(r, k + 1) > Y(r, k) || (Y(r, k + 1) == Y(r, k) && Y(r, k + 2) > Y(r, k))) {
      j = k;
      break;
    }
  }
  // A tilde must reach its peak to the right of point 1 and no lower than it.
  return X(r, 1) >= X(r, j) || Y(r, 1) < Y(r, j) ? kAccentCaron : kAccentTilde;
}

i32 pair_tilde_from_macron(FetStroke* f, i32 s) {
  if (!IsTildeShape(f, s)) return kAccentMacron;
  if (Height(f, s) < 9 || HasFlatRun(f[s])) return kAccentMacron;
  return kAccentTilde;
}

i32 pair_circumflex_from_macron(FetStroke* f, i32 s) {
  if (!IsCircumflexShape(f, s)) return kAccentMacron;
  const i32 h = Height(f, s);
  const FetStroke& r = f[s];
  if (h < 11 && HasFlatRun(r)) return kAccentMacron;
  if (h <= 5) return kAccentMacron;
  for (i32 k = 3; k <= 8; ++k) {
    i32 d1 = Y(r, k) - Y(r, k - 2);
    // A level difference is widened by one point, so a flat-topped peak still counts. Heights 38,
    // 30, 30, 30, 36 at k - 3, k - 2, k - 1, k, k + 2 give -8 * 6. With k from 3 to 8 the wider
    // reach stays within points 0 to 11.
    if (d1 == 0) d1 = Y(r, k) - Y(r, k - 3);
    i32 d2 = Y(r, k + 2) - Y(r, k);
    if (d2 == 0) d2 = Y(r, k + 3) - Y(r, k);
    if (d1 * d2 < 0) return kAccentCircumflex;
  }
  return kAccentMacron;
}

i32 pair_circumflex_from_ring(FetStroke* f, i32 s) {
  if (!IsCircumflexShape(f, s) || abs_i32(X(f[s], 0) - X(f[s], kLast)) <= 16) return kAccentRing;
  // May still answer macron; the ring trial wants circumflex, so the ring then stays.
  return pair_circumflex_from_macron(f, s);
}
