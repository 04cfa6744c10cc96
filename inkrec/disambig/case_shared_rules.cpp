// Letters whose shapes both cases share: the loop of an 'e', the foot of an
// 'n', the open top of an 'o', the tail of a 'y', the dip of a 'w', the
// stem of an 'h' and the straight strokes of a four-stroke 'M'.
#include "core/resample.h"
#include "disambig/case_shared.h"
#include "disambig/stroke_points.h"

namespace {

// The first index after k whose coordinate differs from that of k, at most
// limit: a level run counts as one point.
template <class Coord>
i32 NextDiffering(const BytePoint* p, i32 k, i32 limit, Coord c) {
  i32 n = k + 1;
  while (n < limit && c(p[n]) == c(p[k])) ++n;
  return n;
}
i32 X(BytePoint b) { return b.x; }
i32 Y(BytePoint b) { return b.y; }

}  // namespace

i32 pair_e_from_L(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 R = -1;
  for (i32 k = 1; k <= 4 && R < 0; ++k) {
    if (p[k - 1].x < p[k].x && p[NextDiffering(p, k, 6, X)].x < p[k].x) R = k;
  }
  if (R < 0) return 'L';
  i32 T = -1;
  for (i32 c = 7; c >= R && T < 0; --c) {
    if (p[c - 1].y > p[c].y && p[NextDiffering(p, c, 9, Y)].y > p[c].y) T = c;
  }
  if (T < 0) return 'L';
  i32 E = -1;
  for (i32 c = 9; c >= T && E < 0; --c) {
    if (p[c - 1].x > p[c].x && p[NextDiffering(p, c, 11, X)].x < p[c].x) E = c;
  }
  if (E < 0) return 'L';
  return p[R].x - p[E].x >= 20 ? 'e' : 'L';
}

// The foot of an 'n' ends well right of its first bottom.
i32 pair_n_from_D(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  return p[11].x - p[FirstLowest(p, 0, 7)].x > 20 ? 'n' : 'D';
}

// An 'o' closes high without the sharp late turn of a 'G' spur.
i32 pair_o_from_G(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 k = 11;
  for (i32 j = 8; j <= 10; ++j) {
    if (abs_i32(Turn(p, j)) > 119) {
      k = j;
      break;
    }
  }
  if (p[k].y <= 27) return 'o';
  if (k == 11 && p[11].y <= 35 && abs_i32(Turn(p, 9)) <= 49 && abs_i32(Turn(p, 10)) <= 49) return 'o';
  return KeepTop();
}

// A 'y' dips below the line across its two arms; a 'J' starts with a straight top.
i32 pair_J_from_y_1(const RCCONTEXT* ctx, const InkC* ink) {
  if ((_cvtData.nStrokes < 1 || _cvtData.strokes[0].nPts < kResampledPoints) && ctx != nullptr && ink != nullptr) {
    ResampleInk(ctx, ink, &_cvtData, kResampledPoints);
  }
  Resampled24 r{};
  if (!LoadResampled(&_cvtData, &r)) return KeepTop();
  const InkPoint* q = r.q;
  const InkPoint C{50, 50};
  i32 A = 0;
  for (i32 k = 1; k <= 4; ++k) {
    if (zelGetXDist16(-60, C, q[k]) < zelGetXDist16(-60, C, q[A])) A = k;
  }
  i32 B = 0;
  for (i32 k = 1; k <= 7; ++k) {
    if (zelGetXDist16(60, C, q[k]) > zelGetXDist16(60, C, q[B])) B = k;
  }
  if (B - A <= 1 || q[B].x == q[A].x) return KeepTop();
  const i16 s = to_i16((q[B].y - q[A].y) * 100 / (q[B].x - q[A].x));
  if (abs_i32(s) > 200) return KeepTop();
  for (i32 k = A + 1; k < B; ++k) {
    if (zelGetYDist16(s, q[A], q[k]) < -900) return 'y';
  }
  return 'J';
}

// A wide four-stroke character is an 'M' only when drawn with straight strokes.
i32 confirm_MW4(FetStroke* f) {
  const i32 w = _cvtData.box.maxX - _cvtData.box.minX;
  const i32 h = _cvtData.box.maxY - _cvtData.box.minY;
  if (9 * w < 10 * h) return 'M';
  for (i32 s = 0; s < 4; ++s) {
    if (!zelIsStraightLine(&f[s], 16)) return 5;
  }
  return 'M';
}

// A 'w' comes back up to a top in its middle that a 'u' does not have.
i32 pair_w_from_u_1(const InkC* ink, FetStroke* f) {
  const BytePoint* p = f[0].xy;
  for (i32 k = 2; k <= 8; ++k) {
    if (p[k - 1].y > p[k].y && p[k + 1].y > p[k].y && p[9].y < p[k].y) return 'w';
  }
  if (ink == nullptr) return 'u';
  const i32 n = ink->nPoints;
  const i32 a = n / 3;
  const i32 b = (2 * n) / 3;
  // Fewer than six points leave no two neighbours on each side of the middle third.
  if (b <= a || n < 6) return 'u';
  const InkPoint* y = ink->points;
  for (i32 j = a; j < b; ++j) {
    if ((y[j - 1].y > y[j].y || y[j - 2].y > y[j].y) && (y[j + 1].y > y[j].y || y[j + 2].y > y[j].y) &&
        y[n - 2].y < y[j].y) {
      return 'w';
    }
  }
  return 'u';
}

// The bowl of a 'b' closes back left of its rightmost point.
i32 PAIR_b_from_h_4(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  return p[FirstRightmost(p, 6, 11)].x - p[11].x > 15 ? 'b' : 'h';
}

i32 PAIR_confirm_1stk_h_20(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  for (i32 k = 6; k <= 10; ++k) {
    if (p[k - 1].y >= p[k].y && p[k + 1].y >= p[k].y) return 0;
  }
  return 250;
}

// After the bottom of its stem an 'h' climbs to an arch; an 'L' stays low.
i32 pair_L_from_h_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 B = -1;
  for (i32 k = 8; k >= 4 && B < 0; --k) {
    if (p[k - 1].y <= p[k].y && p[k + 1].y < p[k].y) B = k;
  }
  if (B < 0) return 'L';
  i32 T = -1;
  for (i32 k = 10; k > B && T < 0; --k) {
    if (p[k - 1].y >= p[k].y && p[k + 1].y >= p[k].y) T = k;
  }
  if (T < 0) return 'L';
  return p[B].y - p[T].y >= 15 ? 'h' : 'L';
}

// The second stroke of a 'D' curves back to the foot of its stem.
i32 pair_D_from_n_1(FetStroke* f) {
  const BytePoint* p = f[1].xy;
  if (p[FirstRightmost(p, 6, 11)].x - p[11].x < 16) return 'n';
  if (p[11].x - f[0].xy[11].x > 19) return 'n';
  return 'D';
}

// The second stroke of an 'M' comes down to a bottom and climbs again.
i32 pair_M_from_n_1(FetStroke* f) {
  const BytePoint* p = f[1].xy;
  const i32 i = FirstLowest(p, 0, 5);
  const i32 m = MinY(p, i, 10);
  if (p[i].y - m <= 10) return 'n';
  if (p[i].y - p[0].y <= 5) return 'n';
  return 'M';
}

// The bowls of a 'B' meet at a sharp counter-clockwise turn.
i32 pair_B_from_n_1(FetStroke* f) {
  const BytePoint* p = f[1].xy;
  const i32 i1 = Far(p, 3, 6, 0, 135, 1).idx;
  const i32 i2 = Far(p, 9, 11, 0, 30, 0).idx;
  if (i2 - 1 <= i1 + 1) return 'n';
  for (i32 j = i1 + 1; j <= i2 - 2; ++j) {
    if (abs_i32(Turn(p, j)) > 90 && Cw(p, j - 1, j, j + 1) < 0) return 'B';
  }
  return 'n';
}

// A 'y' turns sharply counter-clockwise where its tail leaves the cup.
i32 pair_y_from_s_4(const InkC*, FetStroke* f, i32 code) {
  const BytePoint* p = f[0].xy;
  i32 k = -1;
  for (i32 j = 3; j <= 7; ++j) {
    if (Turn(p, j) >= 151) {
      k = j;
      break;
    }
  }
  if (k < 0) return 's';
  if (code == 's') return 'y';
  if (code != 'g') return 's';
  GetMinMaxValue4OneStroke(f, 0);
  return abs_i32(p[k].x - p[0].x) > (f[0].maxX - f[0].minX) / 2 ? 'y' : 'g';
}
