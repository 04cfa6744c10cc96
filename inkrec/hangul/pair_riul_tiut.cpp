// ㄹ/ㅌ of two or more strokes in a syllable: how deep the first stroke bows
// in the ink, and where the second stroke turns.
#include "hangul/pair_measure.h"
#include "hangul/pair_rules.h"

namespace {

// Whether the bow point b of the first stroke is a real corner rather than
// a wobble near its end e.
bool BowStays(const InkPoint* I, i32 b, i32 s0, i32 e) {
  // Four steps or fewer from the end is too close to count as a corner.
  const i32 dd = Manhattan(I[b], I[e]);
  if (dd <= 4) return false;
  const i32 d0 = Manhattan(I[0], I[e]);
  i32 ang = abs_i32(PAIR_TwoPtAngle(&I[b], &I[s0], 2) - PAIR_TwoPtAngle(&I[b], &I[e], 2));
  // Folds the difference to the smaller angle, so 350 becomes 10.
  ang = ang < 360 - ang ? ang : 360 - ang;
  // The weaker the bend, the farther it must lie from the end: up to 10 degrees needs a fifth of
  // d0, up to 19 a sixth, up to 34 an eighth.
  return (ang > 10 || 5 * dd >= d0) && (ang > 19 || 6 * dd >= d0) && (ang > 34 || 8 * dd >= d0);
}

}  // namespace

u16 PAIR_PairRIUL_TIUT(const InkC* ink, const JASOSAMPLE* t, u16 c) {
  const i32 n = t->nPoints;
  if (n <= 3 || n > kJasoMaxPoints || t->nStrokes < 2 || ink == nullptr || ink->nPoints > kInkCMaxPoints) return c;
  const i32 s1 = t->strokeStart[1];
  // The first stroke must own a point, since its end is read at s1 - 1.
  if (s1 < 1 || s1 >= n) return c;
  for (i32 k = 0; k < n; ++k)
    if (t->sourceIndex[k] >= ink->nPoints) return c;
  const InkPoint* I = ink->points;
  const BytePoint* T = SamplePoints(t);
  const i32 e = t->sourceIndex[s1 - 1];
  const i32 s0 = t->sourceIndex[0];
  const Found a = Far16(I, s0, e, &I[0], 90, 0);
  if (!a.ok) return c;
  const Found bow = Bow16(I, a.idx, e, 1);
  if (!bow.ok || bow.dist == 0) return Decided(kConTiut);
  // A chord of 60 needs a bow of at least 21 to settle on ㄹ at once.
  if (3 * bow.dist > newGetPointDist(I[a.idx], I[e])) return Decided(kConRiul);
  if (t->nStrokes == 2) {
    const Found back = Bow16(I, bow.idx, e, 0);
    if (back.ok && back.dist > 15) return Decided(kConRiul);
  }
  const Found g = Far(T, s1 + 2, n - 1, 0, 145, 0);
  if (!g.ok) return c;
  const Found m = Far(T, s1, g.idx, 0, 120, 1);
  i32 s2 = s1;
  if (t->nStrokes == 3) s2 = t->strokeStart[2];
  const Found q = t->nStrokes == 3 ? Far(T, s2, (n + s2) / 2, 0, 0, 1) : Far(T, s1, g.idx, 0, 30, 1);
  if (!m.ok || !q.ok || q.idx == m.idx) return c;
  i32 b = bow.idx;
  const BytePoint pb = AsBytes(I[b]);
  const i32 r1 = zelRecClockwiseB(T[s1], pb, T[m.idx]);
  if (r1 < 1) return Decided(kConTiut);
  // If q is the stroke's first point, the turn would be taken over two equal points, so it is
  // skipped.
  if (q.idx != s1) {
    const i32 r2 = Cw(T, s1, q.idx, m.idx);
    if (r2 >= 1 && r1 <= 2 * r2) return Decided(kConTiut);
  }
  // A rejected corner is replaced by the stroke's start for the angle below; r1 was already
  // measured with the original bow.
  if (!BowStays(I, b, s0, e)) b = s0;
  if (m.idx == 0) return c;
  const Found g2 = Far(T, s1, m.idx - 1, 0, 45, 0);
  if (!g2.ok || g2.idx == m.idx) return c;
  const u8 bb[2] = {static_cast<u8>(I[b].x), static_cast<u8>(I[b].y)};
  const i32 beta = PAIR_TwoPtAngle(t->xy[m.idx], t->xy[g2.idx], 1) - PAIR_TwoPtAngle(t->xy[s1 - 1], bb, 1);
  // A difference of 21 to 49 leaves the candidate as it is.
  if (beta < 21) return Decided(kConTiut);
  if (beta < 50) return c;
  return Decided(kConRiul);
}
