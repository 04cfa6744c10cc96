// The Ђ group (Ђ, Ћ, Б and their small forms) and П against ћ, written with
// two or three strokes: a Ћ has a second hump, a Б a closed bowl, a Ђ a
// hook that swings back under its stem.
#include <cstdlib>

#include "disambig/cyrillic_pair.h"
#include "disambig/stroke_points.h"

namespace {

constexpr i32 kTshe = 0x040B;
constexpr i32 kDje = 0x0402;
constexpr i32 kBe = 0x0411;

i32 Centre2(const FetStroke& s) { return s.minY + s.maxY; }

// The stroke whose box centre is lowest, the first on ties.
i32 LowestCentre(const FetStroke* f, i32 n) {
  i32 lo = 0;
  for (i32 k = 1; k < n; ++k) {
    if (Centre2(f[k]) > Centre2(f[lo])) lo = k;
  }
  return lo;
}

// A hump: a bottom of a..b whose turn runs against the stem's.
bool HasHump(const BytePoint* p, i32 a, i32 b) {
  for (i32 q = a; q <= b; ++q) {
    if (IsBottom(p, q) && Cw(p, q - 1, q, q + 1) < 0) return true;
  }
  return false;
}

i32 LastLowest(const BytePoint* p, i32 a, i32 b) {
  i32 best = b;
  for (i32 k = b - 1; k >= a; --k) {
    if (p[k].y > p[best].y) best = k;
  }
  return best;
}

// d[from-1 .. 11] is the offset of the bowl stroke p from the stem line.
// The bowl swells to its first peak m; a Б closes back near the stem while
// still high enough (within window of low), a Ђ falls back less far.
i32 Bowl(const i32* d, const BytePoint* p, i32 from, i32 low, i32 window) {
  i32 m = -1;
  for (i32 q = from; q <= 10; ++q) {
    if (d[q - 1] <= d[q] && d[q] > d[q + 1]) {
      m = q;
      break;
    }
  }
  if (m < 0) return kTshe;
  for (i32 q = m + 1; q <= 11; ++q) {
    if (low > p[q].y - window && d[q] < 2 * d[m] / 5) return kBe;
  }
  for (i32 q = m + 1; q <= 11; ++q) {
    if (d[q] < 7 * (d[m] / 10)) return kDje;
  }
  return kTshe;
}

}  // namespace

i32 pair_041f_from_045b(FetStroke* f) {
  GetMinMaxValue(f, 3);
  const bool level = f[2].xy[f[2].topIdx].y - f[1].xy[f[1].topIdx].y < 10;
  return level && f[2].minX - f[0].maxX > 7 ? 0x041F : 0x045B;
}

i32 pair_0402_from_040b_2(FetStroke* f, i32 top) {
  GetMinMaxValue(f, 2);
  const BytePoint* p = f[LowestCentre(f, 2)].xy;
  const i32 t = FirstHighest(p, 0, 3);
  i32 b = -1;
  for (i32 q = t + 2; q <= 9; ++q) {
    if (IsBottom(p, q)) {
      b = q;
      break;
    }
  }
  if (b < 0) return top;
  if (HasHump(p, b + 2, 10)) return kTshe;
  if (p[t].y == p[b].y) return top;
  const i32 s = (p[t].x - p[b].x) * 100 / (p[t].y - p[b].y);
  if (std::abs(s) > 199) return top;
  i32 d[kFetPoints] = {};
  for (i32 q = b + 1; q <= 11; ++q) d[q] = zelGetXDist(s, p[t], p[q]);
  return Bowl(d, p, b + 2, p[b].y, 17);
}

i32 pair_0402_from_040b_3(FetStroke* f, i32 top) {
  GetMinMaxValue(f, 3);
  const i32 lo = LowestCentre(f, 3);
  i32 hi = lo == 0 ? 1 : 0;
  for (i32 k = 0; k < 3; ++k) {
    if (k != lo && Centre2(f[k]) < Centre2(f[hi])) hi = k;
  }
  const BytePoint* p = f[lo].xy;
  if (HasHump(p, 5, 10)) return kTshe;
  const BytePoint* m = f[3 - lo - hi].xy;
  const i32 t = FirstHighest(m, 0, 3);
  const i32 b = LastLowest(m, 7, 11);
  if (m[t].y == m[b].y) return top;
  const i32 s = (m[t].x - m[b].x) * 100 / (m[t].y - m[b].y);
  if (std::abs(s) > 199) return top;
  i32 d[kFetPoints] = {};
  for (i32 q = 2; q <= 11; ++q) d[q] = zelGetXDist(s, m[t], p[q]);
  return Bowl(d, p, 3, m[b].y, 12);
}
