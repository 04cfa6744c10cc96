// One-stroke letters whose stroke waves up and down: ш, щ, т and Ж, told
// apart by the turns at their bottoms and tops and by what follows the last.
#include "disambig/cyrillic_pair.h"
#include "disambig/stroke_points.h"

namespace {

// The first local bottom (or top) of y in a..b, -1 for none.
i32 NextBottom(const BytePoint* p, i32 a, i32 b) {
  for (i32 k = a < 1 ? 1 : a; k <= b && k <= 10; ++k) {
    if (IsBottom(p, k)) return k;
  }
  return -1;
}
i32 NextTop(const BytePoint* p, i32 a, i32 b) {
  for (i32 k = a < 1 ? 1 : a; k <= b && k <= 10; ++k) {
    if (IsTop(p, k)) return k;
  }
  return -1;
}

bool Within(i32 v, i32 lo, i32 hi) { return v >= lo && v <= hi; }

}  // namespace

i32 pair_0436_from_0442_1(FetStroke* f, i32 top) {
  const BytePoint* p = f[0].xy;
  const i32 k1 = NextBottom(p, 2, 5);
  const i32 k2 = k1 < 0 ? -1 : NextTop(p, k1 + 1, 7);
  const i32 k3 = k2 < 0 ? -1 : NextBottom(p, k2 + 1, 9);
  const i32 k4 = k3 < 0 ? -1 : NextTop(p, k3 + 1, 10);
  if (k4 < 0 || p[k1].y == p[k3].y) return top;
  const i32 s = (p[k1].x - p[k3].x) * 100 / (p[k1].y - p[k3].y);
  if (!Within(s, -100, 40)) return top;
  // Ж: after its last top the stroke swings far back across the line of
  // its bottoms.
  i32 d[kFetPoints] = {};
  for (i32 q = k4; q <= 11; ++q) d[q] = zelGetXDist(s, p[k1], p[q]);
  for (i32 q = k4 + 1; q <= 10; ++q) {
    if (d[q] <= d[q - 1] && d[q] < d[q + 1] && d[q] < d[k4] - 350) return 0x0416;
  }
  return 0x0442;
}

i32 confirm_0436_0442_0448_0449_1(FetStroke* f, i32 top) {
  const BytePoint* p = f[0].xy;
  const i32 k1 = NextBottom(p, FirstHighest(p, 0, 2) + 1, 10);
  const i32 k2 = k1 < 0 ? -1 : NextTop(p, k1 + 1, 10);
  const i32 k3 = k2 < 0 ? -1 : NextBottom(p, k2 + 1, 10);
  const i32 t4 = k3 < 0 ? -1 : NextTop(p, k3 + 1, 10);
  if (t4 < 0) return top;
  const i32 k4 = FirstLowest(p, t4 + 1, 11);
  if (!Within(Turn(p, k1), 1, 164)) return Within(Turn(p, k2), 1, 169) ? pair_0436_from_0442_1(f, top) : top;
  if (k4 < 11 && Turn(p, k4) < 0) return 0x0449;
  return p[k4].y - p[k3].y <= -5 ? 0x0448 : 0x0449;
}
