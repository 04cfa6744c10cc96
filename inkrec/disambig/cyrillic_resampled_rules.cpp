// Cyrillic look-alikes told apart on the first stroke resampled to 24
// points: the arches and hooks of и, п, н, ы, ц, ч and г need the finer
// spacing. Each rule answers 0 when the buffer does not hold such a stroke.
#include <cstdlib>

#include "disambig/cyrillic_pair.h"
#include "disambig/ink_points.h"

namespace {

constexpr i32 kLast = kResampledPoints - 1;

i32 Hi(const InkPoint* q, i32 a, i32 b) { return Ext16(q, a, b, 0, 1, a); }
i32 Lo(const InkPoint* q, i32 a, i32 b) { return Ext16(q, a, b, 0, 0, a); }

// The two arches of a one-stroke и or п: the top a of the first stem, its
// foot b, the foot c of the last stem and the top d of the arch between.
struct Arches {
  i32 a, b, c, d;
};

Arches FindArches(const InkPoint* q) {
  Arches r{};
  r.a = Hi(q, 0, 4);
  r.b = Lo(q, r.a + 1, 12);
  r.c = Lo(q, 16, kLast);
  r.d = Hi(q, r.b + 1, r.c - 1);
  return r;
}

}  // namespace

i32 pair_0433_from_0427_1(const CvtData* d) {
  Resampled24 r;
  if (!LoadResampled(d, &r)) return 0;
  const InkPoint* q = r.q;
  const i32 p2 = Ext16(q, 6, 12, 100, 1, 6);
  i32 p3 = Ext16(q, 0, 8, 50, 0, 0);
  if (p2 - p3 > 4) {
    const Found f = Bow16(q, p3, p3 + 4, 1);
    if (f.ok && f.dist >= 2) p3 = f.idx;
  }
  const Found g = Bow16(q, p3, p2, 0);
  return g.ok && g.dist >= 1 ? 0x0427 : 0x0433;
}

i32 pair_0438_from_043f_1(const CvtData* d) {
  Resampled24 r;
  if (!LoadResampled(d, &r)) return 0;
  const InkPoint* q = r.q;
  const Arches s = FindArches(q);
  const i32 h1 = Depth(Bow16(q, s.b, s.d, 1)) + Depth(Bow16(q, s.d, (s.c + s.d) / 2, 1));
  if (h1 < 2) return 0x0438;
  if (h1 > 14) return 0x043F;
  const i32 h0 = Depth(Bow16(q, (s.a + s.b) / 2, s.b, 0)) + Depth(Bow16(q, s.b, s.d, 0));
  if (h0 > 14 || h0 - h1 >= 2) return 0x0438;
  if (h0 - h1 < -2) return 0x043F;
  const Found tail = Bow16(q, s.d, kLast, 0);
  return tail.ok && tail.dist > 25 ? 0x043F : 0x0438;
}

i32 pair_043f_from_043d_1(const CvtData* d) {
  Resampled24 r;
  if (!LoadResampled(d, &r)) return 0;
  const InkPoint* q = r.q;
  const Arches s = FindArches(q);
  // н: the first stem bends out at its middle where the bar leaves it.
  const Found bar = Bow16(q, s.b, (s.b + 2 * s.d) / 3, 1);
  if (!bar.ok || bar.dist < 7) return 0x043F;
  const i32 y5 = 5 * q[bar.idx].y;
  if (!(q[s.b].y + 4 * q[s.a].y <= y5 && y5 <= 4 * q[s.b].y + q[s.a].y)) return 0x043F;
  const Found knee = Bow16(q, (2 * s.b + s.d) / 3, s.d, 0);
  if (!knee.ok || knee.dist < 4) return 0x043F;
  return 7 * q[knee.idx].y >= 6 * q[s.d].y + q[s.c].y ? 0x043D : 0x043F;
}

i32 pair_0446_from_0447(const CvtData* d) {
  Resampled24 r;
  if (!LoadResampled(d, &r)) return 0;
  const InkPoint* q = r.q;
  const i32 a = Lo(q, 14, kLast);
  if (a > 22) {
    const i32 b = Hi(q, 8, 12);
    const Found f = Bow16(q, (a + b) / 2, a, 1);
    return !f.ok || f.dist < 3 ? 0x0447 : 0x0446;
  }
  return Cw16(q, a - 1, a, a + 1) < 1 ? 0x0447 : 0x0446;
}

i32 pair_0418_from_0426(const CvtData* d) {
  Resampled24 r;
  if (!LoadResampled(d, &r)) return 0;
  const InkPoint* q = r.q;
  const i32 a = Ext16(q, 14, kLast, 135, 0, 14);
  const i32 b = Ext16(q, 14, kLast, 45, 1, 14);
  if (b < a) return 0x0446;
  if (a < 22) {
    const Found f = Bow16(q, a, kLast, 1);
    return Cw16(q, a - 1, a, a + 1) > 0 || (f.ok && f.dist > 7) ? 0x0446 : 0x0438;
  }
  const Found f = Bow16(q, a - 5, a, 1);
  if (f.ok && f.dist > 4 && (f.dist > 8 || q[f.idx].y > 34)) return 0x0446;
  return 0x0438;
}

i32 confirm_044b_1(const CvtData* d) {
  Resampled24 r;
  if (!LoadResampled(d, &r)) return 0;
  const InkPoint* q = r.q;
  constexpr i32 n = kResampledPoints;
  const i32 k = Hi(q, 0, 5);
  // m: the point farthest to the lower left of the stem of ы, stopping after
  // the first bottom in the lower half.
  i32 m = 0;
  i32 best = q[k].x - q[k].y;
  for (i32 p = k + 1; p <= n / 2 - 1; ++p) {
    if (q[p].x - q[p].y < best) {
      best = q[p].x - q[p].y;
      m = p;
    }
    if (q[p].y > 50 && q[p - 1].y <= q[p].y && q[p].y > q[p + 1].y) break;
  }
  if (q[k].y == q[m].y) return 0;
  const i32 s = (q[k].x - q[m].x) * 100 / (q[k].y - q[m].y);
  if (std::abs(s) > 200) return 0;
  const i32 u = LastHighest(q, m + 1, n - 4);
  const auto off = [&q](i32 p) { return q[p].x > 68 || q[p].y < 20; };
  if (off(m + 1)) return 0;
  // The offset of the bowl from the stem's slant: its peak G, then the last
  // valley g after it.
  i32 x[kResampledPoints + 1] = {};
  i32 end = m;
  for (i32 p = m + 1; p <= u && !off(p); ++p) {
    x[p] = zelGetXDist16(s, q[m], q[p]);
    end = p;
  }
  x[m] = 0;
  bool haveG = false;
  bool haveg = false;
  i32 G = 0;
  i32 g = 0;
  for (i32 p = m + 1; p < end; ++p) {
    if (!haveG) {
      if (x[p] >= x[p - 1] && x[p] > x[p + 1]) {
        G = x[p];
        haveG = true;
      }
    } else if (x[p] <= x[p - 1] && x[p] < x[p + 1]) {
      g = x[p];
      haveg = true;
    }
  }
  if (!haveG || !haveg) return 0;
  if (G > 860 && G - g > 400) return 1;
  return G >= 421 && G <= 860 && G - g >= 851 ? 1 : 0;
}

i32 confirm_0438_043d_043f_044b_1(FetStroke* f, const CvtData* d) {
  const BytePoint* p = f[0].xy;
  const i32 i = FirstHighest(p, 0, 3);
  const i32 j = FirstLowest(p, i + 1, 5);
  if (Turn(p, j) > 134 && confirm_043a_1(f)) return 0x043A;
  if (pair_043f_from_043d_1(d) == 0x043D) return 0x043D;
  return pair_0438_from_043f_1(d);
}
