// The elastic distance of one model stroke to one sample stroke: dynamic
// programming within a band of slopes 1:3 to 3:1, with position costs and
// direction and turn costs on merged polylines.
#include <algorithm>

#include "core/int_math.h"
#include "hangul/jaso_match.h"

// Both tables step by 15 degrees, so index 12 is reached only by a difference of exactly 180.
const u16 _unDirCost[13] = {0, 1, 2, 3, 4, 5, 7, 9, 11, 14, 17, 20, 23};
const u16 _unTurnCost[13] = {0, 0, 4, 8, 16, 32, 48, 64, 80, 96, 112, 128, 144};

namespace {

// Gives the smaller angle between two directions: 350 becomes 10.
i32 FoldTo180(i32 d) {
  d = abs_i32(d) % 360;
  return d > 180 ? 360 - d : d;
}

// Band of the local costs of row i, clamped to the sample.
void LocalBand(i32 i, i32 M, i32 S, i32* lo, i32* hi) {
  *lo = std::max({i / 3, S + 3 * (i - M), 0});
  *hi = std::min(S - 1 - (M - 1 - i) / 3, 3 * i + 2);
}

// Columns of row i that a path can reach from the first cell and still leave for the last one.
// With M = S = 4, row 1 spans columns 1 to 2.
void PathBand(i32 i, i32 M, i32 S, i32* lo, i32* hi) {
  if (i == 0) {
    *lo = *hi = 0;
    return;
  }
  *lo = std::max({(i + 2) / 3, S + 2 - 3 * M + 3 * i, 0});
  *hi = std::min(S - 1 - (M + 1 - i) / 3, 3 * i);
}

// Inner points compare turns and add half the direction cost: turns 50 degrees apart and
// directions 30 apart cost 8 + 1 = 9. End points have no turn, so there the direction counts in
// full.
i32 AngleCost(const MergedStroke& m, i32 a, const MergedStroke& s, i32 b) {
  const i32 d = FoldTo180(m.dir[a] - s.dir[b]);
  if (a > 0 && a < m.count - 1 && b > 0 && b < s.count - 1) {
    const i32 t = FoldTo180(m.turn[a] - s.turn[b]);
    return _unTurnCost[t / 15] + _unDirCost[d / 15] / 2;
  }
  return _unDirCost[d / 15];
}

}  // namespace

// Approximates the angle without trigonometry. In each octant the ratio of the shorter to the
// longer side runs from 0 to full, and the octants together span 8 * full before the division.
// With full = 360, the move (1, 1) gives 45 and (0, 1) gives 90. Equal points give 0.
i16 HMATCH_FowlerAngle(i32 x0, i32 y0, i32 x1, i32 y1, i32 full) {
  const i32 dx = x1 - x0, dy = y1 - y0;
  const i32 ax = abs_i32(dx), ay = abs_i32(dy);
  if (ax == 0 && ay == 0) return 0;
  const bool wide = ax >= ay;
  const i32 r = wide ? full * ay / ax : full * ax / ay;
  i32 v;
  if (dx >= 0 && dy >= 0)
    v = wide ? r : 2 * full - r;
  else if (dx < 0 && dy >= 0)
    v = wide ? 4 * full - r : r + 2 * full;
  else if (dx >= 0)
    v = wide ? 8 * full - r : r + 6 * full;
  else
    v = wide ? r + 4 * full : 6 * full - r;
  v /= 8;
  // A very flat move with slightly negative dy has r truncated to 0 and lands on full itself. The
  // clamp keeps results within 0 to full - 1.
  return to_i16(v == full ? full - 1 : v);
}

// Builds the rounded-down root bit by bit from the top. Starting at bit 15 keeps t * t within 32
// bits.
u32 MATCH_Sqrt(u32 v) {
  u32 r = 0;
  for (u32 bit = 1u << 15; bit != 0; bit >>= 1) {
    const u32 t = r | bit;
    if (t * t <= v) r = t;
  }
  return r;
}

void MATCH_MergeNearAngPoint8(const u8* points, i32 first, i32 end, MergedStroke* out) {
  const i32 n = end - first;
  const u8(*p)[2] = reinterpret_cast<const u8(*)[2]>(points + 2 * first);
  i32 length = 0;
  for (i32 k = 0; k + 1 < n; ++k) length += abs_i32(p[k + 1][0] - p[k][0]) + abs_i32(p[k + 1][1] - p[k][1]);
  // A piece is short when it is under a quarter of length / n: with 10 points and length 200,
  // under 5. If all points coincide, length is 0 and nothing merges.
  const auto shortPiece = [&](i32 k) {
    return (abs_i32(p[k + 1][0] - p[k][0]) + abs_i32(p[k + 1][1] - p[k][1])) * 4 * n < length;
  };
  out->count = 0;
  for (i32 k = 0; k < n;) {
    i32 sx = p[k][0], sy = p[k][1], m = 1;
    out->map[k] = static_cast<u8>(out->count);
    // The last point always stays a point of its own.
    while (k + 1 < n - 1 && shortPiece(k)) {
      ++k;
      sx += p[k][0];
      sy += p[k][1];
      ++m;
      out->map[k] = static_cast<u8>(out->count);
    }
    // A merged point is the rounded-down mean of its group. The position costs still use the
    // original points; only angles come from the merged ones.
    out->xy[out->count][0] = static_cast<u8>(sx / m);
    out->xy[out->count][1] = static_cast<u8>(sy / m);
    ++out->count;
    ++k;
  }
}

void MATCH_CalcCurvatureAngPt(MergedStroke* s) {
  const i32 K = s->count;
  for (i32 k = 0; k + 1 < K; ++k)
    s->dir[k] = HMATCH_FowlerAngle(s->xy[k][0], s->xy[k][1], s->xy[k + 1][0], s->xy[k + 1][1], 360);
  // The last point starts no piece, so it repeats the direction before it; a lone point gets 0.
  s->dir[K - 1] = K >= 2 ? s->dir[K - 2] : 0;
  s->turn[0] = 0;
  s->turn[K - 1] = 0;
  for (i32 k = 1; k + 1 < K; ++k) {
    // Brings the turn into -179 to 180, so going from direction 350 to 10 is a turn of 20, not
    // -340.
    i32 e = s->dir[k] - s->dir[k - 1];
    while (e > 180) e -= 360;
    while (e <= -180) e += 360;
    s->turn[k] = to_i16(e);
  }
}

// Fills a table of local costs, then accumulates the cheapest path from the first point pair to
// the last. Both tables are M rows of S columns packed without gaps, so the stride changes with
// the sample stroke.
i16 MATCH_Elastic_Ang_P05(const u8* modelPoints, i32 mFirst, i32 mEnd, const u8* samplePoints, i16 sFirst, i16 sEnd,
                          MatchWork* work, i8 type) {
  const i32 M = mEnd - mFirst, S = sEnd - sFirst;
  if (!modelPoints || !samplePoints || !work || M < 1 || S < 1 || M > kJasoMaxPoints || S > kJasoMaxPoints)
    return kMatchCap;
  MergedStroke& ms = work->model;
  MergedStroke& ss = work->sample;
  MATCH_MergeNearAngPoint8(modelPoints, mFirst, mEnd, &ms);
  MATCH_MergeNearAngPoint8(samplePoints, sFirst, sEnd, &ss);
  MATCH_CalcCurvatureAngPt(&ms);
  MATCH_CalcCurvatureAngPt(&ss);
  const u8* mp = modelPoints + 2 * mFirst;
  const u8* sp = samplePoints + 2 * sFirst;
  std::fill_n(work->local, M * S, 0);
  std::fill_n(work->acc, M * S, 0);
  const auto c = [&](i32 i, i32 j) -> i32 { return work->local[i * S + j]; };
  for (i32 i = 0; i < M; ++i) {
    i32 lo, hi;
    // The local band reaches up to two columns past the path band, because the steps below also
    // read cells beside the path.
    LocalBand(i, M, S, &lo, &hi);
    for (i32 j = lo; j <= hi; ++j) {
      const i32 dx = abs_i32(mp[2 * i] - sp[2 * j]), dy = abs_i32(mp[2 * i + 1] - sp[2 * j + 1]);
      work->local[i * S + j] = static_cast<u16>(9 * dy / 10 + dx + AngleCost(ms, ms.map[i], ss, ss.map[j]));
    }
  }
  // For consonants the stroke's first and last point pairs count double; vowels are left as they
  // are.
  if (type == kJasoInitial || type == kJasoFinal) {
    work->local[0] = static_cast<u16>(2 * work->local[0]);
    work->local[M * S - 1] = static_cast<u16>(2 * work->local[M * S - 1]);
  }
  const auto inBand = [&](i32 i, i32 j) {
    if (i < 0 || j < 0) return false;
    i32 lo, hi;
    PathBand(i, M, S, &lo, &hi);
    return j >= lo && j <= hi;
  };
  const auto D = [&](i32 i, i32 j) -> i32 { return work->acc[i * S + j]; };
  work->acc[0] = static_cast<u16>(std::min<i32>(2 * c(0, 0), kMatchCap));
  for (i32 i = 1; i < M; ++i) {
    i32 lo, hi;
    PathBand(i, M, S, &lo, &hi);
    for (i32 j = lo; j <= hi; ++j) {
      // Starting from the cap keeps every stored value at 600 or less, and a cell without a usable
      // predecessor stays at 600.
      i32 best = kMatchCap;
      const auto take = [&](i32 v) { best = std::min(best, v); };
      // A diagonal move weighs its cell twice, a straight one once. Every full path therefore has
      // a total weight of M + S, which is what lets MATCH_ScoreModel divide by the number of
      // points.
      if (inBand(i - 1, j - 1)) take(D(i - 1, j - 1) + 2 * c(i, j));
      // Two rows for one column: the diagonal move comes either first or last, and both orders are
      // tried.
      if (inBand(i - 2, j - 1)) {
        take(D(i - 2, j - 1) + 2 * c(i - 1, j) + c(i, j));
        take(D(i - 2, j - 1) + c(i - 1, j - 1) + 2 * c(i, j));
      }
      // Three rows for one column, the steepest step allowed, with the diagonal in each of its
      // three places. The steps below mirror these with rows and columns exchanged.
      if (inBand(i - 3, j - 1)) {
        take(D(i - 3, j - 1) + 2 * c(i - 2, j) + c(i - 1, j) + c(i, j));
        take(D(i - 3, j - 1) + c(i - 2, j - 1) + 2 * c(i - 1, j) + c(i, j));
        take(D(i - 3, j - 1) + c(i - 2, j - 1) + c(i - 1, j - 1) + 2 * c(i, j));
      }
      if (inBand(i - 1, j - 2)) {
        take(D(i - 1, j - 2) + 2 * c(i, j - 1) + c(i, j));
        take(D(i - 1, j - 2) + c(i - 1, j - 1) + 2 * c(i, j));
      }
      if (inBand(i - 1, j - 3)) {
        take(D(i - 1, j - 3) + 2 * c(i, j - 2) + c(i, j - 1) + c(i, j));
        take(D(i - 1, j - 3) + c(i - 1, j - 2) + 2 * c(i, j - 1) + c(i, j));
        take(D(i - 1, j - 3) + c(i - 1, j - 2) + c(i - 1, j - 1) + 2 * c(i, j));
      }
      work->acc[i * S + j] = static_cast<u16>(best);
    }
  }
  // The last cell falls outside the band when the point counts differ too much for the slope
  // limit, as with 10 against 3.
  if (!inBand(M - 1, S - 1)) return kMatchCap;
  return to_i16(D(M - 1, S - 1));
}

i16 MATCH_LigarturePenalty(const u8 model[4], const u8 sample[4]) {
  const i32 mdx = model[2] - model[0], mdy = model[3] - model[1];
  const i32 sdx = sample[2] - sample[0], sdy = sample[3] - sample[1];
  const i32 lm = static_cast<i32>(MATCH_Sqrt(static_cast<u32>(mdx * mdx + mdy * mdy)));
  const i32 ls = static_cast<i32>(MATCH_Sqrt(static_cast<u32>(sdx * sdx + sdy * sdy)));
  // Directions are compared only when both moves are longer than 4. Lengths 30 and 24 cost 36 when
  // they point more than 40 degrees apart, otherwise 2.
  if (lm > 4 && ls > 4) {
    const i32 d = FoldTo180(HMATCH_FowlerAngle(model[0], model[1], model[2], model[3], 360) -
                            HMATCH_FowlerAngle(sample[0], sample[1], sample[2], sample[3], 360));
    if (d > 40) return to_i16(2 * (lm + ls) / 3);
  }
  return to_i16(abs_i32(lm - ls) / 3);
}
