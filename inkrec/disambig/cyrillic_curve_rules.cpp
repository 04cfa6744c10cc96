// One-stroke Cyrillic letters with a hook or a bowl: ч against и, у and ц,
// з against У, а against и, and the kink that marks к.
#include <cstdlib>

#include "disambig/cyrillic_pair.h"
#include "disambig/stroke_points.h"

// The first bottom a is measured against a level 70% of the way down from the peak c to the second
// bottom b. With b.y 90 and c.y 20 the level is 69, so a.y 60 gives 600 < 690 and ч, while a.y 80
// gives и.
i32 pair_0447_from_0438(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a = FirstLowest(p, 2, 5);
  const i32 b = FirstLowest(p, 7, 11);
  const i32 c = FirstHighest(p, a + 1, b - 1);
  return 10 * p[a].y < 7 * p[b].y + 3 * p[c].y ? 0x0447 : 0x0438;
}

i32 pair_0443_from_0447(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a = FirstLowest(p, 7, 11);
  // A bottom at point 11 has no following point to form a turn with, so the sign of the turn
  // decides only up to 10; the bow tests below handle a stroke that ends at its lowest point.
  if (a <= 10) return Cw(p, a - 1, a, a + 1) > 0 ? 0x0443 : 0x0447;
  const i32 b = FirstHighest(p, 4, 6);
  i32 m = (a + b) / 2;
  if (a - m < 2) m = a - 2;
  const Found down = Bow(p, m, a, 0);
  if (down.ok && down.dist > 2) return 0x0447;
  const Found up = Bow(p, m, a, 1);
  if (up.ok && up.dist > 2) return 0x0443;
  const i32 c = FirstHighest(p, 0, 3);
  const Found q = Bow(p, c, b, 0);
  if (q.ok && (Depth(Bow(p, c, q.idx, 0)) + Depth(Bow(p, q.idx, b, 0)) <= 9 || Dir5(p, b, a) < 250)) return 0x0443;
  return 0x0447;
}

// Each feature adds votes for one letter or abstains in a middle band, and a tie returns def, so
// the caller's default decides doubtful shapes.
i32 pair_0443_from_0446(FetStroke* f, i32 def) {
  const BytePoint* p = f[0].xy;
  const i32 a = Ext(p, 0, 2, 155, 1);
  const i32 b = Ext(p, 3, 6, 155, 1);
  const Found g = Bow(p, a, b, 0);
  if (!g.ok) return def;
  // Votes for у (u) and ц (c): a shallow first arm, a tail swinging left
  // under the letter and a straight descent speak for у.
  i32 u = g.dist < 40 ? 1 : 0;
  // Together with the test above, a first arm of depth 40 to 60 gives no vote to either side.
  i32 c = g.dist > 60 ? 1 : 0;
  const i32 e7 = Ext(p, 7, 10, 30, 0);
  const i32 d = FirstLeftmost(p, e7, 11);
  if (p[a].x >= p[d].x) {
    u += 2;
  } else if (p[b].x <= p[d].x) {
    c += 2;
  }
  const i32 len = newGetPointDistB(p[b], p[e7]);
  if (len > 0) {
    // Dividing by the chord length keeps the turn value from growing with the chord itself;
    // results of 19 to 40 abstain, and a zero length skips the vote.
    const i32 t = Cw(p, b, e7, g.idx) / len;
    if (t <= 18) {
      u += 2;
    } else if (t > 40) {
      c += 2;
    }
  }
  if (Dir5(p, e7, 11) > 140) u += 2;
  const i32 e = Ext(p, e7 - 1, e7, 85, 1);
  const i32 k = Depth(Bow(p, b, e, 0));
  if (k > 12) {
    c += 3;
  } else if (k > 9) {
    c += 2;
  } else if (k > 4) {
    c += 1;
  } else if (k > 1) {
    u += 1;
  } else {
    u += 2;
  }
  if (u > c) return 0x0443;
  if (u < c) return 0x0446;
  return def;
}

i32 pair_0423_from_0437(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a = Ext(p, 0, 6, 40, 1);
  const i32 b = Ext(p, 0, 6, 140, 1);
  // With fewer than two steps between a and b there is no point between them that could bow, so з
  // stands.
  if (b - a < 2) return 0x0437;
  return Bow(p, a, b, 0).ok ? 0x0423 : 0x0437;
}

i32 pair_0430_from_0438(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a = Ext(p, 2, 5, 20, 0);
  const i32 b = Ext(p, 8, 11, 150, 0);
  const i32 c = Ext(p, 0, a - 1, 110, 1);
  const i32 d = Ext(p, a + 1, a + 5, 30, 1);
  const BytePoint m{to_u8((p[a].x + p[b].x) / 2), p[a].y};
  i32 hi = -32768;
  for (i32 k = c; k <= a; ++k) {
    const i32 v = zelRecClockwiseB(p[d], m, p[k]);
    if (v > hi) hi = v;
  }
  i32 lo = 32767;
  for (i32 k = 0; k <= c; ++k) {
    const i32 v = zelRecClockwiseB(p[d], m, p[k]);
    if (v < lo) lo = v;
  }
  // Point c belongs to both scans, so lo never exceeds hi. а needs lo below 68% of hi: with hi
  // 100, lo 60 gives 1500 < 1700 and а, while 70 gives 1750 and и.
  return 25 * lo < 17 * hi ? 0x0430 : 0x0438;
}

i32 confirm_043a_1(FetStroke* f) {
  const BytePoint* p = f[0].xy;
  constexpr BytePoint kCentre{50, 50};
  const i32 k = FirstHighest(p, 0, 4);
  // j: the end of the upper arm, farthest along x - 0.6 y to the lower left.
  const i32 j = k + 2 > 5 ? k + 1 : FirstBest(p, k + 2, 5, [&](BytePoint u, BytePoint v) {
    return zelGetXDist(60, kCentre, u) < zelGetXDist(60, kCentre, v);
  });
  if (p[k].y == p[j].y) return 0;
  const i32 s = (p[k].x - p[j].x) * 100 / (p[k].y - p[j].y);
  // s is the arm's x change per 100 units of y, so anything flatter than two across for one down
  // is refused.
  if (std::abs(s) > 200) return 0;
  const auto off = [&](i32 q) { return static_cast<i32>(zelGetXDist(s, p[k], p[q])); };
  const i32 i2 = FirstHighest(p, 6, 8);
  const i32 from = p[i2].y > p[9].y ? 10 : i2 + 1;
  const i32 x0 = off(from - 1);
  for (i32 q = from; q <= 10; ++q) {
    // Only the first local minimum of the offset counts; on a flat run it is the last equal point.
    // Stopping at 10 keeps q + 1 inside the twelve points.
    if (off(q) <= off(q - 1) && off(q) < off(q + 1)) {
      if (p[q].y < 31) return 0;
      // The stroke must come back to under 60% of its starting offset: from 20, a reduced offset
      // of 11 passes (55 < 60) and 12 fails.
      return 5 * (off(q) / 100) < 3 * (x0 / 100) ? 1 : 0;
    }
  }
  return 0;
}
