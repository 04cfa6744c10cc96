// ㅁ/ㅂ in a syllable: whether the ink bows inward between the left post
// and the top of the right one, as the tall posts of ㅂ make it.
#include "hangul/pair_measure.h"
#include "hangul/pair_rules.h"

namespace {

// Every sample point maps to an ink point.
bool SourcesFit(const InkC* ink, const JASOSAMPLE* t) {
  // Once this holds, sourceIndex of a sample point can index the ink without further checks.
  if (ink == nullptr || ink->nPoints > kInkCMaxPoints || t->nPoints > kJasoMaxPoints) return false;
  for (i32 k = 0; k < t->nPoints; ++k)
    if (t->sourceIndex[k] >= ink->nPoints) return false;
  return true;
}

}  // namespace

// Finds its turns from the end of the sample backwards, top, then b, then a, and measures the bow
// between a and b in the finer ink. Plain c means a turn was not found.
u16 PAIR_PairMIUM_BIUP_1(const InkC* ink, const JASOSAMPLE* t, u16 c) {
  const i32 n = t->nPoints;
  if (n <= 2 || !SourcesFit(ink, t)) return c;
  const BytePoint* T = SamplePoints(t);
  const u16* src = t->sourceIndex;
  const InkPoint* I = ink->points;
  const Found top = Far(T, n - 3, n - 2, 0, 135, 0);
  if (!top.ok || top.idx == 0) return c;
  const Found b = Far(T, 1, top.idx - 1, 0, 135, 1);
  if (!b.ok || b.idx == 0) return c;
  const Found a = Far(T, 1, b.idx - 1, 0, 150, 0);
  if (!a.ok) return c;
  const Found bow = Bow16(I, src[a.idx], src[b.idx] - 1, 1);
  // Without a bow the left end of the measured chord is the ink point of a itself.
  const i32 q = bow.ok ? bow.idx : src[a.idx];
  const Found r = Far16(I, src[b.idx - 1], src[b.idx + 1], &I[0], 180, 1);
  if (!r.ok) return c;
  const i32 L = newGetPointDist(I[q], I[r.idx]);
  const Found z = Bow16(I, q, r.idx, 0);
  if (!z.ok || z.dist < 3) return Decided(kConMium);
  // For a chord of 80, a depth of 9 decides for ㅂ, while 8 goes on to the height check.
  if (z.dist > 5 && 10 * z.dist > L) return Decided(kConBiup);
  // With the start at y 20 and a at 60 the limit is 30: q at that height or above it gives ㅁ.
  if (3 * I[src[0]].y + I[src[a.idx]].y >= 4 * I[q].y) return Decided(kConMium);
  return Decided(kConBiup);
}

u16 PAIR_PairMIUM_BIUP_2(const InkC* ink, const JASOSAMPLE* t, u16 c) {
  const i32 n = t->nPoints;
  if (t->nStrokes < 2 || !SourcesFit(ink, t)) return c;
  const i32 s1 = t->strokeStart[1];
  const BytePoint* T = SamplePoints(t);
  const u16* src = t->sourceIndex;
  const InkPoint* I = ink->points;
  const Found b = Far(T, s1 + 1, n - 2, 0, 135, 1);
  if (!b.ok || b.idx == 0) return c;
  const Found a = Far(T, s1, b.idx - 1, 0, 135, 0);
  if (!a.ok) return c;
  i32 q = src[a.idx];
  // Keeps the end of the search range from going below zero.
  if (src[b.idx] >= 2) {
    const Found bow = Bow16(I, src[a.idx], src[b.idx] - 2, 1);
    if (bow.ok) q = bow.idx;
  }
  const i32 sb = src[b.idx];
  // Narrows the window to a third of the way to each neighbour: ink indices 10, 16, 25 give 14 to
  // 19.
  const Found r = Far16(I, (src[b.idx - 1] + 2 * sb) / 3, (src[b.idx + 1] + 2 * sb) / 3, &I[0], 180, 1);
  if (!r.ok) return c;
  const i32 L = newGetPointDist(I[q], I[r.idx]);
  const Found z = Bow16(I, q, r.idx, 0);
  if (!z.ok) return Decided(kConMium);
  if (I[r.idx].x + I[q].x < 2 * I[z.idx].x && z.dist > 2 && 9 * z.dist >= L) return Decided(kConBiup);
  // Only a chord with no bow decides ㅁ; a slight one names ㅁ without penalising ㅂ.
  return z.dist == 0 ? Decided(kConMium) : kConMium;
}
