/*
 * Tells how high a segment sits and how large it is by comparing the box of strokes e - n + 1 to e
 * with the whole word's box, and in most tests with _rtWritingArea too. Extents are built afresh
 * through GetRectInfo on each call, so no state is kept. y grows downward, so a smaller value is
 * higher.
 */
#include "word/runon_position.h"

#include "core/engine_state.h"
#include "word/runon_rules.h"

RUNONRECTINFO GetRectInfo(i32 e, i32 n, const ZelInk* ink) {
  const InkRect word = RUNON_StrokeBox(ink, 0, ink->nStrokes);
  const InkRect seg = RUNON_StrokeBox(ink, e - n + 1, e + 1);
  return {word.top, word.bottom, seg.top, seg.bottom};
}

i32 IsExtremeHighPos(i32 e, i32 n, const ZelInk* ink) {
  const RUNONRECTINFO r = GetRectInfo(e, n, ink);
  return r.segBottom < (r.wordBottom + 4 * r.wordTop) / 5 ? 1 : 0;
}

i32 IsHighPos(i32 e, i32 n, const ZelInk* ink) {
  const RUNONRECTINFO r = GetRectInfo(e, n, ink);
  const InkRect& a = _rtWritingArea;
  // The second test lets a mark that is the whole word, and so cannot lie above its own middle,
  // still count as high in the writing area.
  return (r.segBottom < (r.wordTop + r.wordBottom) / 2 || r.wordBottom < (a.top + a.bottom) / 2) ? 1 : 0;
}

i32 IsMidPos(i32 e, i32 n, const ZelInk* ink) {
  const RUNONRECTINFO r = GetRectInfo(e, n, ink);
  if (r.segBottom < (r.wordTop + 2 * r.wordBottom) / 3 && r.segTop > (r.wordBottom + 2 * r.wordTop) / 3) return 1;
  const InkRect& a = _rtWritingArea;
  return (r.wordBottom < (a.top + 2 * a.bottom) / 3 && r.wordTop > (a.bottom + 2 * a.top) / 3) ? 1 : 0;
}

i32 IsLowPos(i32 e, i32 n, const ZelInk* ink) {
  const RUNONRECTINFO r = GetRectInfo(e, n, ink);
  const InkRect& a = _rtWritingArea;
  return (r.segTop > (r.wordTop + r.wordBottom) / 2 || r.wordTop > (a.top + a.bottom) / 2) ? 1 : 0;
}

i32 IsUnderBarPos(i32 e, i32 n, const ZelInk* ink) {
  const RUNONRECTINFO r = GetRectInfo(e, n, ink);
  const i32 h = r.wordBottom - r.wordTop;
  const i32 segH = r.segBottom - r.segTop;
  // In a word from 0 to 100 the segment must start below 60 and be 1 to 19 high.
  if (3 * h < 5 * (r.segTop - r.wordTop) && segH >= 1 && h > 10 && h > 5 * segH) return 1;
  const InkRect& a = _rtWritingArea;
  return (r.wordTop - a.top) * 5 > (a.bottom - a.top) * 4 ? 1 : 0;
}

i32 GetSizeType(i32 e, i32 n, const ZelInk* ink, u16 topCode) {
  // A quote that is the whole ink is still measured; its height equals the word's, so only the
  // area's tenth and seventh decide.
  if (n == ink->nStrokes && topCode != '"') return 3;
  const RUNONRECTINFO r = GetRectInfo(e, n, ink);
  const i32 w = r.wordBottom - r.wordTop;
  const i32 s = r.segBottom - r.segTop;
  const i32 ah = _rtWritingArea.bottom - _rtWritingArea.top;
  if (s < 2 * w / 5 || s < ah / 10) return 0;
  if (s < 2 * w / 3) return 1;
  if (s >= ah / 7) return 2;
  return 1;
}
