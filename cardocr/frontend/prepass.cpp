/*
 * Splits boxes of the edge map along runs of columns or rows that hold few edge pixels. Each scan
 * walks the valid boxes present at its start, loads one into the context's cur fields, cuts it
 * into the shared strip arrays, marks it invalid if it was cut and appends the strips as new boxes
 * behind the old ones. The cur fields and strip arrays serve one box at a time, so the helpers
 * depend on SetCur and on the strips left by the step before. HorizontalCut lists its strips from
 * the greatest y down, FirstCut from the smallest y up.
 */
#include "frontend/text_finder.h"
#include "frontend/text_finder_util.h"

using namespace tf;

namespace {

// Turns a box side divided by 16 into the number of edge pixels below which a line may be a gap: a
// side of 20 gives 1, 40 gives 2, 48 or more gives 3.
i32 Clamp13(i32 v) { return v < 1 ? 1 : (v > 3 ? 3 : v); }

// A column of the current box with too few edge pixels to hold text; two
// pixels close together still count as a stroke.
bool GapColumn(const LayoutContext* c, i32 x, i32 v) {
  const i32 n = ColCount(c, x, c->curTop, c->curBottom - 1);
  if (n >= v) return false;
  // Two pixels get past the test above at v = 3 and not at 1 or 2, so the pair rule affects boxes
  // at least 48 high.
  if (n != 2) return true;
  i32 first = -1;
  i32 second = -1;
  for (i32 y = c->curTop; y <= c->curBottom - 1; ++y)
    if (IsEdge(c, x, y)) {
      if (first < 0)
        first = y;
      else if (second < 0)
        second = y;
    }
  // Pixels in rows 10 and 24 leave the column a gap, those in rows 10 and 23 make it a stroke.
  return second < 0 || second - first >= 14;
}

bool GapRow(const LayoutContext* c, i32 y, i32 v) { return RowCount(c, y, c->curLeft, c->curRight) < v; }

void RemoveThinColStrips(LayoutContext* c) {
  // The index stays put after a removal, so that the strip moving into the slot is tested too.
  for (i32 i = 0; i < c->colStripCount;)
    if (c->stripRight[i] - c->stripLeft[i] < MinStripWidth(c))
      RemoveColStrip(c, i);
    else
      ++i;
}

void RemoveThinRowStrips(LayoutContext* c) {
  for (i32 i = 0; i < c->rowStripCount;)
    if (c->stripBottom[i] - c->stripTop[i] < 6)
      RemoveRowStrip(c, i);
    else
      ++i;
}

bool Between(i32 v, i32 lo, i32 hi) { return lo < v && v < hi; }

// Compares the rows of neighbouring strips, so PrevFindColTopBottom must have filled them. A
// merged strip stays at p and meets the next one in turn, which lets a chain of close strips grow
// into one.
void MergeColStrips(LayoutContext* c) {
  const i32 aW = AreaW(c), aH = AreaH(c);
  for (i32 l = 1; l < c->colStripCount;) {
    const i32 p = l - 1;
    const i32 pm = (c->stripTop[p] + c->stripBottom[p]) / 2;
    const i32 cm = (c->stripTop[l] + c->stripBottom[l]) / 2;
    const i32 gap = c->stripLeft[l] - c->stripRight[p];
    const i32 hp = c->stripBottom[p] - c->stripTop[p];
    const i32 hc = c->stripBottom[l] - c->stripTop[l];
    // One of three tests is enough: a gap smaller than the distance between the middles, similar
    // heights, or, in a landscape area, one height more than four times the other. Heights 20 and
    // 16 count as similar since 16 > 15; 20 and 15 do not.
    const bool alike =
        gap < Abs(cm - pm) || (hp > 3 * hc / 4 && hc > 3 * hp / 4) || (aH < aW && (hp > 4 * hc || hc > 4 * hp));
    const bool overlap =
        Between(pm, c->stripTop[l], c->stripBottom[l]) || Between(cm, c->stripTop[p], c->stripBottom[p]);
    if (gap < 11 && hp <= 3 * aH / 4 && hc <= 3 * aH / 4 && alike && overlap) {
      c->stripRight[p] = c->stripRight[l];
      c->stripTop[p] = Min(c->stripTop[p], c->stripTop[l]);
      c->stripBottom[p] = Max(c->stripBottom[p], c->stripBottom[l]);
      RemoveColStrip(c, l);
    } else {
      ++l;
    }
  }
}

void MergeRowStrips(LayoutContext* c) {
  const i32 aW = AreaW(c), aH = AreaH(c);
  for (i32 l = 1; l < c->rowStripCount;) {
    const i32 p = l - 1;
    const i32 pm = (c->stripLeft[p] + c->stripRight[p]) / 2;
    const i32 cm = (c->stripLeft[l] + c->stripRight[l]) / 2;
    // The strips come from HorizontalCut, greatest y first, so strip l lies at smaller y than p.
    // The gap is therefore p's top less l's bottom, and a merge takes over l's top.
    const i32 gap = c->stripTop[p] - c->stripBottom[l];
    const i32 wp = c->stripRight[p] - c->stripLeft[p];
    const i32 wc = c->stripRight[l] - c->stripLeft[l];
    const bool alike =
        gap < Abs(cm - pm) || (wp > 3 * wc / 4 && wc > 3 * wp / 4) || (aW < aH && (wp > 4 * wc || wc > 4 * wp));
    const bool overlap =
        Between(pm, c->stripLeft[l], c->stripRight[l]) || Between(cm, c->stripLeft[p], c->stripRight[p]);
    if (gap < 11 && wp <= 3 * aW / 4 && wc <= 3 * aW / 4 && alike && overlap) {
      c->stripTop[p] = c->stripTop[l];
      c->stripLeft[p] = Min(c->stripLeft[p], c->stripLeft[l]);
      c->stripRight[p] = Max(c->stripRight[p], c->stripRight[l]);
      RemoveRowStrip(c, l);
    } else {
      ++l;
    }
  }
}

// Cuts box i into column strips; returns -6 at the strip limit, 0 when the
// box stays as it is, 1 when the strips replace it.
i32 VerticalCut(LayoutContext* c, i32 startCount) {
  const i32 L = c->curLeft, R = c->curRight, T = c->curTop, B = c->curBottom;
  const i32 w = R - L, h = B - T, aW = AreaW(c), aH = AreaH(c);
  bool cut = w >= 15 * aW / 16 || h >= 15 * aH / 16;
  // A box that nearly fills the area in one direction is cut in any case. Others must reach a
  // quarter of the area's height and also be wide enough: over 48 in a portrait area, half the
  // area's width in a landscape one.
  if (!cut) {
    cut = aW < aH ? (w > 48 && h >= aH / 4) : ((h >= w / 2 || h > 41) && w >= aW / 2 && h >= aH / 4);
  }
  if (!cut) return 0;
  ClearStrips(c);
  c->stripLeft[0] = L;
  const i32 v = Clamp13(h / 16);
  i32 k = 0;
  for (i32 x = L + 7; x < R - 6;) {
    if (!GapColumn(c, x, v)) {
      ++x;
      continue;
    }
    i32 x2 = x + 1;
    while (x2 < R - 1 && GapColumn(c, x2, v)) ++x2;
    // A gap needs four columns: 50 to 53 give x2 = 54 and cut, 50 to 52 give x2 = 53 and do not.
    // The strips then end at 50 and start at 53, each keeping one gap column as its border.
    if (x + 3 < x2) {
      c->stripRight[k] = x;
      if (++k >= kMaxStrips) return -6;
      c->stripLeft[k] = x2 - 1;
    }
    x = x2 + 1;
  }
  // A right side still at 0 marks the strip that no gap has closed; it runs to the side of the
  // box.
  if (c->stripRight[k] == 0) c->stripRight[k] = R;
  c->colStripCount = k + 1;
  if (w < h || startCount == 1) {
    RemoveThinColStrips(c);
    // The result 2 makes PrePass drop the box with nothing in its place, while a single strip
    // keeps the box whole. When this branch is skipped, a single strip goes on and replaces the
    // box, trimmed to its rows.
    if (c->colStripCount == 0) return 2;
    if (c->colStripCount == 1) return 0;
  }
  const i32 n = c->colStripCount;
  if (n > 2 && aH < aW && h < 7 * aH / 8) {
    i32 sum = 0, largest = -1, d = 1;
    for (i32 j = 1; j < n; ++j) {
      const i32 g = c->stripLeft[j] - c->stripRight[j - 1];
      sum += g;
      if (g > largest) {
        largest = g;
        d = j;
      }
    }
    // The rounded mean gap shows whether the gaps are even, as between letters or words of one
    // line. Gaps 8, 9, 8 give m = 9 and dev = 0, so the strips become one again; gaps 6, 20, 7
    // give m = 11 and dev = 9, so the box is split at the 20 alone.
    const i32 m = (sum + n / 2) / (n - 1);
    const i32 dev = Abs(m - largest);
    const i32 t1 = m > 3 ? m / 4 : 1;
    const i32 t2 = m < 10 ? m / 2 : 4;
    const i32 lastRight = c->stripRight[n - 1];
    if ((dev <= t1 && n >= 4) || (dev <= t2 && n <= 5 && 37 <= h && h <= 47 && w < 3 * aW / 5)) {
      c->stripRight[0] = lastRight;
      c->colStripCount = 1;
    } else {
      const i32 secondLeft = c->stripLeft[d];
      // With d = 2 this reads stripRight[1], so it must come before that entry is overwritten with
      // lastRight.
      c->stripRight[0] = c->stripRight[d - 1];
      c->stripLeft[1] = secondLeft;
      c->stripRight[1] = lastRight;
      c->colStripCount = 2;
    }
  }
  // Fills the rows that MergeColStrips compares and removes strips under 6 rows. Should none
  // remain, the result is still 1 and PrePass appends nothing.
  PrevFindColTopBottom(c);
  MergeColStrips(c);
  return 1;
}

// The row counterpart of VerticalCut, with the same results, including 2 when every strip is too
// thin. It scans from B towards T, so a strip's bottom is known first and its top is set when a
// gap is met. It has no rule for even gaps: three or more strips in a portrait area, in a box
// under 7/8 of its width, are reduced to two at the widest gap.
i32 HorizontalCut(LayoutContext* c, i32 startCount) {
  const i32 L = c->curLeft, R = c->curRight, T = c->curTop, B = c->curBottom;
  const i32 w = R - L, h = B - T, aW = AreaW(c), aH = AreaH(c);
  bool cut = w >= 15 * aW / 16 || h >= 15 * aH / 16;
  if (!cut) {
    cut = aH < aW ? (h > 48 && w >= aW / 4) : ((w >= h / 2 || w > 48) && h >= aH / 2 && w >= aW / 4);
  }
  if (!cut) return 0;
  ClearStrips(c);
  c->stripBottom[0] = B;
  const i32 v = Clamp13(w / 16);
  i32 k = 0;
  for (i32 y = B - 6; y >= T + 6;) {
    if (!GapRow(c, y, v)) {
      --y;
      continue;
    }
    i32 y2 = y - 1;
    while (y2 > T + 1 && GapRow(c, y2, v)) --y2;
    if (y - 3 > y2) {
      c->stripTop[k] = y;
      if (++k >= kMaxStrips) return -6;
      c->stripBottom[k] = y2 + 1;
    }
    y = y2 - 1;
  }
  if (c->stripTop[k] == 0) c->stripTop[k] = T;
  c->rowStripCount = k + 1;
  if (h < w || startCount == 1) {
    RemoveThinRowStrips(c);
    if (c->rowStripCount == 0) return 2;
    if (c->rowStripCount == 1) return 0;
  }
  const i32 n = c->rowStripCount;
  if (n > 2 && aW < aH && w < 7 * aW / 8) {
    i32 largest = -1, d = 1;
    for (i32 j = 1; j < n; ++j) {
      const i32 g = c->stripTop[j - 1] - c->stripBottom[j];
      if (g > largest) {
        largest = g;
        d = j;
      }
    }
    const i32 lastTop = c->stripTop[n - 1];
    const i32 secondBottom = c->stripBottom[d];
    // With d = 2 this reads stripTop[1], so it must come before lastTop is stored there.
    c->stripTop[0] = c->stripTop[d - 1];
    c->stripBottom[1] = secondBottom;
    c->stripTop[1] = lastTop;
    c->rowStripCount = 2;
  }
  PrevFindRowLeftRight(c);
  MergeRowStrips(c);
  return 1;
}

// Shared frame of the two pre-passes.
i32 PrePass(LayoutContext* c, bool vertical) {
  // The count is taken once, so the strips appended behind it are not cut again in the same pass.
  const i32 count = c->boxCount;
  i32 next = count;
  for (i32 i = 0; i < count; ++i) {
    if (!c->boxValid[i]) continue;
    SetCur(c, c->boxes[i]);
    const i32 r = vertical ? VerticalCut(c, count) : HorizontalCut(c, count);
    if (r < 0) return r;
    if (r == 0) continue;
    c->boxValid[i] = 0;
    if (r == 2) continue;
    const i32 n = vertical ? c->colStripCount : c->rowStripCount;
    for (i32 s = n - 1; s >= 0; --s) {
      i32 top = c->stripTop[s];
      i32 bottom = c->stripBottom[s];
      if (!vertical) RefineRowStrip(c, c->stripLeft[s], c->stripRight[s], &top, &bottom);
      if (!AppendBox(c, &next, MakeBox(c->stripLeft[s], c->stripRight[s], top, bottom))) return -6;
    }
  }
  return FinishPass(c, next, true);
}

// The left and right of strips found by FirstScan's row cuts, or the top
// and bottom of those found by its column cuts.
void FitRowStripSides(LayoutContext* c, i32 n) {
  for (i32 s = 0; s < n; ++s)
    ColExtent(c, c->curLeft, c->curRight, c->stripTop[s], c->stripBottom[s], &c->stripLeft[s], &c->stripRight[s]);
}

void FitColStripSides(LayoutContext* c, i32 n) {
  for (i32 s = 0; s < n; ++s)
    RowExtent(c, c->stripLeft[s], c->stripRight[s], c->curTop, c->curBottom, &c->stripTop[s], &c->stripBottom[s]);
}

bool WideForFirstCut(const LayoutContext* c) {
  // Both FirstCut and FirstScan ask this, the second to learn which way the strips run, so cur
  // must not change in between. A box 150 by 100 fails the first test, as 150 < 150 is false, and
  // must be higher than half the area.
  const i32 w = c->curRight - c->curLeft, h = c->curBottom - c->curTop;
  return ((3 * h) / 2 < w || (h < w && h > AreaH(c) / 2)) && w > 3 * AreaW(c) / 8 && h > 30;
}

// Cuts a wide box at uncrossed rows (or a tall one at uncrossed columns);
// the number of strips, 0 to leave the box, -6 at the strip limit.
i32 FirstCut(LayoutContext* c) {
  const i32 L = c->curLeft, R = c->curRight, T = c->curTop, B = c->curBottom;
  const i32 w = R - L, h = B - T, aH = AreaH(c);
  const bool wide = WideForFirstCut(c);
  const bool tall = h > 3 * w / 2 && h > 3 * aH / 8 && w >= 36;
  if (!wide && !tall) return 0;
  ClearStrips(c);
  i32 k = 0;
  if (wide) {
    c->stripTop[0] = T;
    for (i32 y = T + 2; y < B - 1; ++y) {
      if (RowCrossed(c, y, L, R)) {
        c->stripBottom[k] = y;
        continue;
      }
      const i32 cnt = RowCount(c, y, L, R);
      // A bottom above 0 is the mark that strip k has met a crossed row. Until then each uncrossed
      // row moves the strip's top along, which skips blank rows.
      if (c->stripBottom[k] > 0) {
        // The cut goes through the emptier of two neighbouring rows. After this step y - 1 is the
        // row cnt was taken from, so the next strip starts at y itself.
        if (RowCount(c, y + 1, L, R) < cnt) ++y;
        c->stripBottom[k] = y;
        if (++k >= kMaxStrips) return -6;
      }
      c->stripTop[k] = RowCount(c, y - 1, L, R) < cnt ? y - 1 : y;
    }
    // B - 2 is the last row the loop visits; a strip still crossed there runs on to the border.
    if (c->stripBottom[k] == B - 2) {
      c->stripBottom[k] = B;
      ++k;
    }
    FitRowStripSides(c, k);
  } else {
    c->stripLeft[0] = L;
    for (i32 x = L + 2; x < R - 1; ++x) {
      if (ColCrossed(c, x, T, B)) {
        c->stripRight[k] = x;
        continue;
      }
      const i32 cnt = ColCount(c, x, T, B);
      if (c->stripRight[k] > 0) {
        if (ColCount(c, x + 1, T, B) < cnt) ++x;
        c->stripRight[k] = x;
        if (++k >= kMaxStrips) return -6;
      }
      c->stripLeft[k] = ColCount(c, x - 1, T, B) < cnt ? x - 1 : x;
    }
    if (c->stripRight[k] == R - 2) {
      c->stripRight[k] = R;
      ++k;
    }
    FitColStripSides(c, k);
  }
  // With -1 FirstScan marks the box invalid and appends nothing, whereas 0 would keep it.
  return k == 0 ? -1 : k;
}

bool KeptStrip(const BoundBox& b) { return b.right - b.left > 6 && b.bottom - b.top > 5; }

// FirstScan keeps strips over 6 wide and 5 high. A smaller one within two
// rows (columns) of its neighbour is the end of a line that runs on past the
// others, cut off at a gap between its letters (a sideways e-mail line's
// last letters): it joins that neighbour instead of being dropped. Returns
// the strips left.
i32 FoldThinStrips(LayoutContext* c, i32 k, bool rows) {
  i32* lo = rows ? c->stripTop : c->stripLeft;
  i32* hi = rows ? c->stripBottom : c->stripRight;
  i32* sideLo = rows ? c->stripLeft : c->stripTop;
  i32* sideHi = rows ? c->stripRight : c->stripBottom;
  // Makes strip `into` the union of both and closes the list. Only the local k shrinks; the strip
  // counts in the context are not touched.
  auto fold = [&](i32 into, i32 from) {
    lo[into] = Min(lo[into], lo[from]);
    hi[into] = Max(hi[into], hi[from]);
    sideLo[into] = Min(sideLo[into], sideLo[from]);
    sideHi[into] = Max(sideHi[into], sideHi[from]);
    for (i32 s = from; s + 1 < k; ++s) {
      lo[s] = lo[s + 1];
      hi[s] = hi[s + 1];
      sideLo[s] = sideLo[s + 1];
      sideHi[s] = sideHi[s + 1];
    }
    --k;
  };
  auto dropped = [&](i32 s) {
    return !KeptStrip(MakeBox(c->stripLeft[s], c->stripRight[s], c->stripTop[s], c->stripBottom[s]));
  };
  for (i32 s = 1; s < k;) {
    // Strips at 40 to 60 and 62 to 66 become 40 to 66: the second is 4 across and the distance is
    // 2. The index stays, so the result can take in the next strip as well.
    if ((dropped(s) || dropped(s - 1)) && lo[s] - hi[s - 1] <= 2)
      fold(s - 1, s);
    else
      ++s;
  }
  return k;
}

}  // namespace

// Depends on curTop and curBottom, so SetCur must have run for the box that the strips came from.
void PrevFindColTopBottom(LayoutContext* c) {
  for (i32 i = 0; i < c->colStripCount;) {
    RowExtent(c, c->stripLeft[i], c->stripRight[i], c->curTop, c->curBottom, &c->stripTop[i], &c->stripBottom[i]);
    if (c->stripBottom[i] - c->stripTop[i] < 6)
      RemoveColStrip(c, i);
    else
      ++i;
  }
}

void PrevFindRowLeftRight(LayoutContext* c) {
  for (i32 i = 0; i < c->rowStripCount;) {
    ColExtent(c, c->curLeft, c->curRight, c->stripTop[i], c->stripBottom[i], &c->stripLeft[i], &c->stripRight[i]);
    if (c->stripRight[i] - c->stripLeft[i] < MinStripWidth(c))
      RemoveRowStrip(c, i);
    else
      ++i;
  }
}

i32 PreVerticalScan(LayoutContext* ctx) { return PrePass(ctx, true); }

i32 PreHorizontalScan(LayoutContext* ctx) { return PrePass(ctx, false); }

i32 FirstScan(LayoutContext* c) {
  const i32 count = c->boxCount;
  i32 next = count;
  for (i32 i = 0; i < count; ++i) {
    if (!c->boxValid[i]) continue;
    SetCur(c, c->boxes[i]);
    i32 k = FirstCut(c);
    if (k == -6) return -6;
    if (k > 1) k = FoldThinStrips(c, k, WideForFirstCut(c));
    if (k == 0) continue;
    c->boxValid[i] = 0;
    for (i32 s = k - 1; s >= 0; --s) {
      const BoundBox b = MakeBox(c->stripLeft[s], c->stripRight[s], c->stripTop[s], c->stripBottom[s]);
      if (KeptStrip(b) && !AppendBox(c, &next, b)) return -6;
    }
  }
  return FinishPass(c, next, true);
}
