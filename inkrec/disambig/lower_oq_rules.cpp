// The round letters: 'o' against 'q', 'c', 'b' and 'u', and 'g' against 'q',
// 'y' and 's'.
#include "disambig/lower_an.h"
#include "disambig/lower_oz.h"
#include "disambig/stroke_points.h"

// A 'q' comes back near its start after three steps: the closed bowl before
// the stem.
i32 confirm_q(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 dx = p[3].x - p[0].x;
  const i32 dy = p[3].y - p[0].y;
  return dx >= -13 && dx <= 4 && dy >= -8 && dy <= 15 ? 'q' : KeepTop();
}

// A 'c' written from its lower end finishes well above its start; an 'o'
// closes near its start.
i32 pair_c_from_o_2(FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const BytePoint* p = f[0].xy;
  return p[0].y - p[11].y > (f[0].maxY - f[0].minY) / 3 ? 'c' : 'o';
}

// The turn just after the bottom tells a 'q' stem from a 'g' tail in the clear
// cases; the doubtful ones go to the resampled vote, which leans to 'g'.
i32 pair_g_from_q_1(const RCCONTEXT* ctx, const InkC* ink, FetStroke* f) {
  GetMinMaxValue4OneStroke(f, 0);
  const BytePoint* p = f[0].xy;
  const i32 b = f[0].botIdx;
  // A stroke that begins at its bottom has no approach to judge: it goes to
  // the vote.
  if (b > 0 && b <= 9) {
    const i32 acc = to_i16((10 - b) * (Dir5(p, b, b + 1) - Dir5(p, b + 1, b + 2)));
    if (p[b - 1].x - p[b].x <= 0 || acc <= 50) return Dir5(p, b, b - 1) < Dir5(p, b, b + 1) ? 'g' : 'q';
  } else if (b > 9 && p[b - 1].x - p[11].x <= 10) {
    return 'q';
  }
  const i32 r = pair_g_from_s_1_resampled(ctx, ink, f);
  return r == 'q' ? 'g' : r;
}

// The second arm of a 'y' tops out right of the start; the first top of a
// 'g' is its bowl closing at point 2.
i32 confirm_y(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  for (i32 k = 2; k <= 5; ++k) {
    if (p[k].y < p[k - 1].y && p[k + 1].y >= p[k].y) return p[k].x - p[0].x > 15 && k >= 3 ? 'y' : 'g';
  }
  return 'y';
}

// A 'g' comes back near its start to close its head and has a bottom then a
// top just below its start; an 's' sweeps on.
i32 pair_g_from_s_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  i32 nearest = 0x7FFFFFFF;
  for (i32 k = 2; k <= 7; ++k) {
    const i32 dx = p[0].x - p[k].x;
    const i32 dy = p[0].y - p[k].y;
    if (dx * dx + dy * dy < nearest) nearest = dx * dx + dy * dy;
  }
  if (nearest < 120) return 'g';
  i32 j1 = 0;
  for (i32 i = 1; i <= 7; ++i) {
    if (p[i - 1].y <= p[i].y && p[i + 1].y < p[i].y) {
      j1 = i;
      break;
    }
  }
  i32 j2 = -1;
  for (i32 k = j1 + 1; k <= 9; ++k) {
    if (p[k].y < p[k - 1].y && p[k + 1].y > p[k].y) {
      j2 = k;
      break;
    }
  }
  if (j2 < 0 || j1 == 0) return 's';
  const i32 below = p[j2].y - p[0].y;
  if (p[j1].y - p[j2].y > 5 && below >= 1 && below <= 16) return 'g';
  for (i32 k = 3; k <= 7; ++k) {
    if (abs_i32(p[0].x - p[k].x) + abs_i32(p[0].y - p[k].y) <= 24) return 'g';
  }
  return 's';
}

// A 'u' is a narrow cup that ends going up; an 'o' heads straight up or down
// from its start, or is wide for how close it comes back.
i32 pair_u_from_o_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 e = Far(p, 7, 11, 6, 50, 0).idx;
  const i32 a = Dir5(p, 0, e);
  if ((a >= 250 && a <= 290) || (a >= 70 && a <= 110)) return 'o';
  i32 nearest = newGetPointDistB(p[0], p[6]);
  for (i32 k = 7; k <= e; ++k) {
    const i32 d = newGetPointDistB(p[0], p[k]);
    nearest = d < nearest ? d : nearest;
  }
  const i32 l = FirstLeftmost(p, 0, e);
  const i32 r = FirstRightmost(p, 0, e);
  return 3 * (p[r].x - p[l].x) > 5 * nearest ? 'o' : 'u';
}

// The stem of a 'b' rises from its bowl far above both ends of the bowl.
i32 pair_o_from_b_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 i1 = FirstHighest(p, 0, 3);
  const i32 i2 = FirstLowest(p, 5, 9);
  const i32 i3 = FirstHighest(p, i2 + 1, 11);
  return p[i2].y + 3 * p[i1].y < 4 * p[i3].y ? 'b' : 'o';
}
