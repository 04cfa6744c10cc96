// ZelInk to InkC, whole or for a range of strokes.
#include <cstring>

#include "core/resample.h"

namespace {
// Stroke starts must rise and stay inside the points, or later readers would
// index outside the ink.
bool StartsValid(const ZelInk* in) {
  // Equal neighbouring starts pass, so a stroke may be empty.
  if (in->strokeStart[0] != 0) return false;
  for (i32 s = 0; s < in->nStrokes; ++s) {
    if (in->strokeStart[s + 1] < in->strokeStart[s]) return false;
  }
  return in->strokeStart[in->nStrokes] <= in->nPoints;
}
}  // namespace

i32 Ink2InkC(InkC* out, const ZelInk* in) {
  if (!out || !in) return 0;
  // The stroke count is tested before StartsValid runs, because that reads strokeStart up to index
  // nStrokes. The limit also leaves room for the closing entry in the output.
  if (in->nPoints > kInkCMaxPoints || in->nStrokes > kInkCMaxStrokes || !StartsValid(in)) return 0;
  out->nStrokes = in->nStrokes;
  out->nPoints = in->nPoints;
  for (i32 s = 0; s <= in->nStrokes; ++s) out->strokeStart[s] = in->strokeStart[s];
  for (i32 i = 0; i < in->nPoints; ++i) {
    out->points[i] = {static_cast<i16>(in->points[i].x), static_cast<i16>(in->points[i].y)};
  }
  return 1;
}

// Copies strokes f up to but not including e and shifts their starts to begin at 0. With starts 0,
// 40, 90, 130, f = 1 and e = 3, base is 40, 90 points are copied and the new starts are 0, 50, 90.
// On a 0 return, out may already be partly written.
i32 Ink2InkC2(const ZelInk* in, i32 f, i32 e, InkC* out) {
  if (!in || !out) return 0;
  if (f < 0 || e > in->nStrokes || e >= kZelMaxStrokeStarts || f > e) return 0;
  const i32 base = in->strokeStart[f];
  const i32 nPoints = in->strokeStart[e] - base;
  out->nPoints = static_cast<u16>(nPoints);
  if (nPoints < 1 || nPoints > 499 || in->strokeStart[e] > kZelMaxPoints) return 0;
  const i32 nStrokes = e - f;
  out->nStrokes = static_cast<u16>(nStrokes);
  if (nStrokes < 1 || nStrokes > kInkCMaxStrokes) return 0;
  for (i32 j = 0; j <= nStrokes; ++j) {
    const i32 start = in->strokeStart[f + j] - base;
    if (start < 0 || start > nPoints) return 0;
    out->strokeStart[j] = static_cast<u16>(start);
  }
  for (i32 i = 0; i < nPoints; ++i) {
    const ZelPoint p = in->points[base + i];
    out->points[i] = {static_cast<i16>(p.x), static_cast<i16>(p.y)};
  }
  return 1;
}
