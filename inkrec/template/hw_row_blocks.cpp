// Stroke blocks of a row: the point copy, the box operations, the relations
// between blocks and the joining of overlapping blocks.
#include "template/hw_ink.h"
#include "template/hw_row.h"

namespace {

// The last slot is held back so that an end mark still fits when the ink fills the point copy.
constexpr u32 kLastCopied = HW_SEG_POINTS - 1;

// Tests x alone; y then tells the marks apart, 0 for a pen-up and HW_PEN_UP for the end.
bool IsMarker(u16 x) { return x == HW_PEN_UP; }

// Whether the ink from entry i on holds a point the copy did not take:
// repeats of the last entry copied, pen-ups and the end add nothing.
bool HoldsMore(const u16* ink, u32 i, u16 lastX, u16 lastY) {
  while (ink[2 * i] == lastX && ink[2 * i + 1] == lastY) ++i;
  for (;; ++i) {
    if (HWInkIsEnd(ink, static_cast<i32>(i))) return false;
    if (!IsMarker(ink[2 * i]) || ink[2 * i + 1] != 0) return true;
  }
}

// Both edges count, so x 10..29 and y 5..14 give max(19, 9) + 1 = 20.
i16 BlockSize(const SegBlock& b) {
  const i32 w = b.maxX - b.minX;
  const i32 h = b.maxY - b.minY;
  return static_cast<i16>((w > h ? w : h) + 1);
}

// Grows the box alone; the caller must then set the stroke range and size of c.
void Union(SegBlock* c, const SegBlock& b) {
  if (b.minX < c->minX) c->minX = b.minX;
  if (b.minY < c->minY) c->minY = b.minY;
  if (b.maxX > c->maxX) c->maxX = b.maxX;
  if (b.maxY > c->maxY) c->maxY = b.maxY;
}

// One pass over the blocks; answers the new count.
i32 OverlapPass(SegWorkspace* ws) {
  const i32 n = ws->blockCount;
  SegBlock* b = ws->blocks;
  // w is the block being grown and r the next one to read. w stays below r between steps, so
  // compacting in place overwrites no unread block.
  i32 w = 0;
  i32 r = 1;
  while (r < n - 1) {
    // The block after next is tried first: if it overlaps, the one between joins too, which keeps
    // the strokes of a block consecutive.
    if (isOverlapBlock(b[w], b[r + 1]) != 0) {
      SegFollowSize(ws, MergeSeriesBlock(&b[w], ws, r, r + 1));
      r += 2;
    } else if (isOverlapBlock(b[w], b[r]) != 0) {
      SegFollowSize(ws, MergeSeriesBlock(&b[w], ws, r, r));
      r += 1;
    } else {
      ++w;
      if (w != r) b[w] = b[r];
      ++r;
    }
  }
  // One block is left with no successor to test. After a step of two r may already equal n, and
  // nothing remains to do.
  if (r == n - 1) {
    if (isOverlapBlock(b[w], b[r]) != 0) {
      SegFollowSize(ws, MergeSeriesBlock(&b[w], ws, r, r));
    } else {
      ++w;
      b[w] = b[r];
    }
  }
  ws->blockCount = static_cast<u16>(w + 1);
  return w + 1;
}

}  // namespace

// Copies the ink into ws->points without repeated points and makes one block per stroke. Answers
// the stroke count, -1 for ink without strokes, or HW_ROW_TOO_LONG when points remain that did not
// fit.
i32 GetRootInfo(const u16* ink, SegWorkspace* ws) {
  u32 pos = 0;
  u32 i = 0;
  u32 strokes = 0;
  i32 lastMarker = -1;
  bool done = false;
  bool whole = false;
  // The last entry taken, against which the rest of the ink is weighed.
  u16 lastX = HW_PEN_UP;
  // Starts as a pen-up, so when the stroke limit ends the copy HoldsMore skips the pen-ups that
  // follow.
  u16 lastY = 0;
  ws->maxBlockSize = 0;
  while (!done && strokes < HW_SEG_STROKES && pos < kLastCopied) {
    while (IsMarker(ink[2 * i]) && ink[2 * i + 1] == 0) ++i;
    if (HWInkIsEnd(ink, static_cast<i32>(i))) {
      whole = true;
      break;
    }
    SegStroke& s = ws->strokes[strokes];
    s.minX = s.maxX = static_cast<i16>(ink[2 * i]);
    s.minY = s.maxY = static_cast<i16>(ink[2 * i + 1]);
    ws->points[pos][0] = ink[2 * i];
    ws->points[pos][1] = ink[2 * i + 1];
    ++pos;
    ++i;
    for (;;) {
      // The copy is full in mid-stroke: the stroke is closed here, and its last point is kept so
      // that HoldsMore can pass over mere repeats of it.
      if (pos == kLastCopied) {
        lastX = ws->points[pos - 1][0];
        lastY = ws->points[pos - 1][1];
        ws->points[pos][0] = ws->points[pos][1] = HW_PEN_UP;
        s.endIndex = static_cast<u16>(pos++);
        done = true;
        break;
      }
      const u16 x = ink[2 * i];
      const u16 y = ink[2 * i + 1];
      ++i;
      // The comparison is with the last entry copied, so a run of equal points shrinks to one.
      if (x == ws->points[pos - 1][0] && y == ws->points[pos - 1][1]) continue;
      ws->points[pos][0] = x;
      ws->points[pos][1] = y;
      if (IsMarker(x)) {
        s.endIndex = static_cast<u16>(pos++);
        done = whole = y == HW_PEN_UP;
        break;
      }
      ++pos;
      const i16 sx = static_cast<i16>(x);
      const i16 sy = static_cast<i16>(y);
      if (sx > s.maxX) {
        s.maxX = sx;
      } else if (sx < s.minX) {
        s.minX = sx;
      }
      if (sy > s.maxY) {
        s.maxY = sy;
      } else if (sy < s.minY) {
        s.minY = sy;
      }
    }
    lastMarker = s.endIndex;
    SegBlock& b = ws->blocks[strokes];
    b = SegBlock{s.minX, s.minY, s.maxX, s.maxY, static_cast<u16>(strokes), static_cast<u16>(strokes), 0};
    b.size = BlockSize(b);
    SegFollowSize(ws, b.size);
    ++strokes;
  }
  ws->blockCount = static_cast<u16>(strokes);
  if (strokes == 0) return -1;
  // Whatever stopped the loop, the copy must finish with an end mark; a stroke limit would
  // otherwise leave a plain pen-up here.
  ws->points[lastMarker][0] = ws->points[lastMarker][1] = HW_PEN_UP;
  // A row read in part would answer its first characters as the whole.
  if (!whole && HoldsMore(ink, i, lastX, lastY)) return HW_ROW_TOO_LONG;
  return static_cast<i32>(strokes);
}

// Tells where b lies from a, with y growing downwards. A side relation needs the boxes to share
// about 2/5 of the smaller extent, else it is diagonal. With smaller height 10, a at y 0..9 and b
// from y 5 give 45 >= 25 + 20, right; b from y 6 gives 45 < 50, lower right. Separation in x is
// tested before separation in y.
u8 GetRelation(const SegBlock& a, const SegBlock& b) {
  const i32 wa = SegWidth(a);
  const i32 wb = SegWidth(b);
  const i32 ha = SegHeight(a);
  const i32 hb = SegHeight(b);
  const i32 tx = 2 * (wa < wb ? wa : wb);
  const i32 ty = 2 * (ha < hb ? ha : hb);
  if (a.maxX < b.minX) {
    if (5 * b.maxY < 5 * a.minY + ty) return SEG_UPPER_RIGHT;
    return 5 * a.maxY >= 5 * b.minY + ty ? SEG_RIGHT : SEG_LOWER_RIGHT;
  }
  if (a.minX > b.maxX) {
    if (5 * b.maxY < 5 * a.minY + ty) return SEG_UPPER_LEFT;
    return 5 * a.maxY >= 5 * b.minY + ty ? SEG_LEFT : SEG_LOWER_LEFT;
  }
  if (a.maxY < b.minY) {
    if (5 * b.maxX < 5 * a.minX + tx) return SEG_LOWER_LEFT;
    return 5 * a.maxX >= 5 * b.minX + tx ? SEG_BELOW : SEG_LOWER_RIGHT;
  }
  if (a.minY > b.maxY) {
    if (5 * b.maxX < 5 * a.minX + tx) return SEG_UPPER_LEFT;
    return 5 * a.maxX >= 5 * b.minX + tx ? SEG_ABOVE : SEG_UPPER_RIGHT;
  }
  return SEG_OVERLAP;
}

// Boxes one unit apart count as overlapping: with a ending at x 10, b may start at 11 but not at
// 12.
i32 isOverlapBlock(const SegBlock& a, const SegBlock& b) {
  return a.minX <= b.maxX + 1 && b.minX <= a.maxX + 1 && a.minY <= b.maxY + 1 && b.minY <= a.maxY + 1 ? 1 : 0;
}

// The order of a and b does not matter. The result is negative when the boxes overlap on the axis;
// x 0..10 and 15..20 give max(5, -20) = 5.
i32 GetBlockABDistance(const SegBlock& a, const SegBlock& b, i32 vertical) {
  const i32 d1 = vertical != 0 ? b.minY - a.maxY : b.minX - a.maxX;
  const i32 d2 = vertical != 0 ? a.minY - b.maxY : a.minX - b.maxX;
  return d1 > d2 ? d1 : d2;
}

// The union is built in a local copy, so c may be a or b itself. Block a must come first in stroke
// order, since the range runs from its first stroke to the last of b.
i32 MergeBlockABToC(const SegBlock& a, const SegBlock& b, SegBlock* c) {
  SegBlock u = a;
  Union(&u, b);
  u.firstStroke = a.firstStroke;
  u.lastStroke = b.lastStroke;
  u.size = BlockSize(u);
  *c = u;
  return u.size;
}

// c must already hold a valid block that precedes the series, because its box is extended and its
// firstStroke kept.
i32 MergeSeriesBlock(SegBlock* c, const SegWorkspace* ws, i32 from, i32 to) {
  for (i32 k = from; k <= to; ++k) Union(c, ws->blocks[k]);
  c->lastStroke = ws->blocks[to].lastStroke;
  c->size = BlockSize(*c);
  return c->size;
}

i32 HW_Between(i32 v, i32 lo, i32 hi) { return lo < v && v < hi ? 1 : 0; }

// Only the block list moves up. rel1 and rel2 are not shifted, so relations must be computed again
// before they are read.
void SegRemoveBlock(SegWorkspace* ws, i32 i) {
  for (i32 k = i; k + 1 < ws->blockCount; ++k) ws->blocks[k] = ws->blocks[k + 1];
  --ws->blockCount;
}

void SegFollowSize(SegWorkspace* ws, i32 size) {
  if (size > ws->maxBlockSize) ws->maxBlockSize = static_cast<u16>(size);
}

// A grown box can reach a block that was clear of it before, so passes repeat until the count
// stands still.
i32 MergeOverlapBlock(SegWorkspace* ws) {
  i32 n = ws->blockCount;
  while (n >= 2) {
    const i32 after = OverlapPass(ws);
    if (after == n) break;
    n = after;
  }
  return ws->blockCount;
}

// Turns the pen-up after each block but the last into an end mark, so that every block reads as an
// ink of its own. The last one has its mark from GetRootInfo.
void FillEndSign(SegWorkspace* ws) {
  for (i32 k = 0; k + 1 < ws->blockCount; ++k) {
    const u16 at = ws->strokes[ws->blocks[k].lastStroke].endIndex;
    ws->points[at][0] = ws->points[at][1] = HW_PEN_UP;
  }
}

// Answers 1 when a lies below b, 2 when a lies above b, else 0. First an edge of one box must fall
// strictly within the x range of the other, widened by 10 at one end.
i32 SegSmallGetDirAboveOrBelow(const SegBlock& a, const SegBlock& b) {
  const bool close = HW_Between(b.minX, a.minX, a.maxX + 10) != 0 || HW_Between(b.maxX, a.minX - 10, a.maxX) != 0 ||
                     HW_Between(a.minX, b.minX, b.maxX + 10) != 0 || HW_Between(a.maxX, b.minX - 10, b.maxX) != 0;
  if (!close) return 0;
  if (a.minY >= b.maxY) return 1;
  if (a.maxY <= b.minY) return 2;
  return 0;
}

// Here a must be the left block: b starts right of the centre of a, and a ends left of the centre
// of b. A slight overlap in x passes, as with 0..10 and 6..20, where 6 > 5 and 10 < 13.
i32 SegSmallGetDirLeftOrRight(const SegBlock& a, const SegBlock& b, i32 tol) {
  if (b.minX <= (a.minX + a.maxX) >> 1 || a.maxX >= (b.minX + b.maxX) >> 1) return 0;
  return HW_Between(a.minY, b.minY, b.maxY + tol) != 0 || HW_Between(a.maxY, b.minY - tol, b.maxY) != 0 ||
                 HW_Between(b.minY, a.minY, a.maxY + tol) != 0 || HW_Between(b.maxY, a.minY - tol, a.maxY) != 0
             ? 1
             : 0;
}
