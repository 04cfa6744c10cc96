// Resampling at equal arc length with corner snapping. Lengths are in tenths
// of the table distance, so the arithmetic stays integer.
#include "core/resample.h"

#include <cstring>
#include <new>

#include "core/geometry.h"
#include "core/int_math.h"
#include "core/work_memory.h"

namespace {

constexpr i32 kScratch = 500;
constexpr i16 kCornerTurn = 76;

// Process-global like the rest of the engine: segment and cumulative lengths.
u16 g_seg[kScratch];
u32 g_cum[kScratch];

InkPoint AsInk(ZelPoint p) { return {to_i16(p.x), to_i16(p.y)}; }

struct InkRun {
  using Point = ZelPoint;
  const CvtStroke* rec;
  static u16 Dist(Point a, Point b) { return newGetPointDist(AsInk(a), AsInk(b)); }
  i16 Corner(u32 last, u32 i, u16* dist, u16* corner) const { return newGetMaxAngle(last, i, rec, dist, corner); }
  static Point Inner(Point a, Point b, u32 back) {
    InkPoint o{};
    newFindInnerPoint(AsInk(a), AsInk(b), &o, back);
    return {to_u16(o.x), to_u16(o.y)};
  }
};

struct ByteRun {
  using Point = BytePoint;
  const BytePoint* pts;
  static u16 Dist(Point a, Point b) { return newGetPointDistB(a, b); }
  i16 Corner(u32 last, u32 i, u16* dist, u16* corner) const {
    i16 best = 0;
    u16 at = static_cast<u16>(last + 1);
    for (u32 c = last + 1; c < i; ++c) {
      const i16 turn = newGetThreePtAngleB(pts[c - 1], pts[c], pts[c + 1]);
      if (abs_i32(turn) >= kCornerTurn && abs_i32(turn) > abs_i32(best)) {
        best = turn;
        at = static_cast<u16>(c);
      }
    }
    *corner = at;
    *dist = newGetPointDistB(pts[last], pts[at]);
    return best;
  }
  static Point Inner(Point a, Point b, u32 back) {
    const i32 L = newGetPointDistB(a, b);
    if (L == 0) return b;
    const i32 k = static_cast<i32>(back);
    return {to_u8(((L >> 1) + a.x * k + b.x * (L - k)) / L), to_u8(((L >> 1) + a.y * k + b.y * (L - k)) / L)};
  }
};

// Resamples the n source points p (which the interpolation rewrites) to N
// output points.
template <class Run>
void ResampleRun(const Run& run, typename Run::Point* p, i32 n, i32 N, typename Run::Point* out, u16* srcIndex) {
  out[0] = p[0];
  if (srcIndex) {
    srcIndex[0] = 0;
    srcIndex[N - 1] = static_cast<u16>(n - 1);
  }
  for (i32 u = 1; u < n; ++u) g_seg[u] = to_u16(10 * Run::Dist(p[u - 1], p[u]));
  i32 last = 0;
  i32 k = 1;
  while (k <= N - 2) {
    if (last >= n - 1) {
      out[k] = p[n - 1];
      if (srcIndex) srcIndex[k] = static_cast<u16>(n - 1);
      ++k;
      continue;
    }
    g_cum[last + 1] = 10u * Run::Dist(p[last], p[last + 1]);
    for (i32 u = last + 2; u < n; ++u) g_cum[u] = g_cum[u - 1] + g_seg[u];
    const u32 step = g_cum[n - 1] / static_cast<u32>(N - k);
    i32 i = last + 1;
    while (i < n - 1 && g_cum[i] < step) ++i;
    bool placed = false;
    if (k >= 2 && k <= N - 3) {
      u16 dc = 0, c = 0;
      if (run.Corner(static_cast<u32>(last), static_cast<u32>(i), &dc, &c) != 0) {
        if (20u * dc < step && Run::Dist(p[i], p[c]) > dc) {
          // The corner is within half a step of the previous output point:
          // move that point onto the corner and place this one again.
          out[k - 1] = p[c];
          if (srcIndex) srcIndex[k - 1] = c;
          last = c;
          continue;
        }
        out[k] = p[c];
        last = c;
        placed = true;
      }
    }
    if (!placed) {
      if (g_cum[i] == step) {
        out[k] = p[i];
        last = i;
      } else {
        // Rounded to the nearest unit: cut off, the tenths push every point
        // along, which bunches the points of small ink and not of large.
        out[k] = Run::Inner(p[i - 1], p[i], (g_cum[i] - step + 5) / 10);
        p[i - 1] = out[k];
        last = i - 1;
      }
    }
    if (srcIndex) srcIndex[k] = static_cast<u16>(last);
    ++k;
  }
  out[N - 1] = p[n - 1];
}

// Clamps negative coordinates and pads a short stroke with its last point
// (an empty stroke with the origin); returns the point count to resample.
i32 PrepareStroke(CvtStroke* r, i32 padTo) {
  i32 n = r->nPts;
  for (i32 i = 0; i < n; ++i) {
    if (to_i16(r->points[i].x) < 0) r->points[i].x = 0;
    if (to_i16(r->points[i].y) < 0) r->points[i].y = 0;
  }
  const ZelPoint fill = n > 0 ? r->points[n - 1] : ZelPoint{0, 0};
  for (; n < padTo; ++n) r->points[n] = fill;
  return n;
}

void ResampleStroke(CvtStroke* r, i32 N, i32 padTo, ZelPoint* out, u16* srcIndex) {
  const i32 n = PrepareStroke(r, padTo);
  ResampleRun(InkRun{r}, r->points, n, N, out, srcIndex);
  r->nPts = static_cast<u16>(N);
  std::memcpy(r->points, out, sizeof(ZelPoint) * static_cast<size_t>(N));
}

}  // namespace

i32 newPreprocessing(CvtData* d) {
  newSimplyLine(d, kFetPoints);
  return 1;
}

void newSimplyLine(CvtData* d, i32 N) {
  if (N < 1 || N > kFetPoints) return;
  static ZelPoint out[kFetPoints];
  for (i32 s = 0; s < d->nStrokes && s < kMaxCvtStrokes; ++s) {
    ResampleStroke(&d->strokes[s], N, kFetPoints, out, d->strokes[s].srcIndex);
  }
}

void CustomSimplyLine(CvtData* d, i32 N, ZelPoint* scratch) {
  if (N < 1 || N > 24) return;
  for (i32 s = 0; s < d->nStrokes && s < kMaxCvtStrokes; ++s) {
    std::memset(scratch, 0, sizeof(ZelPoint) * static_cast<size_t>(N));
    ResampleStroke(&d->strokes[s], N, N, scratch, nullptr);
  }
}

i32 ResampleInk(const RCCONTEXT* ctx, const InkC* ink, CvtData* d, i32 N) {
  if (N >= 25 || N < 1) return 0;
  if (!Ink2engData(ctx, ink, d)) return 0;
  const CvtBox box = ToFineUnit(d);
  ZelPoint scratch[24];
  CustomSimplyLine(d, N, scratch);
  for (i32 s = 0; s < d->nStrokes; ++s) {
    for (i32 i = 0; i < N; ++i) SizeNormalize(d, &d->strokes[s].points[i]);
  }
  d->box = box;
  return 1;
}

i32 RegulateSamplePts(BytePoint* p, i32 n) {
  if (n > kScratch) return 0;
  if (n < 1) return 1;
  BytePoint* out = new (std::nothrow) BytePoint[static_cast<size_t>(n)];
  if (!out) {
    ZEL_NoMemory();
    return 0;
  }
  ResampleRun(ByteRun{p}, p, n, n, out, nullptr);
  std::memcpy(p, out, sizeof(BytePoint) * static_cast<size_t>(n));
  delete[] out;
  return 1;
}

i16 newGetMaxAngle(u32 last, u32 i, const CvtStroke* r, u16* dist, u16* corner) {
  i16 best = 0;
  u32 at = last + 1;
  for (u32 c = last + 1; c < i; ++c) {
    const i16 turn = newGetThreePtAngle(AsInk(r->points[c - 1]), AsInk(r->points[c]), AsInk(r->points[c + 1]));
    if (abs_i32(turn) >= kCornerTurn && abs_i32(turn) > abs_i32(best)) {
      best = turn;
      at = c;
    }
  }
  *corner = static_cast<u16>(at);
  *dist = newGetPointDist(AsInk(r->points[last]), AsInk(r->points[at]));
  return best;
}

i16 newFindInnerPoint(InkPoint a, InkPoint b, InkPoint* out, u32 back) {
  const i32 L = newGetPointDist(a, b);
  if (L == 0) {
    *out = b;
    return out->y;
  }
  // 64 bits: a long segment of huge ink gives products beyond 32 bits.
  const i64 k = back;
  out->x = to_i16(static_cast<i32>(((L >> 1) + a.x * k + b.x * (L - k)) / L));
  out->y = to_i16(static_cast<i32>(((L >> 1) + a.y * k + b.y * (L - k)) / L));
  return out->y;
}
