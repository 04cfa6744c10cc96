// Counting the lines of a region: a grid of 200-pixel segments, and in each
// segment the bands that text lines occupy across the reading direction.
// Row bands and column bands are one search seen through a transposed view.
#include "layout/layout_box.h"
#include "layout/layout_steps.h"

namespace {

// Finds how many lines a region holds and where each lies. GetBlockLineNum cuts the region into
// segments along the text and gives each one band spanning the box; larger regions go on to the
// row or column search. There FindBands cuts each segment's ink at thin places, and AlignBands
// then makes index j mean the same line in every segment it can match. Bands are numbered from the
// high coordinate down, and their two edges lie one pixel outside the band, while segments are
// half open. All results are left in the context's scan state.
constexpr i32 kSegmentLength = 200;

// along runs with the text, across runs over the lines.
struct View {
  const u8* p;
  i32 width;
  i32 height;
  bool columns;  // bands are columns (vertical text)
  // Positions outside the block read as blank, so callers may probe past the edges, as IsSeparator
  // does two pixels to either side.
  bool ink(i32 along, i32 across) const {
    const i32 x = columns ? across : along;
    const i32 y = columns ? along : across;
    return x >= 0 && x < width && y >= 0 && y < height && p[static_cast<size_t>(y) * width + x] == 0;
  }
  i32 count(i32 across, i32 s, i32 e) const {
    i32 n = 0;
    for (i32 a = s; a < e; a++) n += ink(a, across);
    return n;
  }
  bool alongBlank(i32 along, i32 lo, i32 hi) const {
    for (i32 c = lo; c <= hi; c++)
      if (ink(along, c)) return false;
    return true;
  }
};

void InsertBand(ScanState& st, i32 seg, i32 j, i32 lo, i32 hi) {
  i32& n = st.bandCount[seg];
  // A full segment, or an index that would leave a gap, makes this do nothing, so the count need
  // not have grown afterwards.
  if (n >= kMaxBands || j > n) return;
  for (i32 k = n; k > j; k--) {
    st.bandLo[seg][k] = st.bandLo[seg][k - 1];
    st.bandHi[seg][k] = st.bandHi[seg][k - 1];
  }
  st.bandLo[seg][j] = lo;
  st.bandHi[seg][j] = hi;
  n++;
}

void RemoveBand(ScanState& st, i32 seg, i32 j) {
  i32& n = st.bandCount[seg];
  for (i32 k = j; k + 1 < n; k++) {
    st.bandLo[seg][k] = st.bandLo[seg][k + 1];
    st.bandHi[seg][k] = st.bandHi[seg][k + 1];
  }
  n--;
}

// Band j and j + 1 of a segment become one.
void MergeUp(ScanState& st, i32 seg, i32 j) {
  if (j + 1 >= st.bandCount[seg]) return;
  // Band j + 1 has the lower coordinates, so j keeps its high edge and takes the other's low one:
  // 60..90 and 20..50 become 20..90.
  st.bandLo[seg][j] = st.bandLo[seg][j + 1];
  RemoveBand(st, seg, j + 1);
}

// A row (across line) is a separator unless at least two pixels on it are
// ink and one of them sits in the middle of a run of five.
bool IsSeparator(const View& v, i32 r, i32 s, i32 e) {
  if (v.count(r, s, e) < 2) return true;
  for (i32 a = s; a < e; a++) {
    if (!v.ink(a, r)) continue;
    // The run of five is taken across the lines, so a row that only meets strokes up to four
    // pixels thick still counts as a separator.
    if (v.ink(a, r - 2) && v.ink(a, r - 1) && v.ink(a, r + 1) && v.ink(a, r + 2)) return false;
  }
  return true;
}

// Finds the bands of one segment [s, e) between lo and hi, bottom first.
void FindBands(ScanState& st, const View& v, i32 seg, i32 s, i32 e, i32 lo, i32 hi) {
  st.bandCount[seg] = 0;
  if (!v.columns) {
    while (s < e && v.alongBlank(s, lo + 1, hi - 1)) s++;
    while (e > s && v.alongBlank(e - 1, lo + 1, hi - 1)) e--;
  }
  st.segStart[seg] = s;
  st.segEnd[seg] = e;
  i32 last = hi - 1;
  while (last > lo && v.count(last, s, e) == 0) last--;
  if (last <= lo) return;
  i32 first = lo + 1;
  while (v.count(first, s, e) == 0) first++;
  const i32 top = first - 1;
  const i32 bottom = last + 1;
  InsertBand(st, seg, 0, top, bottom);

  i32 r = bottom - (v.columns ? 6 : 4);
  const i32 floor = top + (v.columns ? 5 : 3);
  const i32 skipLimit = v.columns ? top + 6 : top;
  // The segment stays one band when there is too little room to search: for columns under about 11
  // pixels, for rows when the ink is at least twice as high as the segment is long.
  if (v.columns ? top + 5 >= bottom - 6 : bottom - top >= 2 * (e - s)) return;
  while (r > floor && st.bandCount[seg] < kMaxBands) {
    if (!IsSeparator(v, r, s, e)) {
      r--;
      continue;
    }
    i32 win = r;
    i32 fewest = v.count(r, s, e);
    // The cut goes to the row with the least ink among this one and up to ten beyond it, stopping
    // at a blank one. Counts of 6, 4, 4, 0 put it on the fourth row; without the blank, the first
    // 4 would win.
    for (i32 k = 0; k <= 10 && r - k > floor && fewest != 0; k++) {
      const i32 c = v.count(r - k, s, e);
      if (c == 0 || c < fewest) {
        win = r - k;
        fewest = c;
      }
    }
    st.bandLo[seg][st.bandCount[seg] - 1] = win;
    i32 y = win;
    while (y > skipLimit && v.count(y, s, e) == 0) y--;
    // The newest band always reaches to top until a later cut shortens it. With a cut at 50 and
    // blank rows down to 47, ink begins at 46, so the new band's high edge is 47 and the search
    // resumes at 40.
    InsertBand(st, seg, st.bandCount[seg], top, y + 1);
    r = y + 1 - 7;
  }
}

void PaintAcross(const View& v, u8* p, i32 lo, i32 hi, i32 s, i32 e) {
  for (i32 y = lo + 1; y < hi; y++)
    for (i32 x = s; x < e; x++)
      if (x >= 0 && x < v.width && y >= 0 && y < v.height) p[static_cast<size_t>(y) * v.width + x] = 255;
}

// Bands too thin for a line: lone ones are specks or rules, the others are
// parts of a neighbour.
void DropSmallBands(ScanState& st, const View& v, u8* p, i32 seg, i32 boxHeight) {
  i32& n = st.bandCount[seg];
  if (n < 1) return;
  // Half the average height per band, taken from the count before any are removed: 120 pixels and
  // 3 bands give 20.
  const i32 half = boxHeight / n / 2;
  i32 j = 0;
  while (n > 1 && j < n) {
    const i32 d = st.bandHi[seg][j] - st.bandLo[seg][j];
    if (d > half && d > 17) {
      j++;
      continue;
    }
    const bool hasBelow = j > 0;
    const bool hasAbove = j + 1 < n;
    const i32 gapBelow = hasBelow ? st.bandLo[seg][j - 1] - st.bandHi[seg][j] : 0;
    const i32 gapAbove = hasAbove ? st.bandLo[seg][j] - st.bandHi[seg][j + 1] : 0;
    // A band thinner than the gaps to its neighbours stands alone and is removed, and up to 17
    // pixels its ink is whitened too. The index stays put because the next band slides into its
    // place.
    if ((!hasBelow || d < gapBelow) && (!hasAbove || d < gapAbove)) {
      if (d <= 17) PaintAcross(v, p, st.bandLo[seg][j], st.bandHi[seg][j], st.segStart[seg], st.segEnd[seg]);
      RemoveBand(st, seg, j);
    } else if (d < half || d <= 12) {
      if (n == 2) {
        st.bandLo[seg][0] = st.bandLo[seg][1];
        RemoveBand(st, seg, 1);
      } else if (!hasBelow || (hasAbove && gapAbove <= gapBelow)) {
        // The band joins the nearer neighbour, and the merged band is looked at again before the
        // loop moves on.
        MergeUp(st, seg, j);
      } else {
        MergeUp(st, seg, j - 1);
        j--;
      }
    } else {
      j++;
    }
  }
}

// The first across line from start toward stop (exclusive, stop < start)
// whose ink over [s, e) is at most limit; -1 without one.
i32 ThinLine(const View& v, i32 start, i32 stop, i32 s, i32 e, i32 limit) {
  for (i32 y = start; y > stop; y--)
    if (v.count(y, s, e) <= limit) return y;
  return -1;
}

void SplitBand(ScanState& st, i32 seg, i32 j, i32 at) {
  // Callers must check for room first, because a full segment is left uncut. Otherwise band j
  // keeps the part from the cut up and j + 1 takes the part below it.
  if (st.bandCount[seg] >= kMaxBands) return;
  const i32 lo = st.bandLo[seg][j];
  st.bandLo[seg][j] = at;
  InsertBand(st, seg, j + 1, lo, at);
}

// Lines that do not reach every segment, or that one segment shows as two,
// are matched band by band with the segment before.
void AlignBands(ScanState& st, const View& v, i32 segCount, bool columns) {
  // The limit is read again on each turn, since a split below may add a band to segment 0.
  for (i32 j = 0; j < st.bandCount[0] && j < kMaxBands; j++) {
    i32 refSeg = 0;
    for (i32 c = 1; c < segCount; c++) {
      const i32 refLo = st.bandLo[refSeg][j];
      const i32 refHi = st.bandHi[refSeg][j];
      const i32 mid = (refLo + refHi) / 2;
      const i32 q = refLo + (refHi - refLo) / 4;
      if (st.bandCount[c] <= j) {
        InsertBand(st, c, st.bandCount[c], 0, 0);
        continue;
      }
      if (st.bandHi[c][j] < mid) {
        // This band lies wholly beyond the middle of the reference, so it belongs to a later line.
        // The empty 0..0 band pushes it to j + 1, and refSeg stays on the last segment with a real
        // band. For a reference of 100..140, a band ending at 110 is before the middle, 120.
        InsertBand(st, c, j, 0, 0);
        continue;
      }
      const i32 lo = st.bandLo[c][j];
      const i32 hi = st.bandHi[c][j];
      const i32 ownQ = lo + (hi - lo) / 4;
      const i32 prev = c - 1;
      if (q < lo && st.bandCount[c] > j + 1 && st.bandHi[c][j + 1] > q) {
        // The segment before holds as one line what this one shows as two.
        const bool nextSame =
            c + 1 < segCount && st.bandCount[c + 1] > j + 1 && st.bandLo[c + 1][j] > q && st.bandHi[c + 1][j + 1] > q;
        // If the next segment also shows two lines, the cut goes midway between this segment's
        // pair: 65..100 and 20..60 give 62. Otherwise the segment before must have a row with at
        // most 9 ink pixels there; failing that, the pair is merged here and in the following
        // segments that show it.
        i32 at =
            nextSame ? (lo + st.bandHi[c][j + 1]) / 2 : ThinLine(v, ownQ, q, st.segStart[prev], st.segEnd[prev], 9);
        if (at >= 0 && st.bandCount[prev] < kMaxBands) {
          SplitBand(st, prev, j, at);
        } else {
          MergeUp(st, c, j);
          for (i32 k = c + 1; k < segCount; k++) {
            if (st.bandCount[k] <= j + 1 || st.bandLo[k][j] <= q || st.bandHi[k][j + 1] <= q) break;
            MergeUp(st, k, j);
          }
        }
      } else if (refHi - refLo > 17 && refLo > ownQ && st.bandCount[prev] > j + 1 && st.bandHi[prev][j + 1] > ownQ) {
        // This segment holds as one line what the one before shows as two.
        const i32 width = st.segEnd[c] - st.segStart[c];
        i32 at = -1;
        for (i32 y = refLo; y > ownQ && at < 0; y--) {
          const i32 n = v.count(y, st.segStart[c], st.segEnd[c]);
          // For rows the limit follows the segment's length: 200 pixels allow up to 11 ink pixels,
          // as 200 / 16 is 12.
          if (columns ? n <= 9 : n < width / 16) at = y;
        }
        if (at >= 0 && st.bandCount[c] < kMaxBands) {
          SplitBand(st, c, j, at);
        } else {
          for (i32 k = prev; k >= 0; k--) {
            if (st.bandCount[k] <= j + 1 || st.bandHi[k][j + 1] <= ownQ) break;
            MergeUp(st, k, j);
          }
        }
      }
      refSeg = c;
    }
  }
}

// One band per segment from its lowest band's bottom to its highest's top.
void Collapse(ScanState& st, i32 segCount) {
  // Segment 0 is skipped because both callers arrive with at most one band in it.
  for (i32 c = 1; c < segCount; c++) {
    const i32 n = st.bandCount[c];
    if (n < 1) continue;
    st.bandLo[c][0] = st.bandLo[c][n - 1];
    st.bandCount[c] = 1;
  }
}

// Two text columns side by side in a tall region, the right one starting
// lower: the region is taken as two row segments.
bool TwoColumns(LayoutContext* ctx, const View& v, const BoundBox& box) {
  ScanState& st = ctx->scan;
  // Segments of a tall region are numbered from the bottom, so the last one is the topmost. Until
  // the writes further down, a false return leaves the bands as they were found.
  if (st.bandCount[st.rowCount - 1] != 2) return false;
  const i32 top = st.rowCount - 1;
  const i32 rightLo = st.bandLo[top][0];
  const i32 leftHi = st.bandHi[top][1];
  const i32 bw = ctx->blockWidth;
  if (std::abs(rightLo - bw / 2) > bw / 8) return false;
  if (st.bandHi[top][0] - rightLo <= 30 || leftHi - st.bandLo[top][1] <= 30) return false;
  const i32 gutter = (rightLo + leftHi) / 2;
  i32 y = st.segEnd[top];
  while (y < box.bottom && !v.ink(y, gutter)) y++;
  if (y >= box.bottom || box.bottom - y <= 72) return false;
  i32 blank = -1;
  for (i32 r = y, k = 0; r >= st.segEnd[top] && k <= bw / 2; r--, k++) {
    bool inkless = true;
    for (i32 x = box.left + 1; x < box.right && inkless; x++) inkless = !v.ink(r, x);
    if (inkless) {
      blank = r;
      break;
    }
  }
  if (blank < 0) return false;
  i32 first = box.right;
  i32 last = box.left;
  for (i32 x = box.left + 1; x < box.right; x++) {
    for (i32 r = blank; r < box.bottom; r++) {
      if (!v.ink(r, x)) continue;
      first = std::min(first, x);
      last = std::max(last, x);
      break;
    }
  }
  if (first > last || 4 * (last - first) >= 3 * bw) return false;
  // The top segment may itself be segment 1, so its bands are saved before both segments are
  // rewritten.
  const i32 lo1 = st.bandLo[top][0], hi1 = st.bandHi[top][0];
  const i32 lo2 = st.bandLo[top][1], hi2 = st.bandHi[top][1];
  st.segStart[0] = blank;
  st.segEnd[0] = box.bottom;
  st.bandCount[0] = 0;
  InsertBand(st, 0, 0, first - 1, last + 1);
  // The lower part has one column only; the empty band gives both segments the two entries that
  // colCount promises.
  InsertBand(st, 0, 1, 0, 0);
  st.segStart[1] = box.top;
  st.segEnd[1] = blank;
  st.bandCount[1] = 0;
  InsertBand(st, 1, 0, lo1, hi1);
  InsertBand(st, 1, 1, lo2, hi2);
  st.rowCount = 2;
  st.colCount = 2;
  return true;
}

}  // namespace

i32 SegmentRowsInEachSeg(LayoutContext* ctx, BoundBox* box) {
  if (ctx->blockPixels == nullptr) return -1;
  ScanState& st = ctx->scan;
  const View v{ctx->blockPixels, ctx->blockWidth, ctx->blockHeight, false};
  const i32 segCount = st.colCount;
  for (i32 c = 0; c < segCount; c++) {
    FindBands(st, v, c, st.segStart[c], st.segEnd[c], box->top, box->bottom);
    DropSmallBands(st, v, ctx->blockPixels, c, box->bottom - box->top);
  }
  const i32 c0 = st.bandCount[0];
  if (c0 == 0) {
    st.rowCount = 0;
    return 1;
  }
  bool align = c0 >= 2;
  if (c0 == 1 && segCount >= 2 && st.bandCount[1] == 2) {
    const i32 lower = st.bandLo[1][0] + (st.bandHi[1][0] - st.bandLo[1][0]) / 4;
    const i32 upper = st.bandHi[1][1] - (st.bandHi[1][1] - st.bandLo[1][1]) / 4;
    // The cut is sought from a quarter into segment 1's first band to three quarters into its
    // second. For 60..100 and 10..50 that means rows 70 down to 41.
    const i32 at = ThinLine(v, lower, upper, st.segStart[0], st.segEnd[0], 9);
    if (at >= 0) {
      SplitBand(st, 0, 0, at);
      align = true;
    }
  } else if (c0 == 1 && segCount == 3 && ctx->blockHeight > 90 && st.bandCount[1] > 2) {
    // The middle segment shows more than two lines where the first shows one, so its bands are
    // copied to both outer segments.
    for (i32 c : {0, 2}) {
      st.bandCount[c] = st.bandCount[1];
      for (i32 j = 0; j < st.bandCount[1]; j++) {
        st.bandLo[c][j] = st.bandLo[1][j];
        st.bandHi[c][j] = st.bandHi[1][j];
      }
    }
    align = true;
  }
  if (align) {
    AlignBands(st, v, segCount, false);
  } else {
    Collapse(st, segCount);
  }
  st.rowCount = st.bandCount[0];
  return 1;
}

i32 SegmentColsInEachSeg(LayoutContext* ctx, BoundBox* box) {
  if (ctx->blockPixels == nullptr) return -1;
  ScanState& st = ctx->scan;
  const View v{ctx->blockPixels, ctx->blockWidth, ctx->blockHeight, true};
  const i32 segCount = st.rowCount;
  for (i32 c = 0; c < segCount; c++) FindBands(st, v, c, st.segStart[c], st.segEnd[c], box->left, box->right);
  if (TwoColumns(ctx, v, *box)) return 1;
  if (st.bandCount[0] <= 1) {
    Collapse(st, segCount);
    st.colCount = st.bandCount[0] > 0 ? 1 : 0;
    return 1;
  }
  AlignBands(st, v, segCount, true);
  st.colCount = st.bandCount[0];
  return 1;
}

i32 GetBlockLineNum(LayoutContext* ctx, BoundBox* box) {
  ScanState& st = ctx->scan;
  const i32 w = InnerW(*box);
  const i32 h = InnerH(*box);
  for (i32& n : st.bandCount) n = 0;
  if (w < h) {
    st.rowCount = std::clamp(h / kSegmentLength, 1, kMaxSegments);
    st.colCount = 1;
    i32 end = box->bottom;
    for (i32 c = 0; c < st.rowCount; c++) {
      const bool last = c == st.rowCount - 1;
      st.segEnd[c] = end;
      // The last segment takes the remainder: a height of 450 gives two segments, the lower 200
      // pixels and the roughly 250 above them.
      st.segStart[c] = last ? box->top : end - kSegmentLength;
      end = st.segStart[c];
      st.bandCount[c] = 1;
      st.bandLo[c][0] = box->left;
      st.bandHi[c][0] = box->right;
    }
    if (w >= 60 && st.rowCount >= 2) return SegmentColsInEachSeg(ctx, box);
    return 1;
  }
  st.colCount = std::clamp(w / kSegmentLength, 1, kMaxSegments);
  st.rowCount = 1;
  for (i32 c = 0; c < st.colCount; c++) {
    st.segStart[c] = box->left + c * kSegmentLength;
    st.segEnd[c] = c == st.colCount - 1 ? box->right : st.segStart[c] + kSegmentLength;
    st.bandCount[c] = 1;
    st.bandLo[c][0] = box->top;
    st.bandHi[c][0] = box->bottom;
  }
  st.bandCount[st.colCount] = 0;
  if (h >= 60 && w > kSegmentLength) return SegmentRowsInEachSeg(ctx, box);
  return 1;
}
