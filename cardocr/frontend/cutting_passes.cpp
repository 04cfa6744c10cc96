/*
 * Cuts text boxes into smaller ones by alternating directions: FirstVerticalScan parts them at
 * blank columns, HorizontalScan at light rows. A pass takes the boxes valid at its start, makes
 * one the current box, and fills the context's strip arrays with its pieces, which are trimmed,
 * split or merged and then appended as new boxes while the parent becomes invalid. The strip
 * arrays are shared scratch space, overwritten for the next box, so the helpers work only on the
 * current one. A strip's sides rest on the blank lines around its content. A result of -6 means
 * that the strips or boxes ran out of room.
 */
#include <algorithm>

#include "frontend/text_finder.h"
#include "frontend/text_finder_util.h"

using namespace tf;

namespace {

// Outer-eighth trims: move a side past a blank column (row) near it.
void TrimLeft(const LayoutContext* c, i32* left, i32 right, i32 top, i32 bottom) {
  // For left 10 and right 51 the search starts at column 15. If that is blank, the side moves
  // inward to the last blank column of the run; otherwise the nearest blank column among 14 to 11
  // becomes the side, cutting off whatever lies beyond it. With no blank column there the side
  // stays. The other three trims work the same way.
  const i32 x0 = *left + (right - 1 - *left) / 8;
  if (ColExactlyBlank(c, x0, top, bottom - 1)) {
    i32 x = x0;
    while (x + 1 < right && ColExactlyBlank(c, x + 1, top, bottom - 1)) ++x;
    *left = x;
    return;
  }
  for (i32 x = x0 - 1; x > *left; --x)
    if (ColExactlyBlank(c, x, top, bottom - 1)) {
      *left = x;
      return;
    }
}

void TrimRight(const LayoutContext* c, i32 left, i32* right, i32 top, i32 bottom) {
  const i32 x0 = *right - (*right - 1 - left) / 8;
  if (ColExactlyBlank(c, x0, top, bottom - 1)) {
    i32 x = x0;
    while (x - 1 > left && ColExactlyBlank(c, x - 1, top, bottom - 1)) --x;
    *right = x;
    return;
  }
  for (i32 x = x0 + 1; x < *right; ++x)
    if (ColExactlyBlank(c, x, top, bottom - 1)) {
      *right = x;
      return;
    }
}

void TrimTop(const LayoutContext* c, i32 left, i32 right, i32* top, i32 bottom) {
  const i32 y0 = *top + (bottom - 1 - *top) / 8;
  if (RowExactlyBlank(c, y0, left, right - 1)) {
    i32 y = y0;
    while (y + 1 < bottom && RowExactlyBlank(c, y + 1, left, right - 1)) ++y;
    *top = y;
    return;
  }
  for (i32 y = y0 - 1; y > *top; --y)
    if (RowExactlyBlank(c, y, left, right - 1)) {
      *top = y;
      return;
    }
}

void TrimBottom(const LayoutContext* c, i32 left, i32 right, i32 top, i32* bottom) {
  const i32 y0 = *bottom - (*bottom - 1 - top) / 8;
  if (RowExactlyBlank(c, y0, left, right - 1)) {
    i32 y = y0;
    while (y - 1 > top && RowExactlyBlank(c, y - 1, left, right - 1)) --y;
    *bottom = y;
    return;
  }
  for (i32 y = y0 + 1; y < *bottom; ++y)
    if (RowExactlyBlank(c, y, left, right - 1)) {
      *bottom = y;
      return;
    }
}

void PullInSides(const LayoutContext* c, i32 i) {
  // The loops below reread the strip through c, so they see the sides move. Each stops one column
  // short of the opposite side, which keeps left below right even in a blank strip.
  LayoutContext* m = const_cast<LayoutContext*>(c);
  const i32 t = c->stripTop[i], b = c->stripBottom[i];
  while (m->stripLeft[i] + 1 < m->stripRight[i] && ColExactlyBlank(c, m->stripLeft[i] + 1, t, b - 1)) ++m->stripLeft[i];
  while (m->stripRight[i] - 1 > m->stripLeft[i] && ColExactlyBlank(c, m->stripRight[i] - 1, t, b - 1))
    --m->stripRight[i];
}

// Splits column strips much wider than tall at their first uncrossed row.
void SplitWideStrips(LayoutContext* c) {
  // The count is taken before the loop, so upper parts appended here are not split again; strip i
  // keeps the lower part and is tried until it no longer qualifies.
  const i32 n = c->colStripCount;
  for (i32 i = 0; i < n; ++i) {
    for (;;) {
      const i32 l = c->stripLeft[i], r = c->stripRight[i];
      const i32 t = c->stripTop[i], b = c->stripBottom[i];
      // With top 0 and bottom 41, d is 40: the strip must be more than 51 columns wide, and the
      // cut can fall on rows 7 to 34. A strip already uncrossed at row 6 stays whole.
      const i32 d = b - 1 - t;
      if (!(d > 15 && r - 1 - l > 5 * d / 4)) break;
      i32 y = t + 6;
      while (y < b - 6 && RowCrossed(c, y, l, r)) ++y;
      if (y == t + 6 || y >= b - 6) break;
      if (c->colStripCount >= kMaxStrips) break;
      // Of two neighbouring rows the one with the lower count becomes the border, which both parts
      // then share.
      if (RowCount(c, y + 1, l, r - 1) < RowCount(c, y, l, r - 1)) ++y;
      const i32 k = c->colStripCount++;
      c->stripLeft[k] = l;
      c->stripRight[k] = r;
      c->stripTop[k] = t;
      c->stripBottom[k] = y;
      c->stripTop[i] = y;
      // A part may hold less than the full width of the old strip, so both get their sides anew.
      PullInSides(c, k);
      PullInSides(c, i);
    }
  }
}

bool Dense(const LayoutContext* c, const BoundBox& b) {
  i32 sum = 0;
  i32 n = 0;
  for (i32 x = b.left; x <= b.right - 1; ++x) {
    const i32 e = ColCount(c, x, c->curTop, c->curBottom - 1);
    if (e >= 1) {
      sum += e;
      ++n;
    }
  }
  // Asks for an average of at least 1.5 per non-blank column: with 10 such columns a sum of 15
  // gives 60 / 30 = 2 and passes, 14 gives 56 / 30 = 1 and fails. The counts span the rows of the
  // current box, not those of b.
  return n > 0 && 4 * sum / (3 * n) > 1;
}

// Moves the left side of a large box past a vertical rule along it.
void SkipLeftRule(const LayoutContext* c, BoundBox* b) {
  const i32 height = b->bottom - b->top;
  if (height < 31 || b->right - b->left < 57) return;
  bool rule = false;
  for (i32 x = b->left + 1; x <= b->left + 6; ++x) {
    const i32 e = ColCount(c, x, c->curTop, c->curBottom - 1);
    if (!rule) {
      // In a box 40 high the rule needs a count above 20, and it ends at the first later column
      // with 3 or less. If none follows within the six columns, the box is left alone.
      rule = e > height / 2;
    } else if (e <= (height + 8) / 16) {
      b->left = static_cast<i16>(x + 1);
      return;
    }
  }
}

// Decides whether row strip i and the next belong to one vertical line of characters. The argument
// a is the height of the piece last merged into strip i, so the next piece is compared with a
// single character and not with the grown strip.
bool RowMerge(const LayoutContext* c, i32 i, i32 a, i32 pairs) {
  const i32 wi = c->stripRight[i] - c->stripLeft[i];
  const i32 hi = c->stripBottom[i] - c->stripTop[i];
  const i32 w2 = c->stripRight[i + 1] - c->stripLeft[i + 1];
  const i32 h2 = c->stripBottom[i + 1] - c->stripTop[i + 1];
  const i32 gap = c->stripTop[i + 1] - c->stripBottom[i];
  const i32 dc = Abs((c->stripLeft[i] + c->stripRight[i]) / 2 - (c->stripLeft[i + 1] + c->stripRight[i + 1]) / 2);
  if (dc > wi / 4 || dc > 4 || dc > w2 / 4) return false;
  if (gap <= 6) return true;
  if (Near34(w2, wi) && wi <= 2 * a && a <= 2 * wi && Near34(a, h2)) return true;
  if (gap < 18) {
    if (Near34(wi, w2)) return true;
  } else {
    const bool lastPair = i + 1 >= pairs;
    const bool firstPair = i == 0;
    // A gap of 24 or more that exceeds both neighbouring gaps by over 5 separates lines: 26
    // between gaps of 10 and 12 is kept. A missing neighbour counts as smaller, and testing for it
    // first keeps the index inside the strips.
    const bool nextSmaller = lastPair || c->stripTop[i + 2] - c->stripBottom[i + 1] + 5 < gap;
    const bool prevSmaller = firstPair || c->stripTop[i] - c->stripBottom[i - 1] + 5 < gap;
    if (gap >= 24 && nextSmaller && prevSmaller) return false;
  }
  if (2 * wi < hi) {
    if (2 * w2 < h2 && gap >= 12) return false;
    if (2 * w2 < h2) return true;
  }
  const i32 e = Abs(a - h2);
  // For compact pieces a height difference below a quarter of either one is enough, for long ones
  // it must be below a quarter of both. Heights 20 and 25 differ by 5, which is under 25 / 4 = 6
  // but not under 20 / 4 = 5, so they merge only if compact.
  if (a < 3 * wi / 2 && h2 < 3 * w2 / 2) {
    if (e < a / 4 || e < h2 / 4) return true;
  } else if (e < a / 4 && e < h2 / 4) {
    return true;
  }
  const i32 side = Abs(c->stripLeft[i] - c->stripLeft[i + 1]) + Abs(c->stripRight[i] - c->stripRight[i + 1]);
  return side < wi / 4 && side < w2 / 4;
}

bool ColMerge(const LayoutContext* c, i32 i, i32 a, i32 pairs) {
  const i32 hi = c->stripBottom[i] - c->stripTop[i];
  const i32 h2 = c->stripBottom[i + 1] - c->stripTop[i + 1];
  const i32 w2 = c->stripRight[i + 1] - c->stripLeft[i + 1];
  const i32 gap = c->stripLeft[i + 1] - c->stripRight[i];
  const i32 dm = Abs((c->stripTop[i] + c->stripBottom[i]) / 2 - (c->stripTop[i + 1] + c->stripBottom[i + 1]) / 2);
  // The gap is negative when the next strip starts left of this one's end, as the parts appended
  // by SplitWideStrips do; those must not be joined again.
  if (gap < 0 || (hi > 5 && dm > hi / 4) || (h2 >= 6 && dm > h2 / 4) || dm > 3) return false;
  if (i == 0 && gap <= 2 * hi && hi < 12) return true;
  // Wide pieces, such as whole words, join over a moderate gap if their heights agree. Heights 20
  // and 14 are within 3/2 but not 5/4, so they also need a gap below 14 / 2 = 7.
  if ((a > 3 * hi / 2 || w2 > 3 * h2 / 2) && (gap < 14 || gap < 3 * hi / 2) &&
      (hi < 5 * h2 / 4 || (hi < 3 * h2 / 2 && (h2 < 13 || gap < h2 / 2))) &&
      (h2 < 5 * hi / 4 || (h2 < 3 * hi / 2 && (hi < 13 || gap < hi / 2))))
    return true;
  if (a > 41 || w2 > 41) return false;
  if ((Near34(hi, h2) || Near34(a, w2)) && ((a <= 2 * hi && hi <= 2 * a) || (w2 <= 2 * h2 && h2 <= 2 * w2) || gap < 14))
    return true;
  const bool lastPair = i + 1 >= pairs;
  const bool nextSmaller = lastPair || c->stripLeft[i + 2] - c->stripRight[i + 1] + 6 < gap;
  const bool prevSmaller = i == 0 || c->stripLeft[i] - c->stripRight[i - 1] + 6 < gap;
  // The counterpart of the test in RowMerge: a gap above 27 that exceeds its neighbours by more
  // than 6 stays open.
  if (gap > 27 && nextSmaller && prevSmaller) return false;
  if (2 * hi < a) {
    if (w2 > 2 * h2 && gap >= 14) return false;
    if (w2 > 2 * h2) return true;
  }
  const i32 e = Abs(a - w2);
  if (a < 3 * hi / 2 && w2 < 3 * h2 / 2) {
    if (e < a / 4 || e < w2 / 4) return true;
  } else if (e < a / 4 && e < w2 / 4) {
    return true;
  }
  const i32 side = Abs(c->stripTop[i] - c->stripTop[i + 1]) + Abs(c->stripBottom[i] - c->stripBottom[i + 1]);
  return side < hi / 4 && side < h2 / 4;
}

// Row strips of the current box; returns the count or -6.
i32 CutRows(LayoutContext* c, i32 v) {
  const i32 L = c->curLeft, R = c->curRight, T = c->curTop, B = c->curBottom;
  // A bottom of 0 marks a strip without content yet. Its top slides down over light rows until a
  // row reaches v, so content in rows 3 to 5 yields top 2 and bottom 6.
  for (i32 k = 0; k < kMaxStrips; ++k) c->stripTop[k] = c->stripBottom[k] = 0;
  c->stripTop[0] = T;
  i32 k = 0;
  for (i32 y = T + 1; y < B; ++y) {
    if (RowCount(c, y, L, R) < v) {
      if (c->stripBottom[k] > 0) {
        c->stripBottom[k] = y;
        if (++k >= kMaxStrips) return -6;
      }
      c->stripTop[k] = y;
    } else {
      c->stripBottom[k] = y;
    }
  }
  // Content that reaches the last row has met no light row to close it, so the box's own bottom
  // does.
  if (c->stripBottom[k] == B - 1) {
    c->stripBottom[k] = B;
    ++k;
  }
  return k;
}

}  // namespace

void FindRowLeftRight(LayoutContext* c) {
  PrevFindRowLeftRight(c);
  const i32 w = c->curRight - c->curLeft, h = c->curBottom - c->curTop;
  // Only tall boxes under 36 wide, the shape of a vertical line, have their outer eighths trimmed.
  // A removal leaves i unchanged because the next strip moves into its place.
  if (!(w < h && w < 36)) return;
  for (i32 i = 0; i < c->rowStripCount;) {
    TrimLeft(c, &c->stripLeft[i], c->stripRight[i], c->stripTop[i], c->stripBottom[i]);
    TrimRight(c, c->stripLeft[i], &c->stripRight[i], c->stripTop[i], c->stripBottom[i]);
    if (c->stripRight[i] - c->stripLeft[i] < MinStripWidth(c))
      RemoveRowStrip(c, i);
    else
      ++i;
  }
}

void FindColTopBottom(LayoutContext* c) {
  for (i32 i = 0; i < c->colStripCount;) {
    RowExtent(c, c->stripLeft[i], c->stripRight[i], c->curTop, c->curBottom, &c->stripTop[i], &c->stripBottom[i]);
    if (c->stripBottom[i] - c->stripTop[i] < 7)
      RemoveColStrip(c, i);
    else
      ++i;
  }
  const i32 w = c->curRight - c->curLeft, h = c->curBottom - c->curTop;
  if (h < w && h < 31) {
    for (i32 i = 0; i < c->colStripCount;) {
      TrimTop(c, c->stripLeft[i], c->stripRight[i], &c->stripTop[i], c->stripBottom[i]);
      TrimBottom(c, c->stripLeft[i], c->stripRight[i], c->stripTop[i], &c->stripBottom[i]);
      if (c->stripBottom[i] - c->stripTop[i] < 6)
        RemoveColStrip(c, i);
      else
        ++i;
    }
  }
  // Comes last, since the split needs the final top and bottom of the strips.
  SplitWideStrips(c);
}

void CombineHorizontalBlock(LayoutContext* c) {
  i32 a = c->stripBottom[0] - c->stripTop[0];
  for (i32 i = 0; i + 1 < c->rowStripCount;) {
    const i32 pairs = c->rowStripCount - 1;
    if (RowMerge(c, i, a, pairs)) {
      // Must be read before the next strip is removed. The index stays, so the grown strip is
      // tried against its new neighbour.
      a = c->stripBottom[i + 1] - c->stripTop[i + 1];
      c->stripBottom[i] = c->stripBottom[i + 1];
      c->stripLeft[i] = Min(c->stripLeft[i], c->stripLeft[i + 1]);
      c->stripRight[i] = Max(c->stripRight[i], c->stripRight[i + 1]);
      RemoveRowStrip(c, i + 1);
    } else {
      ++i;
      a = c->stripBottom[i] - c->stripTop[i];
    }
  }
}

void CombineVerticalBlock(LayoutContext* c) {
  i32 a = c->stripRight[0] - c->stripLeft[0];
  for (i32 i = 0; i + 1 < c->colStripCount;) {
    const i32 pairs = c->colStripCount - 1;
    if (ColMerge(c, i, a, pairs)) {
      a = c->stripRight[i + 1] - c->stripLeft[i + 1];
      c->stripRight[i] = c->stripRight[i + 1];
      c->stripTop[i] = Min(c->stripTop[i], c->stripTop[i + 1]);
      c->stripBottom[i] = Max(c->stripBottom[i], c->stripBottom[i + 1]);
      RemoveColStrip(c, i + 1);
    } else {
      ++i;
      a = c->stripRight[i] - c->stripLeft[i];
    }
  }
}

i32 HorizontalScan(LayoutContext* c) {
  // Boxes appended during the pass lie beyond this count and are not cut again by it.
  const i32 count = c->boxCount;
  i32 next = count;
  const i32 aW = AreaW(c), aH = AreaH(c);
  for (i32 bi = 0; bi < count; ++bi) {
    if (!c->boxValid[bi]) continue;
    SetCur(c, c->boxes[bi]);
    const i32 w = c->curRight - c->curLeft, h = c->curBottom - c->curTop;
    // The smallest gap that parts two strips, chosen by the box's shape. A gap is one less than
    // its number of light rows, so 0 lets a single light row part the lines of a wide box, while 3
    // joins strips up to three light rows apart.
    i32 t;
    if (w > 5 * h / 4)
      t = 0;
    else if (h < w)
      t = 1;
    else if (w < 12)
      t = 10;
    else if (w < 29 || w <= 7 * h / 8)
      t = 3;
    else
      t = 2;
    i32 v = w / 16;
    v = v < 1 ? 1 : (v > 2 ? 2 : v);
    i32 k = CutRows(c, v);
    if (k < 0) return k;
    const bool large = h > aH / 2 && h > 30 && w > 3 * aW / 4;
    const bool again = k == 1 && large;
    if (again) {
      // A large box that stayed in one piece is cut again with a threshold that grows with its
      // width: at 320 columns it rises from 2 to 10, so lines linked by a few pixels come apart.
      k = CutRows(c, w / 32);
      if (k < 0) return k;
    }
    c->rowStripCount = k;
    if (!(k == 1 && !again)) {
      for (i32 i = 0; i + 1 < c->rowStripCount;) {
        if (c->stripTop[i + 1] - c->stripBottom[i] < t) {
          c->stripBottom[i] = c->stripBottom[i + 1];
          RemoveRowStrip(c, i + 1);
        } else {
          ++i;
        }
      }
    }
    // Low strips go only after the joining above, so a thin part close to its neighbour is kept.
    for (i32 i = 0; i < c->rowStripCount;)
      if (c->stripBottom[i] - c->stripTop[i] < 6)
        RemoveRowStrip(c, i);
      else
        ++i;
    FindRowLeftRight(c);
    if (2 * w < h && w > 28) {
      const i32 n = c->rowStripCount;
      for (i32 i = 0; i < n; ++i) {
        const i32 sw = c->stripRight[i] - c->stripLeft[i];
        const i32 sh = c->stripBottom[i] - c->stripTop[i];
        if (sw >= 22 && sh >= 2 * sw && c->rowStripCount + 2 <= kMaxStrips) BreakFromBottom(c, i);
      }
    }
    if (c->rowStripCount > 1 && w < 36 && 2 * w < h) CombineHorizontalBlock(c);
    c->boxValid[bi] = 0;
    for (i32 s = c->rowStripCount - 1; s >= 0; --s) {
      i32 top = c->stripTop[s];
      i32 bottom = c->stripBottom[s];
      RefineRowStrip(c, c->stripLeft[s], c->stripRight[s], &top, &bottom);
      if (!AppendBox(c, &next, MakeBox(c->stripLeft[s], c->stripRight[s], top, bottom))) return -6;
    }
  }
  return FinishPass(c, next, true);
}

i32 FurtherVerticalScan(LayoutContext* c) {
  const i32 L = c->curLeft, R = c->curRight, T = c->curTop, B = c->curBottom;
  const i32 w = R - L, h = B - T;
  // One strip filling much of the map is cut afresh, without the minimum gap of FirstVerticalScan.
  // The new strips have no rows yet, hence the second call of FindColTopBottom.
  if (c->colStripCount == 1 && h >= c->mapHeight / 4 && w > c->mapWidth / 2) {
    i32 k = 0;
    c->stripLeft[0] = L;
    c->stripRight[0] = -1;
    for (i32 x = L + 1; x < R; ++x) {
      if (ColExactlyBlank(c, x, T, B - 1)) {
        if (c->stripRight[k] > 0) {
          c->stripRight[k] = x;
          if (++k >= kMaxStrips) return -6;
        }
        c->stripLeft[k] = x;
        c->stripRight[k] = -1;
      } else {
        // Equal sides mean that a single blank column lay between, and the strip before is
        // resumed. Content up to 9, a blank 10 and content at 11 stay together; blanks at 10 and
        // 11 part them.
        if (c->stripRight[k] < 0 && k > 0 && c->stripLeft[k] == c->stripRight[k - 1]) --k;
        c->stripRight[k] = x;
      }
    }
    if (c->stripRight[k] == R - 1) {
      c->stripRight[k] = R;
      if (R - c->stripLeft[k] > 28) ++k;
    }
    c->colStripCount = k;
    FindColTopBottom(c);
    return 1;
  }
  if (h > 15) {
    const i32 n = c->colStripCount;
    for (i32 i = 0; i < n; ++i) {
      const i32 sw = c->stripRight[i] - c->stripLeft[i];
      const i32 sh = c->stripBottom[i] - c->stripTop[i];
      if (sh > 15 && 2 * sw >= 3 * sh && c->colStripCount + 2 <= kMaxStrips) {
        // The right end is tried only when nothing broke off at the left.
        if (!BreakFromLeft(c, i)) BreakFromRight(c, i);
      }
    }
  }
  return 1;
}

namespace {

// A box about as high as wide may hold sideways lines: blank columns part
// it into four or more thin runs, none wider than a third of its height.
bool SidewaysLines(const LayoutContext* c, i32 L, i32 R, i32 T, i32 B) {
  if (4 * (R - L) > 5 * (B - T)) return false;
  i32 runs = 0, run = 0, widest = 0;
  for (i32 x = L + 1; x < R; ++x) {
    if (ColExactlyBlank(c, x, T, B - 1)) {
      run = 0;
      continue;
    }
    // Counts a run at its first column, while run is still 0.
    runs += run == 0;
    widest = std::max(widest, ++run);
  }
  return runs >= 4 && 3 * widest <= B - T;
}

}  // namespace

i32 FirstVerticalScan(LayoutContext* c) {
  const i32 count = c->boxCount;
  i32 next = count;
  const i32 aW = AreaW(c);
  for (i32 bi = 0; bi < count; ++bi) {
    if (!c->boxValid[bi]) continue;
    SetCur(c, c->boxes[bi]);
    const i32 L = c->curLeft, R = c->curRight, T = c->curTop, B = c->curBottom;
    const i32 w = R - L, h = B - T;
    // In a box taller than wide the strips are sideways lines: one blank
    // column parts them, as one blank row parts lines in the row pass; no
    // later column pass would part them again.
    const i32 t = h < w && !SidewaysLines(c, L, R, T, B) ? (h < 12 ? 10 : 7) : 0;
    for (i32 k = 0; k < kMaxStrips; ++k) {
      c->stripLeft[k] = 0;
      c->stripRight[k] = -1;
    }
    c->colStripCount = 0;
    c->stripLeft[0] = L;
    struct Gap {
      i32 first, last, width;
    } widest{L, L, 0}, second{L, L, 0};
    i32 k = 0;
    for (i32 x = L + 1; x < R; ++x) {
      if (ColExactlyBlank(c, x, T, B - 1)) {
        if (c->stripRight[k] > 0) {
          c->stripRight[k] = x;
          // In boxes 37 or more high a run whose sides are at most 6 apart, such as a vertical
          // rule, is thrown away and the strip starts over.
          if (h < 37 || c->stripRight[k] - c->stripLeft[k] > 6) {
            if (++k >= kMaxStrips) return -6;
          } else {
            c->stripLeft[k] = x;
            c->stripRight[k] = -1;
          }
        }
        c->stripLeft[k] = x;
      } else {
        if (k > 0 && c->stripRight[k] < 0) {
          // Known only now, at the first content after the blanks. Below t the two strips become
          // one again, and in a box nearly as wide as the area the two widest gaps closed this way
          // are remembered.
          const i32 g = c->stripLeft[k] - c->stripRight[k - 1];
          if (g < t) {
            const Gap merged{c->stripRight[k - 1], c->stripLeft[k], g};
            --k;
            if (w > 7 * aW / 8) {
              if (g > widest.width) {
                second = widest;
                widest = merged;
              } else if (g > second.width) {
                second = merged;
              }
            }
          }
        }
        c->stripRight[k] = x;
      }
    }
    if (c->stripRight[k] == R - 1) {
      c->stripRight[k] = R;
      if (R - c->stripLeft[k] > 6) ++k;  // as wide as a strip a blank column closes
    }
    c->colStripCount = k;
    bool split = false;
    if (k == 1 && w > 7 * aW / 8) {
      // Everything was joined into one strip, but one gap stands out: widths 6 and 2 split the box
      // there, 6 and 3 do not.
      if (2 * second.width < widest.width && widest.width > 3) {
        c->stripRight[0] = widest.first;
        c->stripLeft[1] = widest.last;
        c->stripRight[1] = R;
        c->colStripCount = 2;
        split = true;
      }
    } else if (k >= 6 && w > h && h < 28) {
      // So many strips in a low, wide box are taken as fragments of one line, and the box is kept
      // whole.
      c->stripLeft[0] = L;
      c->stripRight[0] = R;
      c->colStripCount = 1;
    }
    for (i32 i = 0; i < c->colStripCount;)
      if (c->stripRight[i] - c->stripLeft[i] < MinStripWidth(c))
        RemoveColStrip(c, i);
      else
        ++i;
    FindColTopBottom(c);
    if (h < w) {
      const i32 r = FurtherVerticalScan(c);
      if (r < 0) return r;
    }
    // A split made at the outstanding gap is left out, or the merge could close it again.
    if (!split && h <= 30 && c->colStripCount >= 2 && 2 * h < w) CombineVerticalBlock(c);
    c->boxValid[bi] = 0;
    for (i32 s = 0; s < c->colStripCount; ++s) {
      BoundBox b = MakeBox(c->stripLeft[s], c->stripRight[s], c->stripTop[s], c->stripBottom[s]);
      // Runs before the density test so that the columns of a rule do not count as text.
      SkipLeftRule(c, &b);
      const bool keep = Dense(c, b);
      const i32 at = next;
      if (!AppendBox(c, &next, b)) return -6;
      // A thin box is still stored, but marked invalid; its index had to be saved before AppendBox
      // moved next on.
      c->boxValid[at] = keep ? 1 : 0;
    }
  }
  return FinishPass(c, next, false);
}
