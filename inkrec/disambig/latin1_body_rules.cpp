// The body of an accented letter read as another letter: a y under the
// accent of an i or a z, a z or an r in an L, an s in an l, an N in an r,
// a K in an R, an I in a T, and the size of the mark of ĺ.
#include "disambig/accent.h"
#include "disambig/accent_rivals.h"
#include "disambig/latin1_letter_rules.h"
#include "disambig/mark_points.h"
#include "halcyon/int_math.h"

namespace {

// Each rule picks a few extreme points or corners of a letter body, then holds a coordinate gap,
// an angle or a distance from a line against a fixed threshold. Points are searched in order, so a
// later search often starts from an index found earlier. When a needed point is missing, a rule
// falls back to a fixed letter or to the t it was given. Some rules trim the stroke with StartHook
// and EndHook first, so that the hooks do not count as shape.
constexpr i32 kLast = kFetPoints - 1;
constexpr i32 kAcuteSmallL = 0x13A;
constexpr i32 kCircumflexSmallI = 0xEE;

}  // namespace

i32 pair_y_from_i_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a = Far(p, 0, 4, 0, 35, 1).idx;
  const Found b = FarOn(p, a, 8, a, 125, 1);
  // The + 1 counts both end columns: x from 40 to 48 gives 9 and stays an i, 40 to 49 gives 10 and
  // goes on.
  if (!b.ok || p[b.idx].x + 1 - p[a].x <= 9) return 'i';
  return PeakOn(p, a, b.idx, a, 0, 0).ok ? 'y' : 'i';
}

i32 pair_y_from_g_2(FetStroke* f) { return f[1].xy[0].x - f[0].xy[0].x > 20 ? 'y' : 'g'; }

i32 pair_y_from_z_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a = Far(p, 0, 2, 0, 40, 1).idx;
  const i32 b = Far(p, a, 6, a, 130, 1).idx;
  if (a == b) return 'z';
  const i32 theta = Dir(p, a, b);
  // A z is settled unless the chord runs close to direction 0: 44 and 315 go on, 45 and 314 do
  // not.
  if (theta >= 45 && theta <= 314) return 'z';
  const Found e = Far(p, a, b, a, theta, 0);
  if (!e.ok) return 'z';
  // A bulge over two thirds of the chord is a y at once: for a chord of 30, 21 gives 63 > 60, but
  // 20 does not.
  if (3 * abs_i32(e.dist) > 2 * Len(p, a, b)) return 'y';
  const Found c = FarOn(p, b + 1, kLast, b + 1, 0, 0);
  if (!c.ok) return 'z';
  const Found d = FarOn(p, b, c.idx, b + 1, 225, 1);
  // With d on b, the direction taken below would be that of an empty chord.
  if (!d.ok || d.idx == b) return 'z';
  const Found e2 = Far(p, b, d.idx, b, Dir(p, b, d.idx), 0);
  return e2.ok && e2.dist > -4 ? 'y' : 'z';
}

i32 pair_z_from_L(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 s = StartHook(&f[0], 1, 115);
  for (i32 k = s + 1; k <= 4; ++k) {
    if (p[k].x <= p[s].x + 20 || p[k - 1].x >= p[k].x) continue;
    i32 m = k + 1;
    while (m <= 5 && p[m].x == p[k].x) ++m;
    if (m > 5 || p[m].x >= p[k].x) continue;
    // The right-most corner of the top bar: a z turns sharply back there.
    const i32 turn = abs_i32(Turn(p, k));
    // The sense of the turn sets the limit: a turn of 90 degrees makes a z in one sense and leaves
    // an L in the other.
    if (Cw(p, k - 1, k, k + 1) > 0) return turn >= 30 ? 'z' : 'L';
    return turn >= 160 ? 'z' : 'L';
  }
  return 'L';
}

i32 pair_r_from_L(FetStroke* f, i32 t) {
  const BytePoint* p = f[0].xy;
  const i32 s = StartHook(&f[0], 3, 85);
  i32 k = -1;
  for (i32 i = s + 1; i <= 8; ++i) {
    if (p[i].y >= 71 && p[i - 1].y <= p[i].y && p[i + 1].y < p[i].y) {
      k = i;
      break;
    }
  }
  if (k < 0) return 'L';
  // Equal heights would divide by zero in the slope below.
  if (p[s].y == p[k].y) return t;
  // This is x run per y run in percent: from (30,10) to (50,90) it is -2000 / -80 = 25.
  const i32 slope = to_i16((p[s].x - p[k].x) * 100 / (p[s].y - p[k].y));
  if (abs_i32(slope) > 110) return t;
  const BytePoint mid{to_u8((p[s].x + p[k].x) / 2), to_u8((p[s].y + p[k].y) / 2)};
  const i32 e = EndHook(&f[0], 9, 75);
  if (e < k + 1) return 'L';
  for (i32 j = k + 1; j <= e; ++j) {
    if (zelGetYDist(slope, mid, p[j]) >= 0) return 'r';
  }
  return 'L';
}

i32 pair_s_from_l_1(FetStroke* f) {
  FetStroke copy = f[0];
  const i32 s = StartHook(&f[0], 3, 105);
  const i32 e = EndHook(&f[0], 10, 105);
  // Both hooks collapse onto the trimmed ends in a copy, so the straightness test does not see
  // them and the caller's stroke stays as it was.
  for (i32 k = 0; k < s; ++k) copy.xy[k] = f[0].xy[s];
  for (i32 k = e; k <= 10; ++k) copy.xy[k] = f[0].xy[e];
  return IsStraightLineY(&copy, 5) ? 'l' : 's';
}

i32 pair_N_from_r_1(FetStroke* f, i32 t) {
  const BytePoint* p = f[0].xy;
  const i32 s = StartHook(&f[0], 1, 120);
  const Found a = PeakOn(p, s, 6, s, 0, 1);
  if (!a.ok) return 'r';
  const Found b = PeakOn(p, a.idx, 10, a.idx, 0, 0);
  if (!b.ok) return 'r';
  const i32 theta = Dir(p, s, a.idx);
  if (theta < 31 || theta > 329 || In(theta, 150, 210)) return t;
  return Off(p, theta, a.idx, b.idx) > 20 ? 'N' : 'r';
}

i32 pair_K_from_R_2(FetStroke* f) {
  const BytePoint* p1 = f[1].xy;
  const BytePoint* p0 = f[0].xy;
  const i32 a = Far(p1, 0, 6, 0, 110, 1).idx;
  const i32 b = Far(p0, 0, 3, 0, 150, 1).idx;
  if (a <= 1 && p1[a].x - p0[b].x > 20) return 'K';
  const Found c = FarOn(p1, a + 1, 9, 9, 90, 0);
  if (!c.ok) return 'K';
  const i32 theta = Dir(p1, c.idx, a);
  // One point straying more than 20 to either side of the line makes an R; with a at 0 the loop is
  // empty and K stands.
  for (i32 k = 0; k < a; ++k) {
    if (abs_i32(Off(p1, theta, c.idx, k)) > 20) return 'R';
  }
  return 'K';
}

i32 pair_I_from_T_2(FetStroke* f) {
  GetMinMaxValue(f, 2);
  // The stem is the stroke reaching lower, f[0] on a tie, so GetMinMaxValue has to run before
  // this.
  const i32 stem = f[1].maxY > f[0].maxY ? 1 : 0;
  const BytePoint* bar = f[1 - stem].xy;
  const i32 a = Far(bar, 0, kLast, 0, 90, 1).idx;
  const i32 b = Far(bar, 0, kLast, 0, 90, 0).idx;
  if (abs_i32(bar[a].x - bar[b].x) <= 19) return 'I';
  const BytePoint* p = f[stem].xy;
  const i32 c = Far(p, 3, kLast, 1, 135, 0).idx;
  const i32 d = Far(p, 3, kLast, 1, 45, 1).idx;
  if (c == d || Len(p, c, d) < 21) return 'T';
  const i32 m = c < d ? c : d;
  return abs_i32(TurnOn(p, m)) < 121 ? 'T' : 'I';
}

i32 pair_i_from_13a_2(const CvtData* d, FetStroke* f) {
  const i32 s = GetTopStrokeIdx(f);
  // Mark size is asked before mark shape, so a dot never reaches the circumflex test.
  if (IsDotAccentSize(d, s)) return 'i';
  return pair_circumflex_from_acute(f, s) == kAccentCircumflex ? kCircumflexSmallI : kAcuteSmallL;
}
