/*
 * Gives the text-finder passes their tests for strokes crossing a line, the upkeep of box and
 * strip lists, and the tightening of ranges onto content. The crossing tests read the edge map
 * itself, while the extent and refine steps read the running sums, which must be filled
 * beforehand.
 */
#include "frontend/text_finder_util.h"

namespace tf {

namespace {

bool RowHasEdge(const LayoutContext* c, i32 y, i32 x0, i32 x1) {
  if (y < 0 || y >= c->mapHeight) return false;
  for (i32 x = Max(x0, 0); x <= x1 && x < c->mapWidth; ++x)
    if (IsEdge(c, x, y)) return true;
  return false;
}

bool ColHasEdge(const LayoutContext* c, i32 x, i32 y0, i32 y1) {
  if (x < 0 || x >= c->mapWidth) return false;
  for (i32 y = Max(y0, 0); y <= y1 && y < c->mapHeight; ++y)
    if (IsEdge(c, x, y)) return true;
  return false;
}

}  // namespace

// Takes the stroke runs from right to left. A run crosses when both neighbour rows hold an edge
// anywhere from s to x + 1, so slanted strokes count: for a run in columns 12 to 15, s is 11, and
// edges at 11 above and 16 below are enough.
bool RowCrossed(const LayoutContext* c, i32 y, i32 a, i32 b) {
  const bool hasAbove = y >= 1;
  const bool hasBelow = y + 1 < c->mapHeight;
  for (i32 x = b - 1; x >= a + 1;) {
    if (!IsEdge(c, x, y)) {
      --x;
      continue;
    }
    if (hasAbove && hasBelow && IsEdge(c, x, y - 1) && IsEdge(c, x, y + 1)) return true;
    i32 s = a;
    for (i32 k = x - 1; k >= a; --k)
      if (Pixel(c, k, y) == kBack) {
        s = k;
        break;
      }
    if (RowHasEdge(c, y + 1, s, x + 1) && RowHasEdge(c, y - 1, s, x + 1)) return true;
    x = s - 2;
  }
  return false;
}

bool ColCrossed(const LayoutContext* c, i32 x, i32 a, i32 b) {
  const bool hasLeft = x >= 1;
  const bool hasRight = x + 1 < c->mapWidth;
  for (i32 y = b - 1; y >= a + 1;) {
    if (!IsEdge(c, x, y)) {
      --y;
      continue;
    }
    if (hasLeft && hasRight && IsEdge(c, x - 1, y) && IsEdge(c, x + 1, y)) return true;
    i32 s = a;
    for (i32 k = y - 1; k >= a; --k)
      if (Pixel(c, x, k) == kBack) {
        s = k;
        break;
      }
    if (ColHasEdge(c, x + 1, s, y + 1) && ColHasEdge(c, x - 1, s, y + 1)) return true;
    y = s - 2;
  }
  return false;
}

// Only a bound lying on edge pixels moves, outwards by at most 3 rows; with no blank row in reach
// it stays.
void RefineRowStrip(const LayoutContext* c, i32 left, i32 right, i32* top, i32* bottom) {
  if (RowCount(c, *top, left, right - 1) > 0) {
    for (i32 y = *top - 1; y >= *top - 3 && y >= 0; --y)
      if (RowExactlyBlank(c, y, left, right - 1)) {
        *top = y;
        break;
      }
  }
  if (RowCount(c, *bottom, left, right - 1) > 0) {
    for (i32 y = *bottom + 1; y <= *bottom + 3 && y < c->mapHeight; ++y)
      if (RowExactlyBlank(c, y, left, right - 1)) {
        *bottom = y;
        break;
      }
  }
}

bool AppendBox(LayoutContext* c, i32* next, const BoundBox& b) {
  if (*next >= kMaxBoxes) return false;
  c->boxes[*next] = b;
  c->boxValid[*next] = 1;
  ++*next;
  // The box that fills the last slot is stored and counted although the answer is false.
  return *next < kMaxBoxes;
}

i32 FinishPass(LayoutContext* c, i32 written, bool limit79) {
  // Dropped entries count too: 79 pass, 80 fail, and a failure leaves the list and boxCount as
  // they were.
  if (limit79 && written > kPassLimit) return -6;
  i32 n = 0;
  for (i32 i = 0; i < written; ++i) {
    if (!c->boxValid[i]) continue;
    c->boxes[n] = c->boxes[i];
    c->boxValid[n] = 1;
    ++n;
  }
  // Clears the flags behind the moved boxes: 1, 0, 1 becomes 1, 1, 0.
  for (i32 i = n; i < written; ++i) c->boxValid[i] = 0;
  c->boxCount = n;
  return 1;
}

// Strip i + 1 slides into place i, so a loop that removes strips has to look at i again. Column
// and row strips share the four arrays and differ only in the counter.
void RemoveColStrip(LayoutContext* c, i32 i) {
  for (i32 k = i; k + 1 < c->colStripCount; ++k) {
    c->stripLeft[k] = c->stripLeft[k + 1];
    c->stripRight[k] = c->stripRight[k + 1];
    c->stripTop[k] = c->stripTop[k + 1];
    c->stripBottom[k] = c->stripBottom[k + 1];
  }
  --c->colStripCount;
}

void RemoveRowStrip(LayoutContext* c, i32 i) {
  for (i32 k = i; k + 1 < c->rowStripCount; ++k) {
    c->stripLeft[k] = c->stripLeft[k + 1];
    c->stripRight[k] = c->stripRight[k + 1];
    c->stripTop[k] = c->stripTop[k + 1];
    c->stripBottom[k] = c->stripBottom[k + 1];
  }
  --c->rowStripCount;
}

void ClearStrips(LayoutContext* c) {
  for (i32 k = 0; k < kMaxStrips; ++k) c->stripLeft[k] = c->stripRight[k] = c->stripTop[k] = c->stripBottom[k] = 0;
}

void RowExtent(const LayoutContext* c, i32 l, i32 r, i32 t, i32 b, i32* top, i32* bottom) {
  i32 y = t + 1;
  while (y < b && RowCount(c, y, l, r - 1) <= 0) ++y;
  *top = y - 1;
  // Content in rows 14 to 20 of the range 10 to 30 gives 13 and 21; a range without content gives
  // 29 and 30, which has no interior row.
  i32 z = b - 1;
  while (z > *top && RowCount(c, z, l, r - 1) <= 0) --z;
  *bottom = z + 1;
}

void ColExtent(const LayoutContext* c, i32 l, i32 r, i32 t, i32 b, i32* left, i32* right) {
  i32 x = l + 1;
  while (x < r && ColCount(c, x, t, b - 1) <= 0) ++x;
  *left = x - 1;
  i32 z = r - 1;
  while (z > *left && ColCount(c, z, t, b - 1) <= 0) --z;
  *right = z + 1;
}

BoundBox Tighten(const LayoutContext* c, BoundBox b) {
  i32 top = 0;
  i32 bottom = 0;
  RowExtent(c, b.left, b.right, b.top, b.bottom, &top, &bottom);
  i32 left = 0;
  i32 right = 0;
  // Columns are judged within the tightened rows only. A box without content shrinks to its bottom
  // right corner.
  ColExtent(c, b.left, b.right, top, bottom, &left, &right);
  return MakeBox(left, right, top, bottom);
}

}  // namespace tf
