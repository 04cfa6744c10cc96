/*
 * Finds the rectangle of the edge map that holds the text, from the wide blank gaps around it. One
 * search from above and one from below feed row measurements to a GapSearch, which settles on a
 * reference row and its gap. LeftRight derives the sides from the two gaps, then the clean-up
 * steps shift the four bounds in small moves. The steps hand results on through the area and gap
 * fields of the LayoutContext, and textArea is written only on success.
 */
#include "frontend/text_finder.h"
#include "frontend/text_finder_util.h"

using namespace tf;

namespace {

struct Measure {
  i32 length;
  i32 start;
};

// Longest run of background pixels in columns from .. to of row y. A run
// closed by an edge pixel at x measures x - p, p being the pixel before it
// (or the first background pixel); a run that reaches `to` counts its
// pixels after p, and all of them when no edge pixel came before.
Measure RowMeasure(const LayoutContext* c, i32 y, i32 from, i32 to) {
  i32 x = from;
  while (x <= to && IsEdge(c, x, y)) ++x;
  if (x > to) return {0, 0};
  i32 p = x;
  bool afterEdge = false;
  Measure best{0, 0};
  for (; x <= to; ++x) {
    if (!IsEdge(c, x, y)) continue;
    if (x - p > best.length) best = {x - p, p};
    p = x;
    afterEdge = true;
  }
  // With edges at 10 and 20 and to = 25, the middle run measures 10 and the tail 5; a blank row
  // from 2 to 25 measures 24.
  const i32 tail = afterEdge ? to - p : to - p + 1;
  if (tail > best.length) best = {tail, p};
  return best;
}

// Holds a reference row with a wide gap while narrower rows follow. The reference becomes the
// bound once a row more than 5 rows past it still falls short; f is the narrowest gap since then.
struct GapSearch {
  bool hasRef = false;
  i32 gRef = 0, nRef = 0, eRow = 0;
  bool open = false;
  i32 cand = 0, f = 0;

  void MakeRef(const Measure& m, i32 y) {
    open = false;
    cand = 0;
    hasRef = true;
    gRef = m.start;
    nRef = m.length;
    eRow = y;
  }
  void Open(const Measure& m) {
    open = true;
    cand = m.start;
    f = m.length;
  }

  // One row of the search; true when the bound was found at the reference.
  bool Step(const Measure& m, i32 y, i32 distance, i32 blankAbove, i32 w12) {
    if (m.length > blankAbove) {
      // A gap at most 2 pixels shorter carries the reference along, so the bound ends on the last
      // such row, next to the content.
      if (!hasRef || m.length >= nRef - 2) {
        MakeRef(m, y);
      } else if (!open) {
        Open(m);
      } else if (distance > 5) {
        return true;
      } else if (m.length <= f + w12) {
        if (m.length < f) {
          f = m.length;
          cand = m.start;
        }
      } else {
        // The gap has widened again by more than w12, so the search restarts here: with f = 420
        // and w12 = 50, a length of 471 does it.
        MakeRef(m, y);
      }
      return false;
    }
    if (!hasRef) return false;
    if (open) {
      if (distance > 5) return true;
      if (m.length < f) {
        f = m.length;
        cand = m.start;
      }
      return false;
    }
    Open(m);
    return false;
  }
};

// The boundary search runs before the running counts exist, so it counts
// pixels itself: edge pixels of column x in rows a + 1 .. b, and of row y
// in columns a + 1 .. b.
i32 ColEdges(const LayoutContext* c, i32 x, i32 a, i32 b) {
  i32 n = 0;
  for (i32 y = a + 1; y <= b; ++y) n += IsEdge(c, x, y);
  return n;
}

i32 RowEdges(const LayoutContext* c, i32 y, i32 a, i32 b) {
  i32 n = 0;
  for (i32 x = a + 1; x <= b; ++x) n += IsEdge(c, x, y);
  return n;
}

// One edge pixel still passes as blank, so a speck does not hide a gap; RowsBlank tolerates none.
bool ColumnBlank(const LayoutContext* c, i32 x) { return ColEdges(c, x, c->areaTop, c->areaBottom - 1) < 2; }

bool RowsBlank(const LayoutContext* c, i32 y) {
  for (i32 r = y - 1; r <= y + 1; ++r)
    if (RowEdges(c, r, c->areaLeft, c->areaRight - 1) > 0) return false;
  return true;
}

i32 LeftRight(LayoutContext* c) {
  const i32 W = c->mapWidth;
  const i32 gT = c->topGapStart, nT = c->topGapLength;
  const i32 gB = c->bottomGapStart, nB = c->bottomGapLength;
  const i32 lout = Min(gT, gB), rout = Max(gT + nT, gB + nB);
  const i32 lin = Max(gT, gB), rin = Min(gT + nT, gB + nB);
  c->areaLeft = lout;
  c->areaRight = rout;

  const i32 lo = lout < 23 ? 1 : lout - 21;
  const i32 start = Min(lin + 7, W - 1);
  bool blankFound = false;
  for (i32 x = start; x >= lo; --x) {
    if (!ColumnBlank(c, x)) continue;
    blankFound = true;
    if (x == start) {
      // The start column is already blank, so content begins further right: k walks to the first
      // column that holds some, and the side goes just before it.
      i32 k = x + 1;
      while (k < rin && k < W && ColumnBlank(c, k)) ++k;
      if (k >= rin || k >= W) return -6;
      c->areaLeft = k - 1;
      if (TooNarrowArea(c, rin - k)) return -6;
    } else {
      c->areaLeft = x;
    }
    break;
  }
  if (!blankFound) c->areaLeft = lo;

  i32 blank = -1;
  for (i32 x = Min(W - 1, rout + 21); x >= rin - 7 && x >= 0; --x)
    if (ColumnBlank(c, x)) {
      blank = x;
      break;
    }
  // The left side falls back to lo, but the right side must have a blank column.
  if (blank < 0) return -6;
  c->areaRight = rout;
  for (i32 x = blank; x > lin; --x)
    if (ColEdges(c, x, c->areaTop, c->areaBottom - 1) >= 2) {
      c->areaRight = x + 1;
      break;
    }
  if (TooNarrowArea(c, c->areaRight - c->areaLeft)) return -6;
  return 1;
}

i32 CleanSides(LayoutContext* c) {
  // The limit follows areaLeft, so the search goes on while near-empty windows turn up. With
  // areaLeft = 40, x = 42 tests columns 42 to 50; fewer than 2 rows with edges move the side to 48
  // and the limit to 54.
  for (i32 x = c->areaLeft + 2; x <= c->areaLeft + 6; ++x) {
    i32 rows = 0;
    for (i32 y = c->areaTop + 1; y <= c->areaBottom - 1; ++y)
      rows += RowEdges(c, y, x - 1, Min(x + 8, c->mapWidth - 1)) > 0;
    if (rows < 2) {
      c->areaLeft = x + 6;
      if (TooNarrowArea(c, c->areaRight - c->areaLeft)) return -6;
    }
  }
  for (i32 x = c->areaRight - 2; x >= c->areaRight - 6; --x) {
    i32 rows = 0;
    for (i32 y = c->areaTop + 1; y <= c->areaBottom - 1; ++y) rows += RowEdges(c, y, Max(x - 9, -1), x) > 0;
    if (rows < 2) {
      c->areaRight = x - 6;
      if (TooNarrowArea(c, c->areaRight - c->areaLeft)) return -6;
    }
  }
  return 1;
}

i32 CleanTop(LayoutContext* c) {
  for (i32 y = c->areaTop + 4; y - 1 <= c->areaTop + 5 && y + 1 < c->mapHeight; ++y)
    if (RowsBlank(c, y)) {
      c->areaTop = y + 1;
      if (c->areaBottom - c->areaTop < 60) return -6;
    }
  const i32 across = c->areaRight - 1 - c->areaLeft;
  bool first = true;
  // Climbs back in search of a wider gap. The first row only sets the baseline, because the stored
  // length was measured across the map and not between the cleaned sides.
  for (i32 y = c->areaTop; y > Max(1, c->areaTop - 6); --y) {
    const Measure m = RowMeasure(c, y, c->areaLeft + 1, c->areaRight - 1);
    if (first) {
      c->topGapLength = m.length;
      first = false;
    } else if (m.length > c->topGapLength) {
      c->topGapLength = m.length;
      c->areaTop = y;
    }
    // Only a row without edges reaches across: sides 100 and 400 leave 299 interior columns.
    if (m.length == across) break;
  }
  return 1;
}

// Mirrors CleanTop and runs after it, so the height is checked against the final top.
i32 CleanBottom(LayoutContext* c) {
  for (i32 y = c->areaBottom - 4; y + 1 >= c->areaBottom - 5 && y - 1 >= 0; --y)
    if (RowsBlank(c, y)) {
      c->areaBottom = y - 1;
      if (c->areaBottom - c->areaTop < 60) return -6;
    }
  const i32 across = c->areaRight - 1 - c->areaLeft;
  bool first = true;
  for (i32 y = c->areaBottom; y < Min(c->mapHeight - 1, c->areaBottom + 6); ++y) {
    const Measure m = RowMeasure(c, y, c->areaLeft + 1, c->areaRight - 1);
    if (first) {
      c->bottomGapLength = m.length;
      first = false;
    } else if (m.length > c->bottomGapLength) {
      c->bottomGapLength = m.length;
      c->areaBottom = y;
    }
    if (m.length == across) break;
  }
  return 1;
}

}  // namespace

i32 FindTextBoundary(LayoutContext* state, LayoutContext* out) {
  LayoutContext* c = state;
  const i32 W = c->mapWidth;
  const i32 H = c->mapHeight;
  if (c->edgeImage == nullptr || W < 8 || H < 8) return -6;
  const i32 blankAbove = 2 * W / 3;
  GapSearch top;
  // The top is looked for as deep as the bottom search reaches up: a
  // sideways card may keep all its lines past the middle row.
  for (i32 y = 12; y <= 3 * H / 4 - 1; ++y) {
    const Measure m = RowMeasure(c, y, 2, W - 3);
    if (top.Step(m, y, y - top.eRow, blankAbove, W / 12)) {
      c->areaTop = top.eRow;
      c->topGapStart = top.gRef;
      c->topGapLength = top.nRef;
      break;
    }
  }
  // A found bound is at least 12, so 0 stands for none; areaTop, like areaBottom below, must
  // therefore be 0 on entry.
  if (c->areaTop == 0) return -6;
  GapSearch bottom;
  for (i32 y = H - 13; y >= H / 4 + 1; --y) {
    const Measure m = RowMeasure(c, y, 2, W - 3);
    if (bottom.Step(m, y, bottom.eRow - y, blankAbove, W / 12)) {
      c->areaBottom = bottom.eRow;
      c->bottomGapStart = bottom.gRef;
      c->bottomGapLength = bottom.nRef;
      break;
    }
  }
  if (c->areaBottom == 0 || c->areaBottom - c->areaTop < 60) return -6;
  // The order matters: the side steps count edges between the rows found above, and the row steps
  // measure between the cleaned sides.
  if (LeftRight(c) < 0 || CleanSides(c) < 0 || CleanTop(c) < 0 || CleanBottom(c) < 0) return -6;
  out->textArea = MakeBox(c->areaLeft, c->areaRight, c->areaTop, c->areaBottom);
  return 1;
}
