// д against з and у: the loop of a д and the tail of an у are told apart on
// the ink as written, where the feature points are too coarse.
#include "disambig/cyrillic_pair.h"
#include "disambig/ink_points.h"

i32 pair_0437_from_0434(const InkC* ink, const CvtData* d, FetStroke* f) {
  const BytePoint* p = f[0].xy;
  const i32 a = Ext(p, 1, 2, 135, 1);
  if (Cw(p, a - 1, a, a + 1) < 0) return 0x0434;
  const i32 a2 = FirstRightmost(p, a, a + 1);
  const i32 b = Ext(p, 5, 8, 45, 1);
  const i32 b2 = FirstRightmost(p, b - 2, b);
  const FirstInk I = LoadFirstInk(ink, d);
  if (!I.ok) return 0;
  const Found bowl = Bow16(I.p, I.src[a2], I.src[b2], 0);
  if (!bowl.ok) return 0x0434;
  return 30 * bowl.dist >= d->box.size ? 0x0437 : 0x0434;
}

i32 pair_0434_from_0443_1(const InkC* ink, const CvtData* d, i32 def) {
  const FirstInk I = LoadFirstInk(ink, d);
  if (!I.ok) return def;
  const InkPoint* p = I.p;
  const i32* s = I.src;
  const i32 a = Ext16(p, 0, s[3], 45, 0, 0);
  const i32 mid = (s[3] + s[4]) / 2;
  const i32 b = Ext16(p, mid, s[6], 135, 1, mid);
  const i32 b2 = Ext16(p, b, s[7], 45, 0, b);
  if (b2 + 1 > s[9]) return def;
  const i32 c = Ext16(p, b2 + 1, s[9], 35, 0, b2 + 1);
  const i32 len = newGetPointDist(p[b2], p[c]);
  if (len == 0) return def;
  const i32 t0 = Cw16(p, a, b2, c) / len;
  const i32 size = d->box.size;
  for (i32 k = 0; k <= a; ++k) {
    const i32 t = Cw16(p, k, b2, c) / len;
    if (10 * t < size || 5 * t <= 3 * t0) return 0x0434;
  }
  return 0x0443;
}
