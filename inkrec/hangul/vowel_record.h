// How the vowel search and its verification read the sampled record and a
// chain. _udSampling is checked once when the search starts; these readers
// still answer 0 outside it, so a chain handed in directly cannot read past
// the record.
#pragma once
#include "halcyon/int_math.h"
#include "hangul/prep.h"
#include "hangul/vowel_search.h"

namespace vowel {

inline const PREPDATA& S() { return _udSampling; }
inline i32 Points() { return S().nPoints <= kPrepMaxPoints ? S().nPoints : kPrepMaxPoints; }
inline i32 Strokes() { return S().nStrokes <= kPrepMaxStrokes ? S().nStrokes : kPrepMaxStrokes; }
inline bool In(i32 p) { return p >= 0 && p < Points(); }
inline i32 X(i32 p) { return In(p) ? S().xy[p][0] : 0; }
inline i32 Y(i32 p) { return In(p) ? S().xy[p][1] : 0; }
inline i32 Type(i32 p) { return In(p) ? S().pointType[p] : 0; }
// First point of stroke k; the point count past the last stroke.
inline i32 Start(i32 k) { return k >= 0 && k <= Strokes() ? S().strokeStart[k] : Points(); }
// First point of the stroke after k.
inline i32 End(i32 k) { return Start(k + 1); }

// Node i of a chain of n; an empty node outside it.
inline const HVSEGMENT& Node(const HVSEGMENT* chain, i16 n, i32 i) {
  static const HVSEGMENT kNone{};
  return chain && i >= 0 && i < n ? chain[i] : kNone;
}

// The extent of a run between its two ends.
inline i32 MinX(const HVSEGMENT& c) { return Min(X(c.first), X(c.last)); }
inline i32 MaxX(const HVSEGMENT& c) { return Max(X(c.first), X(c.last)); }
inline i32 MinY(const HVSEGMENT& c) { return Min(Y(c.first), Y(c.last)); }
inline i32 MaxY(const HVSEGMENT& c) { return Max(Y(c.first), Y(c.last)); }

// x of a stem run at the height of a bar's middle: where a slanted stem
// meets the bar.
i32 StemXAtBar(const HVSEGMENT& stem, const HVSEGMENT& bar);

// Box {top, left, right, bottom} of points first..end-1.
InkRect Box(i32 first, i32 end);

}  // namespace vowel
