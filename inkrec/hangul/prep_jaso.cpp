// Cuts the points of one jaso out of a character record and scales them into
// the frame of the jaso's type, the frame its models are stored in.
#include <cstring>

#include "core/geometry.h"
#include "core/int_math.h"
#include "hangul/prep.h"

const u8 _cJasoNormSize[6][2] = {{21, 42}, {65, 20}, {62, 50}, {42, 29}, {0, 0}, {42, 29}};

u8 _cJasoWidth = 0;
u8 _cJasoHeight = 0;
u16 _udJasoRect[4] = {};

i16 PREP_NormalizeJaso(const PREPDATA* p, i16 firstStroke, i16 endStroke, JASOSAMPLE* out) {
  if (!p || !out || out->type > kJasoFinal || out->type == 4 || firstStroke < 0 || endStroke <= firstStroke ||
      endStroke > p->nStrokes || p->nStrokes > kPrepMaxStrokes || endStroke - firstStroke > kJasoMaxStrokes)
    return 0;
  const i32 base = p->strokeStart[firstStroke];
  const i32 n = p->strokeStart[endStroke] - base;
  if (n <= 0 || n > kJasoMaxPoints || p->strokeStart[endStroke] > kPrepMaxPoints) return 0;
  InkRect box;
  PREP_GetBoundingRectangleB(reinterpret_cast<const BytePoint*>(p->xy), base, base + n, &box);
  const i32 w = box.right + 1 - box.left, h = box.bottom + 1 - box.top;
  _cJasoWidth = to_u8(w);
  _cJasoHeight = to_u8(h);
  _udJasoRect[0] = to_u16(box.top);
  _udJasoRect[1] = to_u16(box.left);
  _udJasoRect[2] = to_u16(box.right);
  _udJasoRect[3] = to_u16(box.bottom);
  out->nPoints = to_u8(n);
  out->nStrokes = to_u8(endStroke - firstStroke);
  for (i32 k = 0; k <= out->nStrokes; ++k) {
    const i32 v = p->strokeStart[firstStroke + k] - base;
    if (v < 0 || v > n) return 0;
    out->strokeStart[k] = to_u8(v);
  }
  const i32 tw = _cJasoNormSize[out->type][0], th = _cJasoNormSize[out->type][1];
  // A thin vertical or flat horizontal vowel keeps its proportions.
  i32 sx = tw, dx = w, sy = th, dy = h;
  if (out->type == kJasoVertVowel && 7 * w < h && w < tw) {
    sx = th;
    dx = h;
  } else if (out->type == kJasoHorzVowel && h < th && 5 * h < 2 * w) {
    sy = tw;
    dy = w;
  }
  for (i32 k = 0; k < n; ++k) {
    out->xy[k][0] = to_u8((p->xy[base + k][0] - box.left) * sx / dx);
    out->xy[k][1] = to_u8((p->xy[base + k][1] - box.top) * sy / dy);
  }
  return 1;
}
